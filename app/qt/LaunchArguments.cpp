/*
 * Turns the command line into a request, the paths that exist and the lines to complain about,
 * then feeds those paths to the window's list. Parsing stops at the first help, version or unknown
 * option. AddLaunchItemsOnceRunning queues AddLaunchItems on the window's event loop, and
 * AddLaunchItems reuses the drop handling but drops rows it has already passed on.
 */
#include "app/qt/LaunchArguments.h"

#include "app/qt/ErrorReport.h"
#include "app/qt/Form1.h"
#include "app/qt/UntrappedFailure.h"
#include "core/DroppedItems.h"
#include "core/EventLoopYield.h"
#include "filelist/FileListModel.h"
#include "helpers/Utf8Lists.h"

#include <QDir>
#include <QFileInfo>

#include <unordered_set>

LaunchArguments ParseLaunchArguments(const QStringList &arguments, const QString &currentFolder)
{
    LaunchArguments launch;
    const QDir current(currentFolder);
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // A lone "-" is not an option, so it falls through and is taken as a path; after "--"
        // every argument is a path.
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            if (argument == QLatin1String("--")) {
                optionsEnded = true;
            } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
                launch.request = LaunchArguments::Request::Help;
                // Returns at once, so later arguments are never looked at; items gathered before
                // stay in the result, but the request is no longer OpenItems.
                return launch;
            } else if (argument == QLatin1String("--version")) {
                launch.request = LaunchArguments::Request::Version;
                return launch;
            } else {
                launch.request = LaunchArguments::Request::UsageError;
                // Assigned, not appended: complaints about paths skipped earlier are dropped, and
                // only this line is printed.
                launch.complaints = {
                    QStringLiteral("valdremo: unknown option '%1' (see valdremo --help)").arg(argument)};
                return launch;
            }
            continue;
        }
        // An empty argument stays an empty path and is skipped below; cleanPath folds "..", so
        // "x/../a.pcx" taken against /tmp becomes /tmp/a.pcx.
        const QString path = argument.isEmpty() ? QString() : QDir::cleanPath(current.absoluteFilePath(argument));
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            launch.complaints.append(QStringLiteral("valdremo: %1: no such file or folder, skipped").arg(argument));
            continue;
        }
        // Stored with the platform's own separators, which are backslashes on Windows.
        launch.items.append(QDir::toNativeSeparators(path));
    }
    return launch;
}

QString LaunchUsage()
{
    return QStringLiteral("Usage: valdremo [FILE|FOLDER]...\n"
                          "       valdremo --help | --version\n"
                          "\n"
                          "Opens the Valdremo window, which converts PCX images to PNG in batches. Each FILE is\n"
                          "added to the list as given, each FOLDER with every file in it and in its sub-folders,\n"
                          "as if they were dropped on the list; every file is listed once. Names that do not\n"
                          "exist are skipped with a message.\n"
                          "\n"
                          "Options:\n"
                          "  --             end of options (for names that begin with -)\n"
                          "  -h, --help     show this help\n"
                          "  --version      show the version\n");
}

void AddLaunchItems(const QStringList &items, EventLoopYield &yield, const AddRows &addRows)
{
    // The set lives for this one call only, so a file named twice, or named and also found in a
    // named folder, is listed once; rows already in the list are not checked.
    std::unordered_set<std::string> listed;
    AddDroppedItems(
        Utf8List(items), yield,
        [&](const std::vector<std::string> &rows) {
            std::vector<std::string> fresh;
            for (const std::string &row : rows)
                if (listed.insert(row).second)
                    fresh.push_back(row);
            // Batches whose rows were all seen before are not passed on, so addRows never gets an
            // empty vector from here.
            if (!fresh.empty())
                addRows(fresh);
        },
        ReportApplicationError);
}

void AddLaunchItemsOnceRunning(Form1 &window, const QStringList &items)
{
    // With nothing to add, no call is queued.
    if (items.isEmpty())
        return;
    // Runs once app.exec has started; items is copied into the lambda, and with the window as
    // context the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        &window,
        [&window, items] {
            RunWithoutTrap([&] {
                EventLoopYield yield;
                AddLaunchItems(items, yield,
                               [&window](const std::vector<std::string> &rows) { window.FileList->append(rows); });
            });
        },
        Qt::QueuedConnection);
}
