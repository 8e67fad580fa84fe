#pragma once

#include "codec/ExitCode.h"
#include "core/ProcessOutcome.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// What became of each file of a run, and the message that closes the run (UTF-8 paths and text).
//
// A file counts as converted when the converter exits with 0, and as converted with a warning when
// it exits with 6 (damaged data: the PNG was written as far as the data went). Every other ending
// is a failure: another exit code, a crash, or a converter that could not be started.
class RunSummary
{
public:
    // The converter's own exit code for a PNG written from damaged data.
    static constexpr int WarningExitCode = static_cast<int>(ExitCode::Truncated);
    static constexpr std::size_t ListedPerSection = 20;

    struct Entry {
        std::string path;   // the input file, or the output file for overwritten outputs
        std::string reason; // empty for overwritten outputs and files a stop left not converted
    };

    // Records the ending of the converter for one input and its output path.
    void record(std::string_view inputPath, std::string_view outputPath, const ProcessOutcome &outcome);
    // Records an input the run did not convert because the user stopped it.
    void recordStopped(std::string_view inputPath);

    int fileCount() const { return fileCount_; }
    const std::vector<Entry> &failures() const { return failures_; }
    const std::vector<Entry> &warnings() const { return warnings_; }
    const std::vector<Entry> &overwritten() const { return overwritten_; }
    const std::vector<Entry> &stopped() const { return stopped_; }

    // "Done." alone when every file converted cleanly and no output was written twice; otherwise
    // "Done." (or "Stopped.") followed by the failed files, the files with warnings, the outputs
    // written more than once and the files a stop left not converted, at most ListedPerSection of
    // each, then "and N more.".
    std::string message() const;

    // The same sections with every file named, one per line (empty when message() lists nothing):
    // what the closing message keeps behind its short text.
    std::string details() const;

    // The reason shown for one failed or warned file.
    static std::string reasonFor(std::string_view inputPath, const ProcessOutcome &outcome);

private:
    std::string sections(std::size_t listedPerSection) const;

    int fileCount_ = 0;
    std::vector<Entry> failures_;
    std::vector<Entry> warnings_;
    std::vector<Entry> overwritten_;
    std::vector<Entry> stopped_;
    std::set<std::string> written_;          // outputs written so far in this run
    std::set<std::string> overwrittenPaths_; // each overwritten output named once
};
