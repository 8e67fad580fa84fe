#pragma once

#include "core/ErrorTrap.h"

#include <QList>
#include <QString>

// A failure reporter that keeps every report it is handed, for the trapped procedures below the
// window (the window's own reporter shows a message box; see tests/app-qt/ErrorReportTest.cpp).
class RecordedReports
{
public:
    struct Report {
        QString procedureTag;
        QString description;
        int lineLabel = 0;
    };

    FailureReporter reporter()
    {
        return [this](const std::string &procedureTag, const std::string &description, int lineLabel) {
            list.append({QString::fromStdString(procedureTag), QString::fromStdString(description), lineLabel});
        };
    }

    QList<Report> list;
};
