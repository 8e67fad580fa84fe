#pragma once

#include <QString>

// The report shown when a statement of a trapped procedure fails.
QString ApplicationErrorText(const QString &procedureTag, const QString &description, int lineLabel);

// Shows that report in a modal warning box captioned "Application Error": the reporter the
// window hands to every trap (helpers/ErrorTrap.h).
void ReportApplicationError(const QString &procedureTag, const QString &description, int lineLabel);
