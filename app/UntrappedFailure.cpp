/*
 * Runs a handler and, if it throws anything, shows the exception's description in a plain OK box
 * titled with the application title instead of letting it propagate.
 */
#include "app/UntrappedFailure.h"

#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"
#include "helpers/ErrorTrap.h"

#include <QApplication>

void RunWithoutTrap(const std::function<void()> &handler)
{
    QString description;
    try {
        handler();
        return;
    } catch (...) {
        description = DescribeCurrentException();
    }
    dialogs().message(QApplication::activeWindow(), description, ApplicationTitle(), Dialogs::Buttons::Ok,
                      Dialogs::Icon::None);
}
