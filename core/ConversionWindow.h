#pragma once

#include <string>

// The text a progress bar shows when no file is being worked on.
inline constexpr const char *IdleProgressText = "Progress Bar";

// What the conversion needs of a progress bar: a whole-numbered value from 0 to 100 and a text.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;

    virtual int value() const = 0;
    virtual void setValue(int value) = 0;
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
};

// What the conversion run sees of the main window, in UTF-8. Every value is read at the moment the
// run needs it, so changes the user makes while a run goes on apply to the files that follow.
class ConversionWindow
{
public:
    virtual ~ConversionWindow() = default;

    // The guard against a second run while one is under way.
    virtual bool isConverting() const = 0;
    virtual void setConverting(bool converting) = 0;

    // The file list: rows numbered from 1, each the full path of one input file.
    virtual int rowCount() const = 0;
    virtual std::string rowText(int row) const = 0; // throws Failure when there is no such row

    // Where the PNGs go, as the user has chosen: into one folder, beside each input, or neither
    // (no choice made: a file's output is then the previous file's).
    enum class OutputPlace { IntoFolder, BesideInput, NotChosen };
    virtual OutputPlace outputPlace() const = 0;
    // The folder for OutputPlace::IntoFolder as the user typed it (a trailing separator or not).
    virtual std::string outputFolder() const = 0;

    // Busy while the run works: the window shows it (the busy pointer) and refuses edits to the list.
    virtual void setBusy(bool busy) = 0;
    virtual ProgressDisplay &progressBar() = 0;

    // True from the moment the run begins working through the files until it ends: the start
    // control then offers to stop the run, and the controls that do nothing meanwhile look disabled.
    virtual void setRunUnderWay(bool underWay) = 0;

    // A plain message box with an OK button and the application title as caption.
    virtual void showMessage(const std::string &text) = 0;
    // The message that closes a run: the short text, and the whole list behind it (every file
    // named, with its reason) for the user to open; details is empty when there is nothing to list.
    virtual void showClosingMessage(const std::string &text, const std::string &details) = 0;
};
