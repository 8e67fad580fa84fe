/*
 * Drives QtConversionRun against a FakeConversionWindow::State, with real PCX inputs from
 * PcxFixture and the embedded converter run as processes, then checks the messages, bar values and
 * texts, busy flags and PNGs left behind. Each fixture builds one run with ManualTicks and a
 * recorder of reports; addInput writes a PCX, remembers its pixels and appends its path to the
 * window's rows, and runToEnd starts the run and waits for finished. The converter payload goes
 * under the TempEnvironment folder, and tests check it is gone afterwards. The last test runs two
 * conversions side by side.
 */
#include "ConversionTestSupport.h"
#include "conversion/ConverterPayload.h"
#include "conversion/QtConversionRun.h"
#include "platform/PrivateInstall.h"
#include "support/PcxFixture.h"
#include "support/RecordedReports.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The run against a window stand-in, with the real embedded converter and real processes.
class ConversionRunTest : public ::testing::Test
{
protected:
    // The tests change and read `window` after this point and expect the run to see those changes.
    // `run` is declared last, so it is destroyed first, before the state and recorder it uses.
    ConversionRunTest()
    {
        run = std::make_unique<QtConversionRun>(std::make_unique<FakeConversionWindow>(window), reports.reporter(),
                                                std::unique_ptr<TickSource>(new ManualTicks));
    }

    // A small 24-bit PCX named `name` in the input folder; its pixels are remembered for the check.
    QString addInput(const QString &name, int seed = 0)
    {
        const QString path = in.filePath(name);
        // Size and pixels follow the seed: seed 0 gives 9 by 5, seed 3 gives 12 by 8, so each
        // input differs.
        const QImage pixels = PcxFixture::gradient(9 + seed, 5 + seed, seed);
        EXPECT_TRUE(PcxFixture::writeFile(path, PcxFixture::encode24(pixels)));
        // Keyed by full input path, which is also the key the output checks use.
        expected[path] = pixels;
        window.rows.append(path);
        return path;
    }

    bool runToEnd()
    {
        // The spy exists before start() because finished can come inside start() itself, as with
        // an empty list.
        QSignalSpy finished(run.get(), &QtConversionRun::finished);
        run->start();
        // Already finished counts; otherwise waits up to 30 seconds.
        return !finished.isEmpty() || finished.wait(30000);
    }

    QString pngBeside(const QString &input) const
    {
        const QFileInfo info(input);
        // completeBaseName drops only the last suffix: photo.pcx gives photo.png, a.b.pcx gives
        // a.b.png.
        return info.dir().filePath(info.completeBaseName() + QStringLiteral(".png"));
    }

    TempEnvironment temp;
    ScriptedDialogs dialogs;
    RecordedReports reports;
    QTemporaryDir in;
    QTemporaryDir out;
    QMap<QString, QImage> expected;
    FakeConversionWindow::State window;
    std::unique_ptr<QtConversionRun> run;
};

TEST_F(ConversionRunTest, EmptyListSaysNoFilesAddedAndChangesNothing)
{
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(window.messages, QStringList{QStringLiteral("No files added.")});
    EXPECT_TRUE(window.busy.isEmpty());
    EXPECT_TRUE(window.bar.values.isEmpty());
    EXPECT_TRUE(window.bar.texts.isEmpty());
    // No converter payload was written under the temporary folder.
    EXPECT_TRUE(QDir(temp.path()).isEmpty()) << "no payload written";
    EXPECT_FALSE(window.converting);
}

