/*
 * Drives the real Form1 through "Start Converting" from end to end. Each test writes PCX inputs
 * with PcxFixture into a temporary folder, adds their paths as rows, and chooses the destination
 * with Option1 and Text1 (one folder) or Option2 (beside each input). It then clicks PushButton2
 * and waits for QtConversionRun::finished. Outputs are compared pixel by pixel with
 * differenceFrom, and the closing message is read back from the dialogs ScriptedDialogs recorded.
 * Further tests stop, close or destroy the window mid-run and require that no partial PNG and no
 * converter payload file is left behind.
 */
#include "app/qt/Form1.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"
#include "conversion/ConverterPayload.h"
#include "conversion/QtConversionRun.h"
#include "filelist/FileListModel.h"
#include "filelist/SampleFiles.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/QtDialogs.h"
#include "support/PcxFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TempEnvironment.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// "Start Converting" on the real window, with the embedded converter and real files.
class Form1ConversionTest : public ::testing::Test
{
protected:
    // Encodes the pixels as a 24-bit PCX under in and appends that path as a new row. A failed
    // write is reported but does not end the test.
    QString addInput(const QString &name, const QImage &pixels)
    {
        const QString path = in.filePath(name);
        EXPECT_TRUE(PcxFixture::writeFile(path, PcxFixture::encode24(pixels)));
        window->FileList->append(path);
        return path;
    }

    // Option1 selects saving into one folder and Text1 holds that folder, exactly as typed.
    void saveInto(const QString &folder)
    {
        window->Option1->setChecked(true);
        window->Text1->setText(folder);
    }

    void saveBeside() { window->Option2->setChecked(true); }

    // Clicks "Start Converting" and waits for the run to end.
    bool clickAndWait()
    {
        // The spy exists before the click, so a finished signal emitted during the click itself
        // (as with the validation messages) is already caught. In that case isEmpty is false and
        // no wait happens; otherwise the wait lasts up to 60 seconds.
        QSignalSpy finished(window->Conversion, &QtConversionRun::finished);
        QTest::mouseClick(window->PushButton2, Qt::LeftButton);
        return !finished.isEmpty() || finished.wait(60000);
    }

    // Only message dialogs are collected, in the order they were shown.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &shown : dialogs.messages())
            texts.append(shown.text);
        return texts;
    }

    TempSettings settings;
    TempEnvironment temp;
    ScriptedDialogs dialogs;
    QTemporaryDir in;
    QTemporaryDir out;
    // As the last member, the window is destroyed first, before the temporary folders, environment
    // and settings it may still use.
    std::unique_ptr<Form1> window = std::make_unique<Form1>();
};

TEST_F(Form1ConversionTest, ConvertsEveryRowIntoTheChosenFolderPixelExact)
{
    const QImage a = PcxFixture::gradient(143, 101, 1);
    const QImage b = PcxFixture::gradient(16, 9, 2);
    const QString indexedPath = in.filePath(QStringLiteral("palette.pcx"));
    const QImage indexed = PcxFixture::indexedGradient(33, 17, 200, 3);
    ASSERT_TRUE(PcxFixture::writeFile(indexedPath, PcxFixture::encode8(indexed)));
    addInput(QStringLiteral("a.pcx"), a);
    // Quotes, spaces and non-ASCII letters must carry through to the output name unchanged.
    addInput(QStringLiteral("my \"odd\" ñame 写真.pcx"), b);
    // The 8-bit paletted file is added directly because addInput only writes 24-bit files.
    window->FileList->append(indexedPath);

    // Runs twice, with and without a trailing slash, and expects identical outputs both times.
    // Before each pass, old outputs and recorded dialogs are cleared.
    for (const QString &folder : {out.path(), out.path() + QStringLiteral("/")}) {
        for (const QString &name : QDir(out.path()).entryList(QDir::Files))
            QFile::remove(out.filePath(name));
        dialogs.shown.clear();
        saveInto(folder);
        ASSERT_TRUE(clickAndWait());
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Done.")});
        EXPECT_EQ(dialogs.messages().first().caption, ApplicationTitle());
        EXPECT_EQ(PcxFixture::differenceFrom(out.filePath(QStringLiteral("a.png")), a), QString());
        EXPECT_EQ(PcxFixture::differenceFrom(out.filePath(QStringLiteral("my \"odd\" ñame 写真.png")), b), QString());
        EXPECT_EQ(PcxFixture::differenceFrom(out.filePath(QStringLiteral("palette.png")), indexed), QString());
        // Hidden files are counted too, so a leftover temporary file would make this more than 3.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing else left behind";
    }
    // After the runs the window is back to idle: the busy flag, pointer, progress value and
    // progress caption are all reset.
    EXPECT_FALSE(window->IsConverting);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    EXPECT_EQ(window->ProgressBar1->value(), 0);
    EXPECT_EQ(window->ProgressBar1->text(), QStringLiteral("Progress Bar"));
    // The negated isEmpty means the converter payload folder must be empty once the run has ended.
    EXPECT_FALSE(!QDir(ConverterPayload::folderPath()).isEmpty());
}

