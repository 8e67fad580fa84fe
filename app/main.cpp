#include "app/Form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Ties the running window to valdremo.desktop (its name and icon in docks and task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("valdremo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/valdremo.png")));

    Form1 window;
    window.Form_Load();
    window.show();
    return app.exec();
}
