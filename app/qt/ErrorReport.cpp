/*
 * Builds the text of an application-error report and shows it in a modal warning box over the
 * active window; the std::string reporter converts the tag and description to QString before
 * formatting.
 */
#include "app/qt/ErrorReport.h"

#include "app/qt/MakerContact.h"
#include "helpers/Dialogs.h"

#include <QApplication>

QString ApplicationErrorText(const QString &procedureTag, const QString &description, int lineLabel)
{
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + procedureTag + QLatin1Char(' ')
        + QStringLiteral("at line ") + QString::number(lineLabel) + QStringLiteral("\r\r")
        + QStringLiteral("Please email screenshot of this message to ")
        + QString::fromLatin1(MakerContact::SupportEmail);
}

void ReportApplicationError(const std::string &procedureTag, const std::string &description, int lineLabel)
{
    dialogs().message(
        QApplication::activeWindow(),
        ApplicationErrorText(QString::fromStdString(procedureTag), QString::fromStdString(description), lineLabel),
        QStringLiteral("Application Error"), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}
