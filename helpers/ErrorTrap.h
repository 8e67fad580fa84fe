#pragma once

#include <QString>

#include <functional>

// The report shown when a statement of a trapped procedure fails.
QString ApplicationErrorText(const QString &procedureTag, const QString &description, int lineLabel);
void ReportApplicationError(const QString &procedureTag, const QString &description, int lineLabel);

// The description of the exception being handled; call only inside a catch block.
QString DescribeCurrentException();

// The failure trap shared by the trapped procedures. Each statement runs under a line label; when it
// throws, the report names the procedure, the failure and the label, and the procedure goes on with
// the next statement. A failing decision test counts as passed, so the guarded branch runs.
//
//   ErrorTrap trap(QStringLiteral("Ostrivo2021/08/31.Form1.PushButton9_Click"));
//   trap.run(100, [&] { last = ReadSetting("LastFolderDot", {}); });
//   if (trap.test(102, [&] { return chosen.isEmpty(); })) return;
class ErrorTrap
{
public:
    explicit ErrorTrap(QString procedureTag);

    // Runs one statement; true when it completed, false when it failed and was reported.
    bool run(int lineLabel, const std::function<void()> &statement);

    // Evaluates a decision test; a test that fails is reported and counts as true.
    bool test(int lineLabel, const std::function<bool()> &condition);

    const QString &procedureTag() const { return procedureTag_; }

private:
    QString procedureTag_;
};
