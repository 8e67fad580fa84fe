#pragma once

#include "core/FolderFiles.h"

#include <QString>
#include <QStringList>

class EventLoopYield;
class Form1;

// What the command line asks for:
//   valdremo [FILE|FOLDER]...      open the window with these files listed
//   valdremo --help | --version
// "--" ends the options, so a name that begins with "-" can follow it.
struct LaunchArguments {
    enum class Request { OpenItems, Help, Version, UsageError };
    Request request = Request::OpenItems;
    QStringList items;      // the files and folders that exist, as absolute paths, in the order given
    QStringList complaints; // one line each for stderr: a skipped argument, or the usage error
};

// arguments: without the program name (and without Qt's own options, which QApplication takes).
// Relative paths are taken against currentFolder.
LaunchArguments ParseLaunchArguments(const QStringList &arguments, const QString &currentFolder);

QString LaunchUsage();

// Adds the items to the list as a drop of the same items would (files as given, folders scanned
// the same way), except that each file is listed once however often it is named or found.
void AddLaunchItems(const QStringList &items, EventLoopYield &yield, const AddRows &addRows);

// Adds the items to the window's list once the event loop runs, that is after the window has
// loaded and is shown; a big folder then fills the list while the window already responds.
void AddLaunchItemsOnceRunning(Form1 &window, const QStringList &items);
