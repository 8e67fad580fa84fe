/*
 * Runs a handler, turning any exception it throws into a message over the active window.
 */
#include "app/qt/UntrappedFailure.h"

#include "core/ErrorTrap.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"

#include <QApplication>

void RunWithoutTrap(const std::function<void()> &handler)
{
    QString description;
    try {
        handler();
        return;
    } catch (...) {
        description = QString::fromStdString(DescribeCurrentException());
    }
    // Shown after the catch block has ended, so the exception object is gone before the dialog
    // opens.
    dialogs().message(QApplication::activeWindow(), description, ApplicationTitle(), Dialogs::Buttons::Ok,
                      Dialogs::Icon::None);
}
