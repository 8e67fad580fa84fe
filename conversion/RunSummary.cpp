/*
 * Sorts each file's ending into failures, warnings or repeated outputs, and builds the closing
 * message from them. record() is called once per file, and message() reads the lists in that
 * order.
 */
#include "conversion/RunSummary.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
QString filesWord(int n)
{
    return n == 1 ? QStringLiteral("file") : QStringLiteral("files");
}

void appendSection(QString &text, const QString &heading, const QList<RunSummary::Entry> &entries)
{
    if (entries.isEmpty())
        return;
    text += QStringLiteral("\n\n") + heading;
    // For example, 25 failures list the first 20 and end with "and 5 more.".
    const int listed = std::min<int>(int(entries.size()), RunSummary::ListedPerSection);
    for (int i = 0; i < listed; ++i) {
        text += QLatin1Char('\n') + entries[i].path;
        if (!entries[i].reason.isEmpty())
            text += QStringLiteral(": ") + entries[i].reason;
    }
    if (entries.size() > listed)
        text += QStringLiteral("\nand %1 more.").arg(entries.size() - listed);
}

// Two output texts that name the same file compare equal here.
QString outputKey(const QString &outputPath)
{
    // Relative and absolute texts, or "out/./a.png" and "out/a.png", give the same key.
    return QDir::cleanPath(QFileInfo(outputPath).absoluteFilePath());
}
} // namespace

QString RunSummary::reasonFor(const QString &inputPath, const ProcessOutcome &outcome)
{
    switch (outcome.ending) {
    case ProcessOutcome::Ending::NotStarted:
        return QStringLiteral("the converter could not be started (%1)").arg(outcome.systemMessage);
    case ProcessOutcome::Ending::Crashed:
        return QStringLiteral("the converter stopped unexpectedly");
    case ProcessOutcome::Ending::Exited:
        break;
    }
    // The converter's one line reads "pcx2png: <input>: <reason>"; the file is named already.
    QString line = outcome.errorLine;
    const QString tool = QStringLiteral("pcx2png: ");
    const QString prefix = tool + inputPath + QStringLiteral(": ");
    // For example, with input "a.pcx" the line "pcx2png: a.pcx: bad header" becomes "bad header",
    // and "pcx2png: out of memory" becomes "out of memory".
    if (line.startsWith(prefix))
        line = line.mid(prefix.size());
    else if (line.startsWith(tool))
        line = line.mid(tool.size());
    // An exit code with no error text is still named, for example "the converter ended with code
    // 3".
    if (line.isEmpty())
        return QStringLiteral("the converter ended with code %1").arg(outcome.result);
    return line;
}

void RunSummary::record(const QString &inputPath, const QString &outputPath, const ProcessOutcome &outcome)
{
    // Every recorded file counts, including those never started; this is the N of "M of N files".
    ++fileCount_;
    const bool exited = outcome.ending == ProcessOutcome::Ending::Exited;
    const bool written = exited && (outcome.result == 0 || outcome.result == WarningExitCode);
    if (!written) {
        failures_.append({inputPath, reasonFor(inputPath, outcome)});
        return;
    }
    // A file converted with a warning still wrote its PNG, so it takes part in the overwrite check
    // below.
    if (outcome.result == WarningExitCode)
        warnings_.append({inputPath, reasonFor(inputPath, outcome)});
    const QString key = outputKey(outputPath);
    // The second write to a key adds it once, under that write's output text; a third write adds
    // nothing more.
    if (written_.contains(key)) {
        if (!overwrittenPaths_.contains(key)) {
            overwrittenPaths_.insert(key);
            overwritten_.append({outputPath, {}});
        }
    } else {
        written_.insert(key);
    }
}

QString RunSummary::message() const
{
    QString text = QStringLiteral("Done.");
    // For example, 2 failures out of 5 recorded files give "2 of 5 files could not be converted:".
    if (!failures_.isEmpty())
        appendSection(text,
                      QStringLiteral("%1 of %2 %3 could not be converted:")
                          .arg(failures_.size())
                          .arg(fileCount_)
                          .arg(filesWord(fileCount_)),
                      failures_);
    if (!warnings_.isEmpty())
        appendSection(text,
                      QStringLiteral("%1 %2 converted with a warning (the PNG holds what could be read):")
                          .arg(warnings_.size())
                          .arg(warnings_.size() == 1 ? QStringLiteral("file was") : QStringLiteral("files were")),
                      warnings_);
    if (!overwritten_.isEmpty())
        appendSection(text, QStringLiteral("Written more than once (each holds the last of its files):"), overwritten_);
    return text;
}
