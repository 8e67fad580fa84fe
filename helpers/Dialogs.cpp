/*
 * Turns the Qt window's dialog calls into calls on one shared Dialogs implementation, converting
 * QString to and from UTF-8 on the way. dialogs() returns one static DialogCalls, and every one of
 * its methods goes through dialogsInUse(). So a replacement set by setDialogs takes effect on the
 * next call, with no need to rebuild any caller.
 */
#include "helpers/Dialogs.h"

#include "helpers/QtDialogs.h"
#include "helpers/Utf8Lists.h"

namespace {
Dialogs *replacementInUse = nullptr;
}

Dialogs &dialogsInUse()
{
    // Built on the first call only. It is still returned whenever no replacement is set, so
    // passing nullptr to setDialogs brings it back.
    static QtDialogs qtDialogs;
    return replacementInUse ? *replacementInUse : qtDialogs;
}

void setDialogs(Dialogs *replacement)
{
    replacementInUse = replacement;
}

DialogCalls &dialogs()
{
    static DialogCalls calls;
    return calls;
}

// The owner argument is dropped; the implementation picks the window the dialog is modal to.
Dialogs::Answer DialogCalls::message(QWidget *, const QString &text, const QString &caption, Dialogs::Buttons buttons,
                                     Dialogs::Icon icon)
{
    return dialogsInUse().message(text.toStdString(), caption.toStdString(), buttons, icon);
}

void DialogCalls::messageWithDetails(QWidget *, const QString &text, const QString &details, const QString &caption)
{
    dialogsInUse().messageWithDetails(text.toStdString(), details.toStdString(), caption.toStdString());
}

QString DialogCalls::input(QWidget *, const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    return QString::fromStdString(
        dialogsInUse().input(prompt.toStdString(), title.toStdString(), defaultAnswer.toStdString()));
}

QStringList DialogCalls::openFiles(QWidget *, const QString &title, const QString &filter)
{
    return QtList(dialogsInUse().openFiles(title.toStdString(), filter.toStdString()));
}

QString DialogCalls::pickFolder(QWidget *, const QString &title, const QString &startFolder)
{
    return QString::fromStdString(dialogsInUse().pickFolder(title.toStdString(), startFolder.toStdString()));
}

void DialogCalls::openExternally(const QUrl &url)
{
    // A file: URL is handed over as a plain local path, and any other URL as its full text.
    dialogsInUse().openExternally(url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString().toStdString());
}
