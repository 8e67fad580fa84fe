#pragma once

#include <functional>
#include <string>

// Receives each failure a trap catches: the procedure's tag, the failure's description (UTF-8) and
// the label of the line that failed. The window hands in the one that shows the report to the user.
using FailureReporter =
    std::function<void(const std::string &procedureTag, const std::string &description, int lineLabel)>;

// The description of the exception being handled; call only inside a catch block.
std::string DescribeCurrentException();

// The failure trap shared by the trapped procedures. Each statement runs under a line label; when it
// throws, the reporter gets the procedure's tag, the failure and the label, and the procedure goes
// on with the next statement. A failing decision test counts as passed, so the guarded branch runs.
//
//   ErrorTrap trap("Ostrivo2021/08/31.Form1.PushButton9_Click", reportFailure);
//   trap.run(100, [&] { last = ReadSetting("LastFolderDot", {}); });
//   if (trap.test(102, [&] { return chosen.empty(); })) return;
//
// A trap made without a reporter is a quiet local trap: it swallows what it catches, the failing
// statement is skipped and a failing test counts as not passed.
class ErrorTrap
{
public:
    ErrorTrap() = default;
    ErrorTrap(std::string procedureTag, FailureReporter reporter);

    // Runs one statement; true when it completed, false when it failed (and was reported).
    bool run(int lineLabel, const std::function<void()> &statement);

    // Evaluates a decision test; one that fails is reported and counts as true (quiet: as false).
    bool test(int lineLabel, const std::function<bool()> &condition);

private:
    std::string procedureTag_;
    FailureReporter reporter_;
};
