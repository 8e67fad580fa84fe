#include "app/qt/Form1.h"
#include "app/qt/LaunchArguments.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

namespace {

// --help and --version need no window.
bool answeredWithoutWindow(const LaunchArguments &launch)
{
    switch (launch.request) {
    case LaunchArguments::Request::Help:
        std::fputs(LaunchUsage().toLocal8Bit().constData(), stdout);
        return true;
    case LaunchArguments::Request::Version:
        std::puts("valdremo " VALDREMO_VERSION);
        return true;
    default:
        return false;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before Qt starts where possible, so that they work without a display.
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    if (answeredWithoutWindow(ParseLaunchArguments(raw, QDir::currentPath())))
        return 0;

    QApplication app(argc, argv);
    // Ties the running window to valdremo.desktop (its name and icon in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("valdremo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/valdremo.png")));

    // QApplication has taken its own options (-platform, -style...); the rest are files and folders.
    const LaunchArguments launch = ParseLaunchArguments(QCoreApplication::arguments().mid(1), QDir::currentPath());
    if (answeredWithoutWindow(launch)) // after one of Qt's options
        return 0;
    for (const QString &line : launch.complaints)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    if (launch.request == LaunchArguments::Request::UsageError)
        return 1;

    Form1 window;
    window.Form_Load();
    window.show();
    AddLaunchItemsOnceRunning(window, launch.items);
    return app.exec();
}