TEST_F(Form1ConversionTest, SavesBesideEachInputWithTheNameRules)
{
    const QImage pixels = PcxFixture::gradient(5, 4);
    struct Case {
        const char *input, *output;
    };
    // Only the last extension is replaced ("a.b.pcx" becomes "a.b.png"), a name without one gets
    // ".png" appended, ".pcx" alone becomes ".pcx.png", and an upper-case extension is replaced
    // too.
    const Case cases[] = {
        {"a.b.pcx", "a.b.png"}, {"readme", "readme.png"}, {".pcx", ".pcx.png"}, {"UPPER.PCX", "UPPER.png"}};
    for (const Case &c : cases)
        addInput(QString::fromUtf8(c.input), pixels);
    saveBeside();
    ASSERT_TRUE(clickAndWait());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Done.")});
    for (const Case &c : cases)
        EXPECT_EQ(PcxFixture::differenceFrom(in.filePath(QString::fromUtf8(c.output)), pixels), QString()) << c.input;
}

TEST_F(Form1ConversionTest, SavesIntoTheRootWhenItIsWritable)
{
    // Skipped where "/" cannot be written. The UUID in the name avoids clashing with existing
    // files, and the output is removed at the end.
    if (!QFileInfo(QStringLiteral("/")).isWritable())
        GTEST_SKIP() << "the root folder is not writable here";
    const QString name = QStringLiteral("valdremo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QImage pixels = PcxFixture::gradient(6, 6, 4);
    addInput(name + QStringLiteral(".pcx"), pixels);
    saveInto(QStringLiteral("/"));
    ASSERT_TRUE(clickAndWait());
    // The PNG must land directly under the root.
    const QString output = QStringLiteral("/") + name + QStringLiteral(".png");
    EXPECT_EQ(PcxFixture::differenceFrom(output, pixels), QString());
    QFile::remove(output);
}

TEST_F(Form1ConversionTest, ValidationMessagesLeaveEverythingAsItWas)
{
    // The folder does not exist, but with an empty list only "No files added." appears, so the
    // list check runs before the folder check.
    saveInto(out.filePath(QStringLiteral("missing")));
    ASSERT_TRUE(clickAndWait());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No files added.")});

    dialogs.shown.clear();
    addInput(QStringLiteral("photo.pcx"), PcxFixture::gradient(4, 4));
    ASSERT_TRUE(clickAndWait());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Folder does not exist. Please select another folder.")});
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    EXPECT_EQ(window->ProgressBar1->value(), 0);
    EXPECT_EQ(window->ProgressBar1->text(), QStringLiteral("Progress Bar"));
    EXPECT_FALSE(window->IsConverting);
    // The temporary folder stays empty, so neither validation got as far as starting the
    // converter.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(Form1ConversionTest, ABrokenFileIsNamedAndTheOthersStillConvert)
{
    const QImage pixels = PcxFixture::gradient(8, 8);
    addInput(QStringLiteral("good.pcx"), pixels);
    const QString broken = in.filePath(QStringLiteral("broken.pcx"));
    // The test expects these 300 identical bytes to fail to convert while the good row still
    // converts.
    ASSERT_TRUE(PcxFixture::writeFile(broken, QByteArray(300, '\x01')));
    window->FileList->append(broken);
    saveBeside();
    ASSERT_TRUE(clickAndWait());
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = messageTexts().first();
    // The message is "Done.", a blank line, "1 of 2 files could not be converted:", then the
    // failed path, ": " and a reason that is not checked.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Done.\n\n1 of 2 files could not be converted:\n") + broken
                                   + QStringLiteral(": ")))
        << message.toStdString();
    EXPECT_EQ(PcxFixture::differenceFrom(in.filePath(QStringLiteral("good.png")), pixels), QString());
}

