// The sample files at the Qt window's edge: the scrambled record in the settings store, the
// question after a load and the folder it opens. The rules themselves are tested in the core.
#include "filelist/SampleFiles.h"

#include "core/SampleFiles.h"
#include "core/TextScramble.h"
#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"
#include "support/TempTree.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The exact text a load must show. Each message in AsksOnlyWhenALoadAddedSomething is compared
// with it word for word.
const QString question = QStringLiteral("Would you like this software to open the folder where these sample files are "
                                        "stored (so that you can view them before working with them)?");

// Reverses the scrambling with the same key the record is written with, so tests can compare the
// stored record with plain paths.
QString unscrambled(const QString &stored)
{
    return QString::fromStdString(UnscrambleText(stored.toStdString(), SampleScrambleKey));
}

TEST(TextScramble, EveryPathRoundTripsThroughTheStore)
{
    TempSettings settings;
    // Covers the empty record, two paths joined by '|', multi-byte UTF-8 up to an emoji, control
    // and edge characters, and a 300-character run. Any loss in the settings store or in the UTF-8
    // conversion shows up here.
    const QStringList texts = {
        "",
        "/opt/valdremo/Samples/a.pcx|/opt/valdremo/Samples/b.pcx",
        QString::fromUtf8("/home/zoë/Bilder/Straße €/日本語 😀.pcx"),
        QString::fromUtf8("\x01\x7f\u00ff control and edge bytes"),
        QString(300, QChar(0x00e9)),
    };
    for (const QString &text : texts) {
        const QString scrambled = QString::fromStdString(ScrambleText(text.toStdString(), SampleScrambleKey));
        WriteSetting("Snapshot", scrambled);
        // The stored text must first come back unchanged from the store. A failure then points
        // either at the store or at the scramble.
        EXPECT_EQ(ReadSetting("Snapshot", "<absent>"), scrambled) << text.toStdString();
        EXPECT_EQ(unscrambled(ReadSetting("Snapshot", {})), text);
    }
}

// Each test gets its own settings, scripted dialog answers, temporary program folder and empty
// list model.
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
        // The model's rows are numbered from 1, so the loop runs up to and including count().
        for (int row = 1; row <= list.count(); ++row)
            result.append(list.text(row));
        return result;
    }
};

TEST_F(SampleFiles, RecordsFullPathsScrambled)
{
    const QString a = program.file("Samples/a.pcx");
    const QString b = program.file("Samples/ü b.pcx");
    program.folder("Samples/folder"); // folders are no samples
    // The record holds the full paths of a and b joined by '|'. The subfolder adds nothing.
    RecordSampleFiles(program.root());
    EXPECT_EQ(unscrambled(ReadSetting("Snapshot", {})), a + "|" + b);
    EXPECT_NE(ReadSetting("Snapshot", {}), a + "|" + b); // not stored in the clear
}

TEST_F(SampleFiles, EmptySamplesFolderRecordsEmptyTextAndLoadingAsksNothing)
{
    program.folder("Samples");
    RecordSampleFiles(program.root());
    // An empty Samples folder records an empty string, not the absent default.
    EXPECT_EQ(ReadSetting("Snapshot", "<absent>"), "");

    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(dialogs.shown.isEmpty()); // nothing added: no question
}

TEST_F(SampleFiles, AsksOnlyWhenALoadAddedSomething)
{
    const QString a = program.file("Samples/a.pcx");
    const QString b = program.file("Samples/b.pcx");
    RecordSampleFiles(program.root());

    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(rows(), QStringList({a, b}));
    LoadSampleFiles(list, nullptr, program.root()); // adds nothing
    EXPECT_EQ(rows(), QStringList({a, b}));
    // Removes row 1, which is a. The next load appends a at the end, so the order becomes b, a.
    list.removeRow(1);
    LoadSampleFiles(list, nullptr, program.root()); // a comes back
    EXPECT_EQ(rows(), QStringList({b, a}));

    const auto messages = dialogs.messages();
    // There are two questions: one from the first load and one from the load that brought a back.
    // The load that added nothing asked nothing.
    ASSERT_EQ(messages.size(), 2);
    for (const auto &m : messages) {
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.caption, ApplicationTitle());
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(m.icon, Dialogs::Icon::None);
    }
}

TEST_F(SampleFiles, ARecordFromAGoneCopyIsMadeAgainFromTheSamplesHere)
{
    auto buildFolder = std::make_unique<TempTree>();
    buildFolder->file("Samples/a.pcx");
    // The record names paths in a copy that is deleted next. None of them exist when loading here,
    // so the samples in this program folder are listed and recorded anew.
    RecordSampleFiles(buildFolder->root()); // the first start, in another copy
    buildFolder.reset();                    // that copy is gone

    const QString a = program.file("Samples/a.pcx");
    const QString c = program.file("Samples/c.pcx");
    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(rows(), QStringList({a, c}));
    EXPECT_EQ(unscrambled(ReadSetting("Snapshot", {})), a + "|" + c); // recorded again
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(SampleFiles, NothingRecordedFallsBackToTheSamplesHere)
{
    LoadSampleFiles(list, nullptr, program.root()); // no setting (reads "False", no file) and no samples
    EXPECT_EQ(list.count(), 0);
    // After a load that found nothing, the record is an empty string rather than absent.
    EXPECT_EQ(ReadSetting("Snapshot", "<absent>"), "");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    const QString a = program.file("Samples/a.pcx"); // samples arrive; the record is still empty
    LoadSampleFiles(list, nullptr, program.root());
    EXPECT_EQ(rows(), QStringList({a}));
    EXPECT_EQ(unscrambled(ReadSetting("Snapshot", {})), a);
}

TEST_F(SampleFiles, YesOpensTheSamplesFolder)
{
    program.file("Samples/a.pcx");
    RecordSampleFiles(program.root());
    // One Yes is queued, for the question of the first load only.
    dialogs.messageAnswers.enqueue(Dialogs::Answer::Yes);
    LoadSampleFiles(list, nullptr, program.root());
    list.clear();
    LoadSampleFiles(list, nullptr, program.root()); // No: nothing opens
    QStringList opened;
    for (const auto &s : dialogs.shown)
        if (s.kind == ScriptedDialogs::Shown::OpenExternally)
            opened.append(s.text);
    // Exactly one folder was opened: the Samples folder, as a file URL with a trailing slash.
    EXPECT_EQ(opened, QStringList({QUrl::fromLocalFile(program.root() + "/Samples/").toString()}));
}

} // namespace
