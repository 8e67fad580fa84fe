/*
 * Checks ShellAndWait by starting small shell scripts as programs and reading the ProcessOutcome
 * carried by its finished signal. It covers argument passing and the working folder, the exit code
 * and first error line, failures to start for a missing file and a file without execute
 * permission, and the callback path through the ConverterProcess interface. stop() must end the
 * process with SIGTERM and emit nothing.
 */
#include "conversion/ShellAndWait.h"

#include "ConversionTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <signal.h>

namespace {

// Stand-in converters: small shell scripts run directly as programs (no shell parses arguments).
class ShellAndWaitTest : public ::testing::Test
{
protected:
    QString script(const QString &name, const QString &body)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body.toUtf8() + "\n");
        file.close();
        // Owner-only read, write and execute; the ProgramThatCannotStart case builds its file the
        // same way but leaves out ExeOwner.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    ProcessOutcome waitForOutcome(ShellAndWait &shell, QSignalSpy &spy)
    {
        // The count check covers a signal already emitted before the wait, which spy.wait() would
        // otherwise miss.
        EXPECT_TRUE(spy.count() > 0 || spy.wait(10000)) << "the process never ended";
        EXPECT_FALSE(shell.isRunning());
        // If no signal came, a default outcome is returned, so the caller's checks fail instead of
        // reading an empty list.
        return spy.isEmpty() ? ProcessOutcome{} : spy.takeFirst().at(0).value<ProcessOutcome>();
    }

    QTemporaryDir dir;
    ShellAndWait shell;
    QSignalSpy finished{&shell, &ShellAndWait::finished};
};

TEST_F(ShellAndWaitTest, PassesEachArgumentUnchangedAndRunsInTheCurrentFolder)
{
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    // The script writes the working folder first and then one line per argument; quotes, $HOME,
    // backticks, shell operators, a glob, non-ASCII text and a backslash would all change if a
    // shell parsed them.
    const QString program =
        script(QStringLiteral("record"),
               QStringLiteral("pwd > '%1'; for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done").arg(record));
    const QStringList arguments{QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-o"),
                                QStringLiteral("/out/it's \"quoted\" $HOME `x` ; & | *.png"),
                                QStringLiteral("/in/späce ünïcødé 写真 \\ back.pcx")};
    shell.start(program, arguments);
    const ProcessOutcome outcome = waitForOutcome(shell, finished);
    EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::Exited);
    EXPECT_EQ(outcome.result, 0);

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Six lines: the working folder plus the five arguments; no argument is empty, so skipping
    // empty parts removes only the final newline.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir::current().canonicalPath());
    EXPECT_EQ(lines.mid(1), arguments);
}

TEST_F(ShellAndWaitTest, ReportsTheExitCodeAndTheFirstErrorLine)
{
    // Standard output is ignored; $5 is the fifth argument, so the error line reads "pcx2png:
    // in.pcx: not a PCX file".
    const QString program =
        script(QStringLiteral("fail"),
               QStringLiteral("echo 'ignored output'; echo \"pcx2png: $5: not a PCX file\" >&2; exit 3"));
    shell.start(program,
                {QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-o"), QStringLiteral("o.png"),
                 QStringLiteral("in.pcx")});
    const ProcessOutcome outcome = waitForOutcome(shell, finished);
    EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::Exited);
    EXPECT_EQ(outcome.result, 3);
    EXPECT_EQ(outcome.errorLine, "pcx2png: in.pcx: not a PCX file");
}

TEST_F(ShellAndWaitTest, ProgramThatCannotStartGivesTheErrorValue)
{
    const QString notExecutable = dir.filePath(QStringLiteral("plain"));
    QFile plain(notExecutable);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\nexit 0\n");
    plain.close();
    plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        QString program;
        int errorNumber;
    };
    // A path inside a missing folder gives ENOENT, and a file without execute permission gives
    // EACCES.
    for (const Case &c : {Case{dir.filePath(QStringLiteral("missing/pcx2png")), ENOENT}, Case{notExecutable, EACCES}}) {
        shell.start(c.program, {});
        const ProcessOutcome outcome = waitForOutcome(shell, finished);
        EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::NotStarted) << c.program.toStdString();
        // The result is StartErrorValue of the errno, always negative, so it cannot be mistaken
        // for an exit code.
        EXPECT_EQ(outcome.result, StartErrorValue(c.errorNumber));
        EXPECT_LT(outcome.result, 0);
        EXPECT_FALSE(outcome.systemMessage.empty());
    }
    EXPECT_EQ(StartErrorValue(2), -2147221502);

    // Through the core's service interface the same ending reaches the callback, never from inside start().
    struct Missing final : InstalledConverter {
        // Only launchPath() is overridden; it points into a folder that does not exist.
        std::string path;
        std::string launchPath() const override { return path; }
    } missing;
    missing.path = dir.filePath(QStringLiteral("missing/pcx2png")).toStdString();
    std::optional<ProcessOutcome> ended;
    static_cast<ConverterProcess &>(shell).start(missing, {}, [&](const ProcessOutcome &o) { ended = o; });
    // The callback must be deferred: nothing has been reported yet when start() returns.
    EXPECT_FALSE(ended.has_value());
    waitForOutcome(shell, finished);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->ending, ProcessOutcome::Ending::NotStarted);
    EXPECT_EQ(ended->result, StartErrorValue(ENOENT));
}

TEST_F(ShellAndWaitTest, StopAsksTheProcessToEndAndReportsNothing)
{
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString termFile = dir.filePath(QStringLiteral("term"));
    // The script writes its pid, answers TERM by writing the term file and exiting with 143, and
    // otherwise loops forever.
    const QString program = script(
        QStringLiteral("stubborn"),
        QStringLiteral("echo $$ > '%1'; trap 'echo term > \"%2\"; exit 143' TERM; while true; do sleep 0.01; done")
            .arg(pidFile, termFile));
    shell.start(program, {});
    // Polls every 10 ms for up to 5 s until the script has written its pid.
    for (int waited = 0; waited < 5000 && QFileInfo(pidFile).size() == 0; waited += 10)
        QTest::qWait(10);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);

    // stop() returns only after the process has ended, so the checks below need no wait; kill with
    // signal 0 failing means the pid no longer exists.
    shell.stop();
    EXPECT_FALSE(shell.isRunning());
    EXPECT_TRUE(QFile::exists(termFile)) << "the process was asked to end (SIGTERM) and could clean up";
    EXPECT_NE(::kill(pid, 0), 0) << "the process is gone";
    // The 50 ms wait lets any queued signal arrive before checking that stop() reported nothing.
    QTest::qWait(50);
    EXPECT_TRUE(finished.isEmpty());
}

} // namespace
