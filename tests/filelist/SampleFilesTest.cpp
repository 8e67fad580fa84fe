#include "filelist/SampleFiles.h"

#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "support/TempTree.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("quelbrin");
const QString question = QStringLiteral("Would you like this software to open the folder where these sample files are "
                                        "stored (so that you can view them before working with them)?");

TEST(TextScramble, AddsTheKeyBytesAndRepeatsTheKey)
{
    const QString scrambled = ScrambleText("abc", key);
    ASSERT_EQ(scrambled.size(), 3);
    EXPECT_EQ(scrambled[0].unicode(), 'a' + 'q'); // 97 + 113 = 210
    EXPECT_EQ(scrambled[1].unicode(), 'b' + 'u'); // 98 + 117 = 215
    EXPECT_EQ(scrambled[2].unicode(), 'c' + 'e'); // 99 + 101 = 200
    EXPECT_EQ(UnscrambleText(scrambled, key), "abc");

    // Past the key's eighth character the key starts again.
    const QString long9 = ScrambleText("aaaaaaaaa", key);
    EXPECT_EQ(long9[8], long9[0]);
    // Sums above 255 wrap by 255, so every result stays from 1 to 255.
    const QString high = ScrambleText(QString::fromLatin1("\xff"), key); // UTF-8: C3 BF
    EXPECT_EQ(high[0].unicode(), 0xC3 + 'q' - 255);
    EXPECT_EQ(high[1].unicode(), 0xBF + 'u' - 255);
}

TEST(TextScramble, EveryPathRoundTripsEvenThroughTheStore)
{
    TempSettings settings;
    const QStringList texts = {
        "",
        "/opt/valdremo/Samples/a.pcx|/opt/valdremo/Samples/b.pcx",
        QString::fromUtf8("/home/zoë/Bilder/Straße €/日本語 😀.pcx"),
        QString::fromUtf8("\x01\x7f\u00ff control and edge bytes"),
        QString(300, QChar(0x00e9)),
    };
    for (const QString &text : texts) {
        const QString scrambled = ScrambleText(text, key);
        for (QChar c : scrambled)
            ASSERT_TRUE(c.unicode() >= 1 && c.unicode() <= 255);
        EXPECT_EQ(UnscrambleText(scrambled, key), text);
        WriteSetting("Snapshot", scrambled);
        EXPECT_EQ(ReadSetting("Snapshot", "<absent>"), scrambled) << text.toStdString();
        EXPECT_EQ(UnscrambleText(ReadSetting("Snapshot", {}), key), text);
    }
}

class SampleFiles : public ::testing::Test
{
protected:
    TempSettings settings;
    ScriptedDialogs dialogs;
    TempTree program;
    FileListModel list;

    QStringList rows() const
    {
        QStringList result;
        for (int row = 1; row <= list.count(); ++row)
            result.append(list.text(row));
        return result;
    }
    QStringList sortedRows() const
    {
        QStringList r = rows();
        r.sort();
        return r;
    }
};

TEST_F(SampleFiles, RecordsFullPathsScrambled)
{
    const QString a = program.file("Samples/a.pcx");
    const QString b = program.file("Samples/ü b.pcx");
    program.folder("Samples/folder"); // folders are no samples
    RecordSampleFiles(program.root());
    QStringList recorded = UnscrambleText(ReadSetting("Snapshot", {}), key).split('|');
    recorded.sort();
    EXPECT_EQ(recorded, QStringList({a, b}));
    EXPECT_NE(ReadSetting("Snapshot", {}), recorded.join('|')); // not stored in the clear
}

TEST_F(SampleFiles, EmptyOrMissingSamplesFolderRecordsEmptyText)
{
    RecordSampleFiles(program.root());
    EXPECT_EQ(ReadSetting("Snapshot", "<absent>"), "");
    program.folder("Samples");
    RecordSampleFiles(program.root());
    EXPECT_EQ(ReadSetting("Snapshot", "<absent>"), "");

    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(dialogs.messages().size(), 1); // the question comes all the same
}

TEST_F(SampleFiles, LoadingTwiceAddsOnceAndAsksEachTime)
{
    const QString a = program.file("Samples/a.pcx");
    const QString b = program.file("Samples/b.pcx");
    RecordSampleFiles(program.root());

    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(sortedRows(), QStringList({a, b}));
    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(sortedRows(), QStringList({a, b}));

    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    for (const auto &m : messages) {
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.caption, ApplicationTitle());
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(m.icon, Dialogs::Icon::None);
    }
}

TEST_F(SampleFiles, RemovedRowsComeBackAndOnlyExactTextsCount)
{
    const QString a = program.file("Samples/a.pcx");
    RecordSampleFiles(program.root());
    list.append(a.toUpper()); // differs only in letter case
    list.append("/elsewhere/x.pcx");
    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(rows(), QStringList({a.toUpper(), "/elsewhere/x.pcx", a}));

    list.removeRow(3);
    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(rows().last(), a);
    EXPECT_TRUE(ListHasFile(list, a));
    EXPECT_FALSE(ListHasFile(list, a + "x"));
}

TEST_F(SampleFiles, GoneFilesAndAbsentSettingAddNothing)
{
    LoadSampleFiles(list, nullptr, program.root()); // nothing recorded: reads "False"
    EXPECT_EQ(list.count(), 0);

    const QString a = program.file("Samples/a.pcx");
    const QString b = program.file("Samples/b.pcx");
    RecordSampleFiles(program.root());
    QFile::remove(b);
    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(rows(), QStringList({a}));
}

TEST_F(SampleFiles, YesOpensTheSamplesFolder)
{
    program.file("Samples/a.pcx");
    RecordSampleFiles(program.root());
    dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    LoadSampleFiles(list, nullptr, program.root());
    LoadSampleFiles(list, nullptr, program.root()); // No: nothing opens
    QStringList opened;
    for (const auto &s : dialogs.shown)
        if (s.kind == ScriptedDialogs::Shown::OpenExternally)
            opened.append(s.text);
    EXPECT_EQ(opened, QStringList({QUrl::fromLocalFile(program.root() + "/Samples/").toString()}));
}

} // namespace
