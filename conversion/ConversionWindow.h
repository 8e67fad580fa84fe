#pragma once

#include "helpers/MousePointer.h"

#include <QString>

class ProgressDisplay;

// What the conversion run sees of the main window. Every value is read at the moment the run
// needs it, so changes the user makes while a run goes on apply to the files that follow.
class ConversionWindow
{
public:
    virtual ~ConversionWindow() = default;

    // The guard against a second run while one is under way.
    virtual bool isConverting() const = 0;
    virtual void setConverting(bool converting) = 0;

    // The file list: rows numbered from 1, each the full path of one input file.
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0; // throws Failure when there is no such row

    // The output location: into the folder in Text1 (Option1) or beside each input (Option2).
    virtual bool option1() const = 0;
    virtual bool option2() const = 0;
    virtual QString text1() const = 0;

    virtual void setMousePointer(MousePointer pointer) = 0;
    virtual ProgressDisplay &progressBar() = 0;

    // A plain message box with an OK button and the application title as caption.
    virtual void showMessage(const QString &text) = 0;
};