TEST_F(Form1ConversionTest, ClosingTheWindowDuringARunLeavesNoPartialPngAndTheNextRunWorks)
{
    // A large picture keeps the converter busy for a while.
    const QString big = in.filePath(QStringLiteral("big.pcx"));
    // At 3000×2000 the conversion is still running 150 ms after the click.
    ASSERT_TRUE(PcxFixture::writeFile(big, PcxFixture::encode24(PcxFixture::gradient(3000, 2000))));
    window->FileList->append(big);
    saveInto(out.path());
    QTest::mouseClick(window->PushButton2, Qt::LeftButton);
    QTest::qWait(150);
    // Destroying the window has to end the run before it returns, because the checks below read
    // the output folder at once.
    window.reset(); // the window goes away with the program

    // Either the converter was stopped and left nothing, or it had finished a whole PNG.
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    // Either nothing is left, or exactly one file that is the complete big.png at full size.
    EXPECT_LE(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    if (!left.isEmpty()) {
        EXPECT_EQ(left.first(), QStringLiteral("big.png"));
        EXPECT_TRUE(QImage(out.filePath(QStringLiteral("big.png"))).size() == QSize(3000, 2000));
    }
    EXPECT_FALSE(!QDir(ConverterPayload::folderPath()).isEmpty());

    // A new window must convert normally after the previous one was destroyed mid-run.
    window = std::make_unique<Form1>();
    const QImage pixels = PcxFixture::gradient(10, 10);
    addInput(QStringLiteral("next.pcx"), pixels);
    saveInto(out.path());
    ASSERT_TRUE(clickAndWait());
    EXPECT_EQ(PcxFixture::differenceFrom(out.filePath(QStringLiteral("next.png")), pixels), QString());
}

TEST_F(Form1ConversionTest, SampleFilesConvertToOneCorrectPngEach)
{
    // netpbm's reader agrees with ours on the samples; it stands as the oracle here.
    const QString pcxtoppm = QStandardPaths::findExecutable(QStringLiteral("pcxtoppm"));
    if (pcxtoppm.isEmpty())
        GTEST_SKIP() << "pcxtoppm (netpbm) is not installed";
    if (qEnvironmentVariableIsEmpty("VALDREMO_SOURCE_DIR"))
        GTEST_SKIP() << "VALDREMO_SOURCE_DIR (set by ctest) names the source tree with the samples";
    // As start-up does, then "Load Sample/Example Files".
    RecordSampleFiles(qEnvironmentVariable("VALDREMO_SOURCE_DIR") + QStringLiteral("/resources/beside"));
    QTest::mouseClick(window->PushButton7, Qt::LeftButton);
    const int samples = window->FileList->count();
    ASSERT_GT(samples, 0) << "no sample files found";
    saveInto(out.path());
    dialogs.shown.clear();
    ASSERT_TRUE(clickAndWait());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Done.")});

    // FileList rows are numbered from 1, so text(row) runs from 1 up to count().
    for (int row = 1; row <= samples; ++row) {
        const QString input = window->FileList->text(row);
        QProcess reader;
        reader.start(pcxtoppm, {input});
        ASSERT_TRUE(reader.waitForFinished(30000));
        QImage expected;
        ASSERT_TRUE(expected.loadFromData(reader.readAllStandardOutput(), "PPM")) << input.toStdString();
        // The output name is the input's complete base name plus ".png", the same rule checked in
        // SavesBesideEachInputWithTheNameRules.
        const QString output = out.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".png"));
        EXPECT_EQ(PcxFixture::differenceFrom(output, expected), QString());
    }
}

TEST_F(Form1ConversionTest, ClosingTheWindowEndsTheEventLoopAndStopsTheConverterAtOnce)
{
    const QString big = in.filePath(QStringLiteral("big.pcx"));
    ASSERT_TRUE(PcxFixture::writeFile(big, PcxFixture::encode24(PcxFixture::gradient(3000, 2000))));
    window->FileList->append(big);
    saveInto(out.path());
    window->show();

    // As in the program: the event loop runs, the user starts the run and closes the window.
    QTimer::singleShot(0, [&] { QTest::mouseClick(window->PushButton2, Qt::LeftButton); });
    QTimer::singleShot(100, [&] { window->close(); });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0);

    // By the time the loop has ended the run is over, before the window is even destroyed.
    EXPECT_FALSE(window->Conversion->isRunning());
    EXPECT_FALSE(!QDir(ConverterPayload::folderPath()).isEmpty());
    const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty() || left == QStringList{QStringLiteral("big.png")}) << left.join(' ').toStdString();
    if (!left.isEmpty()) {
        EXPECT_EQ(QImage(out.filePath(left.first())).size(), QSize(3000, 2000));
    }
}