TEST_F(ConversionRunTest, MissingFolderIsRefusedOnlyWhenSavingIntoIt)
{
    const QString input = addInput(QStringLiteral("photo.pcx"));
    window.place = OutputPlace::IntoFolder;
    window.folder = out.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(runToEnd());
    // The refusal comes before any conversion: no busy state, no bar, no payload.
    EXPECT_EQ(window.messages, QStringList{QStringLiteral("Folder does not exist. Please select another folder.")});
    EXPECT_TRUE(window.busy.isEmpty());
    EXPECT_TRUE(window.bar.values.isEmpty());
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    EXPECT_FALSE(window.converting);

    // Beside the inputs the folder text does not matter.
    window.messages.clear();
    // The same run object starts again after the refusal.
    window.place = OutputPlace::BesideInput;
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(window.messages, QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(PcxFixture::differenceFrom(pngBeside(input), expected[input]), QString());
}

TEST_F(ConversionRunTest, BarShowsTheShareOfFilesBegunAndTheFileNameThenIdles)
{
    addInput(QStringLiteral("photo.pcx"));
    ASSERT_TRUE(runToEnd());
    // 100 when the only file begins (1 of 1), then 0 once idle.
    EXPECT_EQ(window.bar.values, (QList<int>{100, 0}));
    EXPECT_EQ(window.bar.texts.first(), QStringLiteral("Processing: photo.pcx"));
    EXPECT_EQ(window.bar.texts.last(), QStringLiteral("Progress Bar"));

    window.bar.values.clear();
    window.bar.texts.clear();
    window.messages.clear();
    // Seeds 1 to 3 give sizes 10 by 6, 11 by 7 and 12 by 8.
    for (int i = 1; i <= 3; ++i)
        addInput(QStringLiteral("more%1.pcx").arg(i), i);
    ASSERT_TRUE(runToEnd());
    // photo.pcx is still listed, so four rows: 1/4 to 4/4 gives 25, 50, 75, 100, then 0.
    EXPECT_EQ(window.bar.values, (QList<int>{25, 50, 75, 100, 0}));
    EXPECT_TRUE(window.bar.texts.contains(QStringLiteral("Processing: more3.pcx")));
    EXPECT_EQ(window.bar.texts.last(), QStringLiteral("Progress Bar"));
    EXPECT_TRUE(window.busy.first());
    EXPECT_FALSE(window.busy.last());
    EXPECT_EQ(window.messages, QStringList{QStringLiteral("Done.")});
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(PcxFixture::differenceFrom(pngBeside(it.key()), it.value()), QString());
}

TEST_F(ConversionRunTest, SecondStartDuringARunIsIgnored)
{
    addInput(QStringLiteral("a.pcx"));
    addInput(QStringLiteral("b.pcx"), 1);
    QSignalSpy finished(run.get(), &QtConversionRun::finished);
    run->start();
    // converting is already true right after start(), while the files are still pending.
    EXPECT_TRUE(window.converting);
    // This second start() falls inside the first run and must start nothing.
    run->start();
    ASSERT_TRUE(finished.wait(30000));
    // A short wait so that a second finished signal, if any, would be counted.
    QTest::qWait(20);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(window.messages, QStringList{QStringLiteral("Done.")});
    // Two files, not four: the ignored start() added no work.
    EXPECT_EQ(run->summary().fileCount(), 2);
    EXPECT_FALSE(window.converting);
}

TEST_F(ConversionRunTest, PayloadIsGoneAfterTheRunAndAForeignFileIsNeverRun)
{
    // Something else already sits in the converter's folder under its name; running it would
    // leave a marker. The run writes and runs its own file, and leaves this one alone.
    const QString marker = temp.path() + QStringLiteral("/was-run");
    // A file named like the converter already sits in its folder; running it would create the
    // marker.
    const QString foreign = QDir(ConverterPayload::folderPath()).filePath(QStringLiteral("pcx2png"));
    ASSERT_TRUE(QDir().mkpath(ConverterPayload::folderPath()));
    ASSERT_TRUE(PcxFixture::writeFile(foreign, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8()));
    // Owner read and execute only.
    QFile::setPermissions(foreign, QFile::ReadOwner | QFile::ExeOwner);

    const QString input = addInput(QStringLiteral("photo.pcx"));
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(QFileInfo::exists(marker));
    // Afterwards the foreign file is the only entry, so the run used and removed a file of its
    // own.
    EXPECT_EQ(QDir(ConverterPayload::folderPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pcx2png")});
    EXPECT_EQ(PcxFixture::differenceFrom(pngBeside(input), expected[input]), QString());

    // The next run writes its own afresh and removes it again.
    ASSERT_TRUE(QFile::remove(foreign));
    ASSERT_TRUE(runToEnd());
    // With nothing foreign there, the folder ends empty.
    EXPECT_TRUE(QDir(ConverterPayload::folderPath()).isEmpty());
    EXPECT_EQ(window.messages.last(), QStringLiteral("Done."));
}

TEST_F(ConversionRunTest, FailingFilesAreNamedInTheClosingMessage)
{
    const QString good = addInput(QStringLiteral("good.pcx"));
    const QString broken = in.filePath(QStringLiteral("broken.pcx"));
    // Text instead of PCX data; missing.pcx is listed but never written.
    ASSERT_TRUE(PcxFixture::writeFile(broken, "this is not a picture"));
    window.rows.append(broken);
    const QString missing = in.filePath(QStringLiteral("missing.pcx"));
    window.rows.append(missing);

    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(window.messages.size(), 1);
    const QString message = window.messages.first();
    // Broken and missing both fail, so 2 of 3; the good file is not named.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Done.\n\n2 of 3 files could not be converted:\n")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\n") + broken + QStringLiteral(": "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\n") + missing + QStringLiteral(": "))) << message.toStdString();
    EXPECT_FALSE(message.contains(good));
    EXPECT_FALSE(QFileInfo::exists(pngBeside(broken)));
    EXPECT_EQ(PcxFixture::differenceFrom(pngBeside(good), expected[good]), QString());
}

TEST_F(ConversionRunTest, TruncatedFileIsListedAsAWarningNotAsAFailure)
{
    const QString cut = in.filePath(QStringLiteral("cut.pcx"));
    const QByteArray whole = PcxFixture::encode24(PcxFixture::gradient(40, 30));
    // Keeps the 128-byte header and half of what follows: a file of 128+N bytes is cut to 128+N/2.
    ASSERT_TRUE(PcxFixture::writeFile(cut, whole.left(128 + (whole.size() - 128) / 2)));
    window.rows.append(cut);
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_TRUE(window.messages.first().startsWith(
        QStringLiteral("Done.\n\n1 file was converted with a warning (the PNG holds what could be read):\n") + cut
        + QStringLiteral(": ")))
        << window.messages.first().toStdString();
    EXPECT_TRUE(run->summary().failures().empty());
    // The PNG keeps the full 40 by 30 size even though half the data is gone.
    EXPECT_TRUE(QImage(pngBeside(cut)).size() == QSize(40, 30));
}

TEST_F(ConversionRunTest, SameOutputTwiceIsConvertedInTurnAndNamed)
{
    // Both inputs are named photo.pcx, in different folders, and both go into out as photo.png.
    QTemporaryDir other;
    const QString first = addInput(QStringLiteral("photo.pcx"), 1);
    const QString second = other.filePath(QStringLiteral("photo.pcx"));
    const QImage secondPixels = PcxFixture::gradient(7, 4, 2);
    ASSERT_TRUE(PcxFixture::writeFile(second, PcxFixture::encode24(secondPixels)));
    window.rows.append(second);
    window.place = OutputPlace::IntoFolder;
    window.folder = out.path();

    ASSERT_TRUE(runToEnd());
    const QString output = out.filePath(QStringLiteral("photo.png"));
    // The second row is converted last, so its pixels are what remains.
    EXPECT_EQ(PcxFixture::differenceFrom(output, secondPixels), QString()) << "the later file wins";
    EXPECT_EQ(window.messages.first(),
              QStringLiteral("Done.\n\nWritten more than once (each holds the last of its files):\n") + output);
}

TEST_F(ConversionRunTest, RowsAddedDuringTheRunWaitAndOptionChangesApplyToLaterFiles)
{
    const QString first = addInput(QStringLiteral("first.pcx"), 1);
    const QString second = addInput(QStringLiteral("second.pcx"), 2);
    const QString late = in.filePath(QStringLiteral("late.pcx"));
    ASSERT_TRUE(PcxFixture::writeFile(late, PcxFixture::encode24(PcxFixture::gradient(3, 3))));
    bool changed = false;
    // Runs when the bar text changes; at the first file's text it adds a row and switches output
    // into out, with a trailing slash.
    window.bar.onText = [&](const QString &text) {
        if (!changed && text == QStringLiteral("Processing: first.pcx")) {
            changed = true;
            window.rows.append(late);
            window.place = OutputPlace::IntoFolder;
            window.folder = out.path() + QStringLiteral("/");
        }
    };
    ASSERT_TRUE(runToEnd());
    // Only the two rows present at start are converted; late.pcx is never written anywhere.
    EXPECT_EQ(run->summary().fileCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(pngBeside(late)));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("late.png"))));
    // The bar's share uses the row count of the moment: 1 of 2, then 2 of 3.
    EXPECT_EQ(window.bar.values, (QList<int>{50, 67, 0}));
    // The options are read again for every file, after its text is set: both go into the folder.
    EXPECT_EQ(PcxFixture::differenceFrom(out.filePath(QStringLiteral("first.png")), expected[first]), QString());
    EXPECT_EQ(PcxFixture::differenceFrom(out.filePath(QStringLiteral("second.png")), expected[second]), QString());
}

