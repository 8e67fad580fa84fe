#pragma once

#include <QString>

#include <string>

// The report shown when a statement of a trapped procedure fails.
QString ApplicationErrorText(const QString &procedureTag, const QString &description, int lineLabel);

// Shows that report in a modal warning box captioned "Application Error": the reporter the
// window hands to every trap (core/ErrorTrap.h).
void ReportApplicationError(const std::string &procedureTag, const std::string &description, int lineLabel);