TEST_F(Form1ConversionTest, StopConvertingAndEscEndTheRunAndTheClosingMessageNamesWhatWasNotConverted)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString big = in.filePath(QStringLiteral("big.pcx"));
    // At 4000×3000 this input is still converting when the stop comes 100 ms later.
    ASSERT_TRUE(PcxFixture::writeFile(big, PcxFixture::encode24(PcxFixture::gradient(4000, 3000))));
    addInput(QStringLiteral("small.pcx"), PcxFixture::gradient(4, 4));
    window->FileList->append(big);
    // The list is rebuilt so the big file is row 1 and the small one row 2. The run is stopped
    // during the big file, so the small one is never reached.
    const QString small = window->FileList->text(1);
    window->FileList->clear();
    window->FileList->append(big);
    window->FileList->append(small);
    saveInto(out.path());

    // There are two ways to stop: a second click on PushButton2 and Escape on the window. Each
    // pass starts from an empty output folder and no recorded dialogs.
    const std::function<void()> stops[] = {
        [&] { QTest::mouseClick(window->PushButton2, Qt::LeftButton); },
        [&] { QTest::keyClick(window.get(), Qt::Key_Escape); },
    };
    for (const auto &stop : stops) {
        dialogs.shown.clear();
        QDir(out.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out.path()));
        QSignalSpy finished(window->Conversion, &QtConversionRun::finished);
        QTest::mouseClick(window->PushButton2, Qt::LeftButton);
        // During a run the button's caption flips, Clear List is disabled and adding stays
        // enabled.
        EXPECT_EQ(window->PushButton2->text(), QStringLiteral("Stop Converting"));
        EXPECT_FALSE(window->PushButton6->isEnabled()) << "Clear List does nothing during a run";
        EXPECT_TRUE(window->PushButton1->isEnabled()) << "adding rows still works during a run";
        QTest::qWait(100);
        stop();
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000));

        ASSERT_EQ(dialogs.messages().size(), 1);
        const QString message = messageTexts().first();
        // The closing message begins with "Stopped." and ends with the path of small, the row that
        // was not converted.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Stopped.")) && message.endsWith(small)) << message.toStdString();
        // The big file's converter was ended without leaving a partial PNG (or had finished it whole).
        const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty() || left == QStringList{QStringLiteral("big.png")}) << left.join(' ').toStdString();
        if (!left.isEmpty()) {
            EXPECT_EQ(QImage(out.filePath(left.first())).size(), QSize(4000, 3000));
        }
        EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("small.png"))));
        EXPECT_EQ(window->PushButton2->text(), QStringLiteral("Start Converting"));
        EXPECT_TRUE(window->PushButton6->isEnabled());
        EXPECT_FALSE(window->IsConverting);
        EXPECT_FALSE(window->isBusy());
        // Here the payload folder must be empty, checked directly rather than through negation.
        EXPECT_TRUE(QDir(ConverterPayload::folderPath()).isEmpty());
    }
}

TEST_F(Form1ConversionTest, ClosingMessageKeepsEveryFailedFileInItsDetails)
{
    QStringList broken;
    // Sixty broken files are more than the message text lists, so the remainder is summarised.
    for (int i = 1; i <= 60; ++i) {
        broken.append(in.filePath(QStringLiteral("broken%1.pcx").arg(i)));
        ASSERT_TRUE(PcxFixture::writeFile(broken.last(), QByteArray(300, '\x01')));
        window->FileList->append(broken.last());
    }
    saveInto(out.path());
    ASSERT_TRUE(clickAndWait());
    ASSERT_EQ(dialogs.messages().size(), 1);
    const auto closing = dialogs.messages().first();
    EXPECT_TRUE(closing.text.contains(QStringLiteral("\nand 40 more."))) << closing.text.toStdString();

    const QStringList lines = closing.details.split(QLatin1Char('\n'));
    // The details hold a header plus one line per failure in row order, so 1 + 60 = 61 lines.
    ASSERT_EQ(lines.size(), 61) << closing.details.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("60 of 60 files could not be converted:"));
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(broken[i] + QStringLiteral(": "))) << lines[i + 1].toStdString();

    // The real box shows the short text and holds the whole list in its details area.
    const auto box = makeDetailedMessageBox(window.get(), closing.text, closing.details, closing.caption);
    EXPECT_EQ(box->text(), closing.text);
    EXPECT_EQ(box->detailedText(), closing.details);
    EXPECT_TRUE(
        makeDetailedMessageBox(window.get(), QStringLiteral("Done."), {}, closing.caption)->detailedText().isEmpty());
}

} // namespace
