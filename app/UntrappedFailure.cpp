#include "app/UntrappedFailure.h"

#include "app/ApplicationTitle.h"
#include "helpers/Dialogs.h"
#include "helpers/Failure.h"

#include <QApplication>

#include <exception>

void RunWithoutTrap(const std::function<void()> &handler)
{
    QString description;
    try {
        handler();
        return;
    } catch (const Failure &failure) {
        description = failure.description();
    } catch (const std::exception &e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("Unknown error");
    }
    dialogs().message(QApplication::activeWindow(), description, ApplicationTitle(), Dialogs::Buttons::Ok,
                      Dialogs::Icon::None);
}
