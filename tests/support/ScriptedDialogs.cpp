#include "support/ScriptedDialogs.h"

#include "helpers/Utf8Lists.h"

#include <QUrl>

namespace {
QString qt(const std::string &text)
{
    return QString::fromStdString(text);
}
} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Uninstalls on destruction, so later dialog calls no longer reach this object's queues or its
    // shown list.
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

Dialogs::Answer ScriptedDialogs::message(const std::string &text, const std::string &caption, Buttons buttons,
                                         Icon icon)
{
    Shown s{Shown::Message, qt(text), qt(caption), buttons, icon, {}, {}};
    shown.append(s);
    // The hook runs before any answer is dequeued, so a test sees the state the program is in
    // while the box is up.
    if (onMessage)
        onMessage(s);
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    // Unscripted: a Yes/No question gets No, and any other button set gets Ok.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

void ScriptedDialogs::messageWithDetails(const std::string &text, const std::string &details,
                                         const std::string &caption)
{
    Shown s{Shown::Message, qt(text), qt(caption), Buttons::Ok, Icon::None, {}, qt(details)};
    shown.append(s);
    if (onMessage)
        onMessage(s);
    // The scripted answer is dropped unread, which keeps messageAnswers in step when a test queues
    // one answer per message box.
    if (!messageAnswers.isEmpty())
        messageAnswers.dequeue();
}

std::string ScriptedDialogs::input(const std::string &prompt, const std::string &title,
                                   const std::string &defaultAnswer)
{
    shown.append({Shown::Input, qt(prompt), qt(title), Buttons::Ok, Icon::None, qt(defaultAnswer), {}});
    return inputAnswers.isEmpty() ? std::string() : inputAnswers.dequeue().toStdString();
}

std::vector<std::string> ScriptedDialogs::openFiles(const std::string &title, const std::string &filter)
{
    shown.append({Shown::OpenFiles, qt(title), qt(filter), Buttons::Ok, Icon::None, {}, {}});
    return openFilesAnswers.isEmpty() ? std::vector<std::string>() : Utf8List(openFilesAnswers.dequeue());
}

std::string ScriptedDialogs::pickFolder(const std::string &title, const std::string &startFolder)
{
    // The picker has no caption, so the start folder goes into start and caption stays empty.
    shown.append({Shown::PickFolder, qt(title), {}, Buttons::Ok, Icon::None, qt(startFolder), {}});
    return pickFolderAnswers.isEmpty() ? std::string() : pickFolderAnswers.dequeue().toStdString();
}

void ScriptedDialogs::openExternally(const std::string &target)
{
    const QUrl url = IsWebAddress(target) ? QUrl(qt(target)) : QUrl::fromLocalFile(qt(target));
    shown.append({Shown::OpenExternally, url.toString(), {}, Buttons::Ok, Icon::None, {}, {}});
}
