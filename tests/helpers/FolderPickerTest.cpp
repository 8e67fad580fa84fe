// BrowseForFolder: what the folder dialog gives, as the program uses it.
#include "helpers/FolderPicker.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// Cancelling comes back as an empty string. The dialog is shown once, with the given prompt and
// start folder.
TEST(FolderPickerTest, CancelGivesEmptyText)
{
    ScriptedDialogs dialogs;
    dialogs.pickFolderAnswers.enqueue(QString());
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Please select folder:"), QStringLiteral("/data")), QString());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::PickFolder);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Please select folder:"));
    EXPECT_EQ(dialogs.shown[0].start, QStringLiteral("/data"));
}

TEST(FolderPickerTest, ChosenFolderComesBackWithoutTrailingSeparatorButARootKeepsIts)
{
    // Trailing separators are stripped, repeated ones included. A root made only of separators
    // becomes a single '/'. A trailing backslash is part of the name.
    const std::pair<QString, QString> cases[] = {
        {"/data/out", "/data/out"},
        {"/data/out/", "/data/out"},
        {"/data/out//", "/data/out"},
        {"/", "/"},
        {"//", "/"},
        {"/mnt/ü 写真", "/mnt/ü 写真"},
        {"/odd/name\\", "/odd/name\\"}, // a POSIX name may end in a backslash
    };
    ScriptedDialogs dialogs;
    for (const auto &[given, returned] : cases) {
        dialogs.pickFolderAnswers.enqueue(given);
        EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("t"), QString()), returned) << given.toStdString();
    }
}
