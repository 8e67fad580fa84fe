#pragma once

#include <string>
#include <vector>

// Every question the program puts to the user, and every hand-off to the desktop (opening a web
// page or a folder), in the core's UTF-8 text. Each window implements it with its system's
// dialogs, modal to that window (app/qt through helpers/QtDialogs, app/win32/Dialogs); tests
// install a scripted one that answers and records, so no real dialog or browser ever opens.
class Dialogs
{
public:
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Warning };
    enum class Answer { Ok, Yes, No };

    virtual ~Dialogs() = default;

    // A modal message box. Line breaks in the text may be CR, LF or CR LF.
    virtual Answer message(const std::string &text, const std::string &caption, Buttons buttons, Icon icon) = 0;

    // A modal message box with an OK button whose details area, opened by the user, holds details
    // (to read, scroll and copy); without details it is the plain message box.
    virtual void messageWithDetails(const std::string &text, const std::string &details,
                                    const std::string &caption) = 0;

    // The classic input box: the typed answer, or empty text when cancelled.
    virtual std::string input(const std::string &prompt, const std::string &title,
                              const std::string &defaultAnswer) = 0;

    // Multi-select open-file dialog: the picked files (full paths) in the dialog's order; empty on
    // cancel. filter is "Name (*.ext)".
    virtual std::vector<std::string> openFiles(const std::string &title, const std::string &filter) = 0;

    // Folder picker opened at startFolder: the chosen folder as the dialog gives it, empty on cancel.
    virtual std::string pickFolder(const std::string &title, const std::string &startFolder) = 0;

    // Opens a web address (with its scheme, "https://...") or a local folder with the desktop's
    // default handler; never waits.
    virtual void openExternally(const std::string &target) = 0;
};

// True when target is a web address rather than a local path: it starts with a scheme and "://".
bool IsWebAddress(const std::string &target);
