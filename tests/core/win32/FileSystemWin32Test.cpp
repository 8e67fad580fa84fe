// The Windows side of the core's file-system services, on the system's own attributes and names.
// Built for Windows only; the Linux side has its own tests in tests/platform/.

#include "core/EventLoopYield.h"
#include "core/Failure.h"
#include "core/FileProbes.h"
#include "core/FolderFiles.h"
#include "core/FolderListing.h"
#include "core/FolderScan.h"
#include "core/PathHelpers.h"
#include "core/RunSummary.h"
#include "platform/win32/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// A fresh folder under %TEMP%, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        // GetTempPathW's result already ends in a backslash, so the name is appended directly. For
        // example, process 4120 making its second tree gets ...\Temp\valdremo-core-test-4120-2.
        root_ = Utf8FromWide(temp) + "valdremo-core-test-" + std::to_string(GetCurrentProcessId()) + "-"
            + std::to_string(++count_);
        CreateDirectoryW(WideFromUtf8(root_).c_str(), nullptr);
    }
    ~TempFolder() { remove(root_); }

    const std::string &root() const { return root_; }
    // at() only builds a path. folder() and file() also create the item on disk.
    std::string at(const std::string &name) const { return root_ + "\\" + name; }
    std::string folder(const std::string &name) const
    {
        // CreateDirectoryW makes a single level, so a nested name such as "plain\\deeper" works
        // only after its parent has been made, as the tests do.
        CreateDirectoryW(WideFromUtf8(at(name)).c_str(), nullptr);
        return at(name);
    }
    std::string file(const std::string &name) const
    {
        // CREATE_ALWAYS makes an empty file, replacing any file of that name. The handle is closed
        // at once because only the file's presence is needed.
        const HANDLE handle = CreateFileW(WideFromUtf8(at(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(handle);
        return at(name);
    }

private:
    // Removal is depth-first: children go before their folder, because RemoveDirectoryW only
    // removes an empty folder.
    static void remove(const std::string &path)
    {
        const std::wstring wide = WideFromUtf8(path);
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        WIN32_FIND_DATAW data{};
        const HANDLE find = FindFirstFileW((wide + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                // Skipping "." and ".." keeps the recursion from entering the same folder again or
                // climbing into its parent.
                if (name == L"." || name == L"..")
                    continue;
                const std::wstring child = wide + L"\\" + name;
                // Attributes are reset to normal before deleting, because DeleteFileW refuses a
                // read-only file such as kept.pcx in the scan test.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    remove(Utf8FromWide(child));
                else
                    DeleteFileW(child.c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(wide.c_str());
    }

    static inline int count_ = 0;
    std::string root_;
};

// Listings come back in the system's order, so sorting makes the comparisons independent of order.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileSystemWin32, PathsOfThisSystemAreWindowsPaths)
{
    EXPECT_EQ(nativePathStyle(), PathStyle::Windows);
    EXPECT_EQ(GetFileName(R"(C:\in\photo.pcx)"), "photo.pcx");
    EXPECT_TRUE(IsRootFolder("C:\\"));
}

TEST(FileSystemWin32, AttributesAreTheSystemsOwn)
{
    TempFolder tree;
    const std::string folder = tree.folder("plain");
    const std::string system = tree.folder("system");
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(system).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    const std::string file = tree.file("a.pcx");
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(file).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    // 16 is FILE_ATTRIBUTE_DIRECTORY alone, and a trailing separator must give the same answer.
    EXPECT_EQ(FileAttributesOf(folder), 16);
    EXPECT_EQ(FileAttributesOf(folder + "\\"), 16);
    // 22 = directory 16 + system 4 + hidden 2.
    EXPECT_EQ(FileAttributesOf(system), 22); // the hidden system folder a scan does not enter
    // 34 = archive 32 + hidden 2, with no directory bit.
    EXPECT_EQ(FileAttributesOf(file), 34);   // the hidden archive file a folder's listing leaves out
    EXPECT_TRUE(NameMayBeHidden("a.pcx"));   // any name: hidden is an attribute here
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_FALSE(IsFolder(file));
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(folder));
    EXPECT_FALSE(FileExists(tree.at("missing.pcx")));
    try {
        // The folder "missing" on the way does not exist, so the Failure thrown must carry
        // PathNotFound.
        FileAttributesOf(tree.at("missing\\a.pcx"));
        ADD_FAILURE() << "no failure for a missing path";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.code(), ErrorNumber::PathNotFound);
    }
}

TEST(FileSystemWin32, ListsFilesByWildcardWithNamesInAnyScript)
{
    TempFolder tree;
    tree.file("a.pcx");
    tree.file("B.PCX");
    tree.file("Ünïcödé 日本.pcx");
    tree.file("readme.txt");
    tree.folder("folder.pcx");

    // B.PCX matches despite its case. folder.pcx is left out because it is a folder. The non-ASCII
    // name comes back as the same UTF-8 text it was created with.
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.pcx")), sorted({"a.pcx", "B.PCX", "Ünïcödé 日本.pcx"}));
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root() + "\\", "*.*")),
              sorted({"a.pcx", "B.PCX", "Ünïcödé 日本.pcx", "readme.txt"}));
    // A missing folder gives an empty list here, whereas ListFolder on a missing folder throws.
    EXPECT_TRUE(GetFilesInFolder(tree.at("missing"), "*.*").empty());
}

