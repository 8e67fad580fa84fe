#include "support/ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogs(nullptr);
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::messages() const
{
    QList<Shown> result;
    for (const Shown &s : shown)
        if (s.kind == Shown::Message)
            result.append(s);
    return result;
}

Dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &text, const QString &caption, Buttons buttons,
                                         Icon icon)
{
    Shown s{Shown::Message, text, caption, buttons, icon, {}, {}};
    shown.append(s);
    if (onMessage)
        onMessage(s);
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

void ScriptedDialogs::messageWithDetails(QWidget *, const QString &text, const QString &details, const QString &caption)
{
    Shown s{Shown::Message, text, caption, Buttons::Ok, Icon::None, {}, details};
    shown.append(s);
    if (onMessage)
        onMessage(s);
    if (!messageAnswers.isEmpty())
        messageAnswers.dequeue();
}

QString ScriptedDialogs::input(QWidget *, const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    shown.append({Shown::Input, prompt, title, Buttons::Ok, Icon::None, defaultAnswer, {}});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QStringList ScriptedDialogs::openFiles(QWidget *, const QString &title, const QString &filter)
{
    shown.append({Shown::OpenFiles, title, filter, Buttons::Ok, Icon::None, {}, {}});
    return openFilesAnswers.isEmpty() ? QStringList() : openFilesAnswers.dequeue();
}

QString ScriptedDialogs::pickFolder(QWidget *, const QString &title, const QString &startFolder)
{
    shown.append({Shown::PickFolder, title, {}, Buttons::Ok, Icon::None, startFolder, {}});
    return pickFolderAnswers.isEmpty() ? QString() : pickFolderAnswers.dequeue();
}

void ScriptedDialogs::openExternally(const QUrl &url)
{
    shown.append({Shown::OpenExternally, url.toString(), {}, Buttons::Ok, Icon::None, {}, {}});
}
