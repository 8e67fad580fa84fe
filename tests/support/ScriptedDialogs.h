#pragma once

#include "helpers/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// Answers the program's dialogs from a script and records every one it was asked.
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

    Answer message(QWidget *owner, const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    void messageWithDetails(QWidget *owner, const QString &text, const QString &details,
                            const QString &caption) override;
    QString input(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultAnswer) override;
    QStringList openFiles(QWidget *owner, const QString &title, const QString &filter) override;
    QString pickFolder(QWidget *owner, const QString &title, const QString &startFolder) override;
    void openExternally(const QUrl &url) override;
};