TEST(FileSystemWin32, ListsFoldersWithTheirIdentity)
{
    TempFolder tree;
    const std::string sub = tree.folder("sub");
    tree.file("a.pcx");

    // FoldersOnly drops a.pcx. The default listing below keeps both entries, hence 2.
    const std::vector<FolderEntry> folders = ListFolder(tree.root(), ListedEntries::FoldersOnly);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].name, "sub");
    EXPECT_TRUE(folders[0].isFolder);
    // One folder must have the same identity whether it is asked for directly, with a trailing
    // separator, or through its parent's listing.
    FolderIdentity direct, withSeparator;
    ASSERT_TRUE(FolderIdentityOf(sub, direct));
    ASSERT_TRUE(FolderIdentityOf(sub + "\\", withSeparator));
    EXPECT_EQ(direct, folders[0].identity);
    EXPECT_EQ(direct, withSeparator);
    EXPECT_EQ(ListFolder(tree.root()).size(), 2u);
    EXPECT_THROW(ListFolder(tree.at("missing")), Failure);
}

TEST(FileSystemWin32, OneFileUnderTwoSpellingsIsOneOutput)
{
    // NTFS ignores letter case, and "." and ".." steps lead to the same file.
    EXPECT_EQ(ComparablePath(R"(C:\Out\Photo.PNG)"), ComparablePath(R"(c:\out\sub\..\.\photo.png)"));
    EXPECT_NE(ComparablePath(R"(C:\Out\photo.png)"), ComparablePath(R"(C:\Out\photo2.png)"));

    RunSummary summary;
    ProcessOutcome converted;
    // Both records end at the same file once case is folded. Only one overwrite is counted, and it
    // holds the second record's output path as written.
    summary.record(R"(C:\a\photo.pcx)", R"(C:\Out\photo.png)", converted);
    summary.record(R"(C:\b\PHOTO.pcx)", R"(c:\out\PHOTO.png)", converted);
    ASSERT_EQ(summary.overwritten().size(), 1u);
    EXPECT_EQ(summary.overwritten()[0].path, R"(c:\out\PHOTO.png)");
}

// Has the reporter's signature, so any failure the scan reports fails the test.
void failOnReport(const std::string &procedureTag, const std::string &description, int lineLabel)
{
    ADD_FAILURE() << "reported: " << description << " in " << procedureTag << " at line " << lineLabel;
}

TEST(FolderScanWin32, HiddenSystemFoldersAreNotEnteredHiddenFoldersAre)
{
    TempFolder tree;
    tree.folder("plain");
    tree.folder("plain\\deeper");
    const std::string hidden = tree.folder("hidden");
    const std::string system = tree.folder("system");
    tree.folder("system\\inside");
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(system).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_EQ(FileAttributesOf(system), 22);
    ASSERT_EQ(FileAttributesOf(hidden), 18);

    // The scan starts from the root with a trailing backslash and appends the folders it finds,
    // each also ending in a backslash.
    std::vector<std::string> folders{tree.root() + "\\"};
    GetSubDirectories2016(folders, true, failOnReport);
    // hidden (18 = 16 + 2) is entered. system (22) is not, so system\inside never appears.
    EXPECT_EQ(sorted(folders),
              sorted({tree.root() + "\\", tree.at("hidden\\"), tree.at("plain\\"), tree.at("plain\\deeper\\")}));
}

TEST(FolderScanWin32, FilesOfFoldersLeaveOutHiddenArchiveAndTildeNames)
{
    TempFolder tree;
    tree.file("a.pcx");
    tree.file("~draft.pcx");
    const std::string hidden = tree.file("hidden.pcx");
    const std::string readOnlyHidden = tree.file("kept.pcx");
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // Hidden, archive and read-only is 35, not 34: it stays.
    ASSERT_TRUE(SetFileAttributesW(WideFromUtf8(readOnlyHidden).c_str(),
                                   FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY));

    std::vector<std::string> rows;
    EventLoopYield yield;
    // Rows may arrive in several batches, so each batch is appended to one list.
    AddFilesOfFolders({tree.root() + "\\"}, "*.pcx", yield, [&](const std::vector<std::string> &batch) {
        rows.insert(rows.end(), batch.begin(), batch.end());
    });
    // hidden.pcx (34) and ~draft.pcx are left out. kept.pcx (35) stays.
    EXPECT_EQ(sorted(rows), sorted({tree.at("a.pcx"), tree.at("kept.pcx")}));
}

} // namespace
