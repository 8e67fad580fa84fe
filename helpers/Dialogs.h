#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// Every question the program puts to the user, and every hand-off to the desktop (opening a web
// page or a folder), goes through this one interface. The program uses the Qt implementation;
// tests install a scripted one that answers and records, so no real dialog or browser ever opens.
class Dialogs
{
public:
    enum class Buttons { Ok, YesNo };
    enum class Icon { None, Warning };
    enum class Answer { Ok, Yes, No };

    virtual ~Dialogs() = default;

    // A modal message box. Line breaks in the text may be CR, LF or CR LF.
    virtual Answer message(QWidget *owner, const QString &text, const QString &caption, Buttons buttons, Icon icon) = 0;

    // A modal message box with an OK button whose details area (opened by the user) holds details;
    // without details it is the plain message box.
    virtual void messageWithDetails(QWidget *owner, const QString &text, const QString &details,
                                    const QString &caption) = 0;

    // The classic input box: the typed answer, or empty text when cancelled.
    virtual QString input(QWidget *owner, const QString &prompt, const QString &title,
                          const QString &defaultAnswer) = 0;

    // Multi-select open-file dialog: the picked files (full paths) in the dialog's order; empty on cancel.
    virtual QStringList openFiles(QWidget *owner, const QString &title, const QString &filter) = 0;

    // Folder picker opened at startFolder: the chosen folder as the dialog gives it, empty on cancel.
    virtual QString pickFolder(QWidget *owner, const QString &title, const QString &startFolder) = 0;

    // Opens a web address or a local folder with the desktop's default handler; never waits.
    virtual void openExternally(const QUrl &url) = 0;
};

// The implementation in use. Starts as the Qt one.
Dialogs &dialogs();

// Replaces the implementation in use (tests); nullptr restores the Qt one.
void setDialogs(Dialogs *replacement);
