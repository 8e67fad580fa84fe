/*
 * Catches what a trapped statement or test throws and hands the tag, a description and the line
 * label to the reporter, when one was given.
 */
#include "core/ErrorTrap.h"

#include "core/Failure.h"

#include <exception>
#include <utility>

ErrorTrap::ErrorTrap(std::string procedureTag, FailureReporter reporter)
    : procedureTag_(std::move(procedureTag)), reporter_(std::move(reporter))
{}

std::string DescribeCurrentException()
{
    try {
        // Rethrowing the active exception lets the catch clauses below classify it.
        throw;
    } catch (const Failure &failure) {
        return failure.description();
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

bool ErrorTrap::run(int lineLabel, const std::function<void()> &statement)
{
    try {
        statement();
        return true;
    } catch (...) {
        if (reporter_)
            reporter_(procedureTag_, DescribeCurrentException(), lineLabel);
        return false;
    }
}

bool ErrorTrap::test(int lineLabel, const std::function<bool()> &condition)
{
    // If condition throws, holds keeps this starting value: true with a reporter, false for a
    // quiet trap.
    bool holds = bool(reporter_); // what a test that fails counts as
    run(lineLabel, [&] { holds = condition(); });
    return holds;
}
