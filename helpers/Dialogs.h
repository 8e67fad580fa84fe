#pragma once

#include "core/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// The Qt window's calls into the dialogs in use (core/Dialogs.h), converted at the edge:
// QString to and from UTF-8, a QUrl to a web address or a local path. The owner is the window the
// call comes from; the dialogs are modal to the active window whatever it is.
class DialogCalls
{
public:
    Dialogs::Answer message(QWidget *owner, const QString &text, const QString &caption, Dialogs::Buttons buttons,
                            Dialogs::Icon icon);
    void messageWithDetails(QWidget *owner, const QString &text, const QString &details, const QString &caption);
    QString input(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultAnswer);
    QStringList openFiles(QWidget *owner, const QString &title, const QString &filter);
    QString pickFolder(QWidget *owner, const QString &title, const QString &startFolder);
    void openExternally(const QUrl &url);
};

// The calls, to the implementation in use. It starts as the Qt one (helpers/QtDialogs).
DialogCalls &dialogs();

// The implementation in use, for code that speaks the core's text.
Dialogs &dialogsInUse();

// Replaces the implementation in use (tests); nullptr restores the Qt one.
void setDialogs(Dialogs *replacement);
