#pragma once

#include <QString>

class QWidget;

// Lets the user choose one folder, opened at startFolder (an empty or missing folder leaves the
// dialog's own choice). Returns the chosen folder without a trailing separator, except a root,
// which keeps its own ("/", "C:\"); empty text when the user cancels. Modal to owner.
QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder);
