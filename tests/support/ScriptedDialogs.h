#pragma once

#include "helpers/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// Answers the program's dialogs from a script and records every one it was asked, in Qt's text
// for the Qt tests' comparisons.
// Installed for its lifetime; unscripted questions get a harmless answer (OK / No / cancel).
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown {
        enum Kind { Message, Input, OpenFiles, PickFolder, OpenExternally } kind;
        QString text;    // message text, input prompt, dialog title, or the opened URL
        QString caption; // message caption or input title
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString start;   // input default answer or picker start folder
        QString details; // the details area of a message box
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    QQueue<Answer> messageAnswers;
    QQueue<QString> inputAnswers;
    QQueue<QStringList> openFilesAnswers;
    QQueue<QString> pickFolderAnswers;
    // Runs while a message box is "open" (e.g. to check state during a modal report).
    std::function<void(const Shown &)> onMessage;

    QList<Shown> shown;
    QList<Shown> messages() const; // only the message boxes

    Answer message(const std::string &text, const std::string &caption, Buttons buttons, Icon icon) override;
    void messageWithDetails(const std::string &text, const std::string &details, const std::string &caption) override;
    std::string input(const std::string &prompt, const std::string &title, const std::string &defaultAnswer) override;
    std::vector<std::string> openFiles(const std::string &title, const std::string &filter) override;
    std::string pickFolder(const std::string &title, const std::string &startFolder) override;
    // Recorded as the URL the desktop is handed: the web address, or file: and the local path.
    void openExternally(const std::string &target) override;
};
