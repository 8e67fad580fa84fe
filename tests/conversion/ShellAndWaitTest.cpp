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
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    ProcessOutcome waitForOutcome(ShellAndWait &shell, QSignalSpy &spy)
    {
        EXPECT_TRUE(spy.count() > 0 || spy.wait(10000)) << "the process never ended";
        EXPECT_FALSE(shell.isRunning());
        return spy.isEmpty() ? ProcessOutcome{} : spy.takeFirst().at(0).value<ProcessOutcome>();
    }

    QTemporaryDir dir;
    ManualTicks *ticks = new ManualTicks;
    ShellAndWait shell{std::unique_ptr<TickSource>(ticks)};
    QSignalSpy finished{&shell, &ShellAndWait::finished};
    RecordingBar bar;
};

TEST_F(ShellAndWaitTest, PassesEachArgumentUnchangedAndRunsInTheCurrentFolder)
{
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    const QString program =
        script(QStringLiteral("record"),
               QStringLiteral("pwd > '%1'; for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done").arg(record));
    const QStringList arguments{QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-o"),
                                QStringLiteral("/out/it's \"quoted\" $HOME `x` ; & | *.png"),
                                QStringLiteral("/in/späce ünïcødé 写真 \\ back.pcx")};
    shell.start(program, arguments, &bar, QStringLiteral("Processing: a.pcx"), 0, 1);
    const ProcessOutcome outcome = waitForOutcome(shell, finished);
    EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::Exited);
    EXPECT_EQ(outcome.result, 0);

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir::current().canonicalPath());
    EXPECT_EQ(lines.mid(1), arguments);
}

TEST_F(ShellAndWaitTest, ReportsTheExitCodeAndTheFirstErrorLine)
{
    const QString program =
        script(QStringLiteral("fail"),
               QStringLiteral("echo 'ignored output'; echo \"pcx2png: $5: not a PCX file\" >&2; exit 3"));
    shell.start(program,
                {QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-o"), QStringLiteral("o.png"),
                 QStringLiteral("in.pcx")},
                &bar, QStringLiteral("Processing: in.pcx"), 100, 1);
    const ProcessOutcome outcome = waitForOutcome(shell, finished);
    EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::Exited);
    EXPECT_EQ(outcome.result, 3);
    EXPECT_EQ(outcome.errorLine, "pcx2png: in.pcx: not a PCX file");
    // A process that ends at once needs no tick, and the text is put back.
    EXPECT_EQ(bar.texts, QStringList{QStringLiteral("Processing: in.pcx")});
    EXPECT_TRUE(bar.values.isEmpty());
    EXPECT_FALSE(ticks->running);
}

TEST_F(ShellAndWaitTest, ProgramThatCannotStartGivesTheErrorValueAndLeavesTheBarAlone)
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
    for (const Case &c : {Case{dir.filePath(QStringLiteral("missing/pcx2png")), ENOENT}, Case{notExecutable, EACCES}}) {
        shell.start(c.program, {}, &bar, QStringLiteral("Processing: a.pcx"), 50, 2);
        const ProcessOutcome outcome = waitForOutcome(shell, finished);
        EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::NotStarted) << c.program.toStdString();
        EXPECT_EQ(outcome.result, StartErrorValue(c.errorNumber));
        EXPECT_LT(outcome.result, 0);
        EXPECT_FALSE(outcome.systemMessage.empty());
    }
    EXPECT_EQ(StartErrorValue(2), -2147221502);
    EXPECT_TRUE(bar.texts.isEmpty());
    EXPECT_TRUE(bar.values.isEmpty());
}

TEST_F(ShellAndWaitTest, TicksAnimateTheBarWhileTheProcessRunsAndTheTextIsRestoredAtTheEnd)
{
    const QString release = dir.filePath(QStringLiteral("release"));
    const QString program =
        script(QStringLiteral("slow"), QStringLiteral("while [ ! -e '%1' ]; do sleep 0.01; done; exit 0").arg(release));

    struct Case {
        QString savedText;
        QString restoredText;
    };
    for (const Case &c : {Case{QStringLiteral("Processing: b.pcx"), QStringLiteral("Processing: b.pcx")},
                          Case{QString(), QStringLiteral("Progress Bar")}}) {
        QFile::remove(release);
        bar.texts.clear();
        bar.values.clear();
        shell.start(program, {}, &bar, c.savedText, 25, 4);
        ASSERT_TRUE(ticks->running);

        ticks->fire(49);
        EXPECT_TRUE(bar.texts.isEmpty()) << "quiet for the first 49 ticks";
        ticks->fire(1);
        const QString prefix = c.savedText.isEmpty() ? QString() : c.savedText + QStringLiteral(", ");
        EXPECT_EQ(bar.texts.last(), prefix + QStringLiteral("Please wait.. 0"));
        EXPECT_EQ(bar.values, QList<int>{25});
        ticks->fire(12);
        EXPECT_EQ(bar.texts.last(), prefix + QStringLiteral("Please wait.. 12"));
        ticks->fire(150 - 12);
        EXPECT_EQ(bar.values, (QList<int>{25, 27}));
        ticks->fire(150 * 20);
        EXPECT_EQ(bar.values.last(), 48) << "never past the file's share";
        EXPECT_TRUE(shell.isRunning());

        QFile(release).open(QIODevice::WriteOnly);
        const ProcessOutcome outcome = waitForOutcome(shell, finished);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(bar.texts.last(), c.restoredText);
        EXPECT_EQ(bar.value(), 48) << "the bar's value is left where the animation put it";
    }
}

TEST_F(ShellAndWaitTest, StopAsksTheProcessToEndAndReportsNothing)
{
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString termFile = dir.filePath(QStringLiteral("term"));
    const QString program = script(
        QStringLiteral("stubborn"),
        QStringLiteral("echo $$ > '%1'; trap 'echo term > \"%2\"; exit 143' TERM; while true; do sleep 0.01; done")
            .arg(pidFile, termFile));
    shell.start(program, {}, &bar, QStringLiteral("Processing: c.pcx"), 0, 1);
    for (int waited = 0; waited < 5000 && QFileInfo(pidFile).size() == 0; waited += 10)
        QTest::qWait(10);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);

    shell.stop();
    EXPECT_FALSE(shell.isRunning());
    EXPECT_TRUE(QFile::exists(termFile)) << "the process was asked to end (SIGTERM) and could clean up";
    EXPECT_NE(::kill(pid, 0), 0) << "the process is gone";
    QTest::qWait(50);
    EXPECT_TRUE(finished.isEmpty());
}

} // namespace
