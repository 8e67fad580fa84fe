#pragma once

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

    // Where the PNGs go, as the user has chosen: into one folder, beside each input, or neither
    // (no choice made: a file's output is then the previous file's).
    enum class OutputPlace { IntoFolder, BesideInput, NotChosen };
    virtual OutputPlace outputPlace() const = 0;
    // The folder for OutputPlace::IntoFolder as the user typed it (a trailing separator or not).
    virtual QString outputFolder() const = 0;

    // Busy while the run works: the window shows it (the busy pointer) and refuses edits to the list.
    virtual void setBusy(bool busy) = 0;
    virtual ProgressDisplay &progressBar() = 0;

    // A plain message box with an OK button and the application title as caption.
    virtual void showMessage(const QString &text) = 0;
};
