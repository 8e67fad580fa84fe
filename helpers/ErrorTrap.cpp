/*
 * Reports a failing statement of a trapped procedure in a warning box and lets the procedure carry
 * on. ErrorTrap::run catches whatever the statement throws. DescribeCurrentException rethrows that
 * exception to find its description, and ReportApplicationError shows it together with the
 * procedure tag and the line label.
 */
#include "helpers/ErrorTrap.h"

#include "app/MakerContact.h"
#include "helpers/Dialogs.h"
#include "platform/Failure.h"

#include <QApplication>

#include <exception>
#include <utility>

QString ApplicationErrorText(const QString &procedureTag, const QString &description, int lineLabel)
{
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + procedureTag + QLatin1Char(' ')
        + QStringLiteral("at line ") + QString::number(lineLabel) + QStringLiteral("\r\r")
        + QStringLiteral("Please email screenshot of this message to ")
        + QString::fromLatin1(MakerContact::SupportEmail);
}

void ReportApplicationError(const QString &procedureTag, const QString &description, int lineLabel)
{
    dialogs().message(QApplication::activeWindow(), ApplicationErrorText(procedureTag, description, lineLabel),
                      QStringLiteral("Application Error"), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

ErrorTrap::ErrorTrap(QString procedureTag) : procedureTag_(std::move(procedureTag)) {}

QString DescribeCurrentException()
{
    try {
        // Rethrows the exception being handled. Outside a catch block there is none, and the
        // program terminates.
        throw;
    } catch (const Failure &failure) {
        return failure.description();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool ErrorTrap::run(int lineLabel, const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        ReportApplicationError(procedureTag_, DescribeCurrentException(), lineLabel);
        return false;
    }
}

bool ErrorTrap::test(int lineLabel, const std::function<bool()> &condition)
{
    bool holds = true;
    // If condition throws, holds keeps its starting value true, so the guarded branch runs.
    run(lineLabel, [&] { holds = condition(); });
    return holds;
}