TEST_F(ConversionRunTest, UnusableTemporaryFolderIsReportedAndEveryFileNamed)
{
    // TEMP names a folder that does not exist, so the converter cannot be put in place for any
    // file.
    qputenv("TEMP", QFile::encodeName(in.filePath(QStringLiteral("no/such/folder"))));
    const QString input = addInput(QStringLiteral("photo.pcx"));
    ASSERT_TRUE(runToEnd());
    // Exactly one report is recorded for the failed start, not one per file.
    ASSERT_EQ(reports.list.size(), 1);
    EXPECT_EQ(reports.list.first().procedureTag, QStringLiteral("Ostrivo2021/08/31.Form1.PushButton2_Click"));
    EXPECT_EQ(reports.list.first().lineLabel, 114);
    ASSERT_EQ(window.messages.size(), 1);
    // Every listed file is named with the same reason.
    EXPECT_TRUE(window.messages.first().startsWith(QStringLiteral("Done.\n\n1 of 1 file could not be converted:\n")
                                                   + input + QStringLiteral(": the converter could not be started")))
        << window.messages.first().toStdString();
    EXPECT_FALSE(window.converting);
    // The busy state is turned off again after the failure.
    EXPECT_FALSE(window.busy.last());
}

} // namespace

namespace {

// Two windows converting at the same time: neither run may take the converter from the other.
TEST(TwoConversionRuns, AtOnceBothConvertEveryFile)
{
    TempEnvironment temp;
    ScriptedDialogs dialogs;
    RecordedReports reports;
    QTemporaryDir in;
    FakeConversionWindow::State long_, short_;
    QMap<QString, QImage> expected;
    const auto fill = [&](FakeConversionWindow::State &window, const QString &prefix, int count) {
        for (int i = 0; i < count; ++i) {
            const QString path = in.filePath(QStringLiteral("%1%2.pcx").arg(prefix).arg(i));
            // Widths run 6 to 10 by i%5, height 4, so neighbouring files differ.
            expected[path] = PcxFixture::gradient(6 + i % 5, 4, i);
            ASSERT_TRUE(PcxFixture::writeFile(path, PcxFixture::encode24(expected[path])));
            window.rows.append(path);
        }
    };
    // 24 files against 4, so the short run ends while the long one is still converting.
    fill(long_, QStringLiteral("long"), 24);
    fill(short_, QStringLiteral("short"), 4);
    QtConversionRun first(std::make_unique<FakeConversionWindow>(long_), reports.reporter(),
                          std::unique_ptr<TickSource>(new ManualTicks));
    QtConversionRun second(std::make_unique<FakeConversionWindow>(short_), reports.reporter(),
                           std::unique_ptr<TickSource>(new ManualTicks));
    QSignalSpy firstDone(&first, &QtConversionRun::finished);
    QSignalSpy secondDone(&second, &QtConversionRun::finished);
    first.start();
    second.start();
    // The short run is awaited first for up to 30 seconds, then the long one for up to 60.
    ASSERT_TRUE(!secondDone.isEmpty() || secondDone.wait(30000));
    ASSERT_TRUE(!firstDone.isEmpty() || firstDone.wait(60000));

    EXPECT_EQ(long_.messages, QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(short_.messages, QStringList{QStringLiteral("Done.")});
    EXPECT_TRUE(reports.list.isEmpty());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QFileInfo info(it.key());
        EXPECT_EQ(PcxFixture::differenceFrom(info.dir().filePath(info.completeBaseName() + QStringLiteral(".png")),
                                             it.value()),
                  QString());
    }
    // The private folder under the temporary path is empty: each run removed its own converter.
    EXPECT_TRUE(QDir(QDir(temp.path()).filePath(PrivateFolderName())).isEmpty()) << "each run removes its converter";
}

} // namespace
