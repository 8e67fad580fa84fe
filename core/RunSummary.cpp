/*
 * Sorts each converter ending into lists and turns them into the closing text. record counts the
 * file and files it as a failure, a warning or a written output, keeping track of outputs seen
 * more than once; recordStopped adds the files a stop left. sections joins the non-empty lists
 * under headings, each list capped; message puts "Done." or "Stopped." before a short capped
 * version, and details lifts the cap.
 */
#include "core/RunSummary.h"

#include "core/FileProbes.h"

#include <algorithm>
#include <limits>

namespace {
std::string filesWord(int n)
{
    return n == 1 ? "file" : "files";
}

void appendSection(std::string &text, const std::string &heading, const std::vector<RunSummary::Entry> &entries,
                   std::size_t listedPerSection)
{
    if (entries.empty())
        return;
    // Every section after the first is set apart by a blank line.
    if (!text.empty())
        text += "\n\n";
    text += heading;
    // With a cap of 20 and 25 entries, 20 paths are named and the line "and 5 more." follows.
    const std::size_t listed = std::min(entries.size(), listedPerSection);
    for (std::size_t i = 0; i < listed; ++i) {
        text += '\n' + entries[i].path;
        if (!entries[i].reason.empty())
            text += ": " + entries[i].reason;
    }
    if (entries.size() > listed)
        text += "\nand " + std::to_string(entries.size() - listed) + " more.";
}
} // namespace

std::string RunSummary::reasonFor(std::string_view inputPath, const ProcessOutcome &outcome)
{
    switch (outcome.ending) {
    case ProcessOutcome::Ending::NotStarted:
        return "the converter could not be started (" + outcome.systemMessage + ")";
    case ProcessOutcome::Ending::Crashed:
        return "the converter stopped unexpectedly";
    case ProcessOutcome::Ending::Exited:
        break;
    }
    // The converter's one line reads "pcx2png: <input>: <reason>"; the file is named already.
    std::string_view line = outcome.errorLine;
    // The prefix that names this input is tried first; a line that names another path keeps that
    // path once the tool name is removed.
    const std::string tool = "pcx2png: ";
    const std::string prefix = tool + std::string(inputPath) + ": ";
    if (line.starts_with(prefix))
        line.remove_prefix(prefix.size());
    else if (line.starts_with(tool))
        line.remove_prefix(tool.size());
    // An error line that was empty, or held only the prefix, leaves nothing, so the exit code is
    // reported instead.
    if (line.empty())
        return "the converter ended with code " + std::to_string(outcome.result);
    return std::string(line);
}

void RunSummary::record(std::string_view inputPath, std::string_view outputPath, const ProcessOutcome &outcome)
{
    // Every recorded file counts, failed or not; files given to recordStopped do not, so the
    // failure heading reads "N of M" over recorded files only.
    ++fileCount_;
    const bool exited = outcome.ending == ProcessOutcome::Ending::Exited;
    // Only an exit with 0 or WarningExitCode counts as written; a crash or a failed start never
    // does, whatever result holds.
    const bool written = exited && (outcome.result == 0 || outcome.result == WarningExitCode);
    if (!written) {
        failures_.push_back({std::string(inputPath), reasonFor(inputPath, outcome)});
        return;
    }
    if (outcome.result == WarningExitCode)
        warnings_.push_back({std::string(inputPath), reasonFor(inputPath, outcome)});
    // Two output texts that name the same file compare equal here.
    const std::string key = ComparablePath(outputPath);
    // The first insert fails when this output was written before; the second makes an output
    // written three times appear in overwritten_ once.
    if (!written_.insert(key).second && overwrittenPaths_.insert(key).second)
        overwritten_.push_back({std::string(outputPath), {}});
}

void RunSummary::recordStopped(std::string_view inputPath)
{
    stopped_.push_back({std::string(inputPath), {}});
}

std::string RunSummary::sections(std::size_t listedPerSection) const
{
    std::string text;
    if (!failures_.empty())
        appendSection(text,
                      std::to_string(failures_.size()) + " of " + std::to_string(fileCount_) + " "
                          + filesWord(fileCount_) + " could not be converted:",
                      failures_, listedPerSection);
    if (!warnings_.empty())
        appendSection(text,
                      std::to_string(warnings_.size()) + (warnings_.size() == 1 ? " file was" : " files were")
                          + " converted with a warning (the PNG holds what could be read):",
                      warnings_, listedPerSection);
    if (!overwritten_.empty())
        appendSection(text, "Written more than once (each holds the last of its files):", overwritten_,
                      listedPerSection);
    if (!stopped_.empty())
        appendSection(text,
                      "The run was stopped; " + std::to_string(stopped_.size()) + " " + filesWord(int(stopped_.size()))
                          + " not converted:",
                      stopped_, listedPerSection);
    return text;
}

std::string RunSummary::message() const
{
    // "Stopped." as soon as recordStopped was called at least once.
    std::string text = stopped_.empty() ? "Done." : "Stopped.";
    const std::string listed = sections(ListedPerSection);
    if (!listed.empty())
        text += "\n\n" + listed;
    return text;
}

std::string RunSummary::details() const
{
    // The largest size_t lifts the cap, so "and N more." never appears.
    return sections(std::numeric_limits<std::size_t>::max());
}
