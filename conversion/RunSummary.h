#pragma once

#include "codec/ExitCode.h"
#include "conversion/ProcessOutcome.h"

#include <QList>
#include <QSet>
#include <QString>

// What became of each file of a run, and the message that closes the run.
//
// A file counts as converted when the converter exits with 0, and as converted with a warning when
// it exits with 6 (damaged data: the PNG was written as far as the data went). Every other ending
// is a failure: another exit code, a crash, or a converter that could not be started.
class RunSummary
{
public:
    // The converter's own exit code for a PNG written from damaged data.
    static constexpr int WarningExitCode = static_cast<int>(ExitCode::Truncated);
    static constexpr int ListedPerSection = 20;

    struct Entry {
        QString path;   // the input file, or the output file for overwritten outputs
        QString reason; // empty for overwritten outputs
    };

    // Records the ending of the converter for one input and its output path.
    void record(const QString &inputPath, const QString &outputPath, const ProcessOutcome &outcome);

    int fileCount() const { return fileCount_; }
    const QList<Entry> &failures() const { return failures_; }
    const QList<Entry> &warnings() const { return warnings_; }
    const QList<Entry> &overwritten() const { return overwritten_; }

    // "Done." alone when every file converted cleanly and no output was written twice; otherwise
    // "Done." followed by the failed files, the files with warnings and the outputs written more
    // than once, at most ListedPerSection of each, then "and N more.".
    QString message() const;

    // The reason shown for one failed or warned file.
    static QString reasonFor(const QString &inputPath, const ProcessOutcome &outcome);

private:
    int fileCount_ = 0;
    QList<Entry> failures_;
    QList<Entry> warnings_;
    QList<Entry> overwritten_;
    QSet<QString> written_;          // outputs written so far in this run
    QSet<QString> overwrittenPaths_; // each overwritten output named once
};
