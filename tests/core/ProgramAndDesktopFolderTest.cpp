// The folders start-up asks the system for: the program's own folder and the Desktop folder.
#include "core/DesktopFolder.h"
#include "core/FileProbes.h"
#include "core/PathHelpers.h"
#include "core/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Folders;

namespace {
// Returns the native path separator as a one-character string, so the expected paths below come
// out right on both Windows and Linux.
std::string sep()
{
    return std::string(1, separatorOf(nativePathStyle()));
}
} // namespace

// Checks the folder of the executable actually running: it is a folder that exists and carries no
// trailing separator, and `BesideProgram` joined to it finds the test binary, which is named
// either "test_core" or "test_core.exe".
TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram)
{
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(IsFolder(folder)) << folder;
    EXPECT_FALSE(EndsWithSeparator(folder)) << folder;
    EXPECT_TRUE(FileExists(BesideProgram("test_core")) || FileExists(BesideProgram("test_core.exe"))) << folder;
}

TEST(ProgramFolderTest, AnOverrideStandsInUntilCleared)
{
    const std::string executableFolder = ProgramFolder();
    const std::string root = nativePathStyle() == PathStyle::Windows ? "C:\\" : "/";

    // The override is given with a trailing separator, yet `ProgramFolder` returns it without one,
    // and `BesideProgram` puts back exactly one separator between the folder and each file name.
    SetProgramFolderOverride(root + "opt" + sep() + "valdremo" + sep());
    EXPECT_EQ(ProgramFolder(), root + "opt" + sep() + "valdremo");
    EXPECT_EQ(BesideProgram(HandPointerFile), root + "opt" + sep() + "valdremo" + sep() + "HAND-M.CUR");
    EXPECT_EQ(BesideProgram(SkinFile), root + "opt" + sep() + "valdremo" + sep() + "x" + sep() + "o.cjs");

    // A root such as "/" or "C:\" keeps its separator, so the file beside it is "/drag.ico" rather
    // than "//drag.ico".
    SetProgramFolderOverride(root);
    EXPECT_EQ(ProgramFolder(), root) << "a root keeps its separator";
    EXPECT_EQ(BesideProgram(DragIconFile), root + "drag.ico");

    // An empty override clears the one set before, and the executable's folder, saved at the
    // start, comes back.
    SetProgramFolderOverride("");
    EXPECT_EQ(ProgramFolder(), executableFolder);
}

TEST(DesktopFolderTest, DesktopWithOneSeparatorElseHomeElseNothing)
{
    // The scratch home takes one of 100000 suffixes, derived from a hash of the program folder,
    // and gets a real Desktop folder inside it.
    const std::filesystem::path base = std::filesystem::temp_directory_path()
        / ("valdremo-desktop-test-" + std::to_string(std::hash<std::string>{}(ProgramFolder()) % 100000));
    std::filesystem::create_directories(base / "Desktop");
    const std::string home = base.string();
    const std::string desktop = home + sep() + "Desktop";
    const std::string gone = home + sep() + "gone";

    // Cases in order: an existing Desktop gains one separator; a doubled one shrinks to one; a
    // missing Desktop falls back to home; a home that already ends in a separator gets no second
    // one; a missing home means an empty result.
    EXPECT_EQ(DesktopFolderFrom(desktop, home), desktop + sep());
    EXPECT_EQ(DesktopFolderFrom(desktop + sep() + sep(), home), desktop + sep());
    EXPECT_EQ(DesktopFolderFrom(gone, home), home + sep());
    EXPECT_EQ(DesktopFolderFrom("", home + sep()), home + sep());
    EXPECT_EQ(DesktopFolderFrom(gone, gone), "");
    EXPECT_EQ(DesktopFolderFrom("", ""), "");
    std::filesystem::remove_all(base);
}

TEST(DesktopFolderTest, TheUsersDesktopIsAnExistingFolderWithOneSeparator)
{
    const std::string desktop = GetDesktopFolder();
    ASSERT_FALSE(desktop.empty()) << "neither a Desktop nor a home folder";
    EXPECT_TRUE(IsFolder(desktop)) << desktop;
    EXPECT_TRUE(EndsWithSeparator(desktop)) << desktop;
    // `IsRootFolder` is tested first: for a one-character root such as "/", the index size - 2
    // would fall outside the string.
    EXPECT_TRUE(IsRootFolder(desktop) || !IsSeparator(desktop[desktop.size() - 2])) << "one separator: " << desktop;
}
