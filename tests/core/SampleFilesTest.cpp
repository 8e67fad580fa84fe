// The sample files: what is recorded, what a load adds, and a record made by another copy of the
// program that is gone.
#include "core/SampleFiles.h"

#include "TempFolder.h"
#include "core/FileList.h"
#include "core/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

std::string sep()
{
    return std::string(1, separatorOf(nativePathStyle()));
}

TEST(SampleFiles, RecordsFullPathsInNaturalOrderWithoutFolders)
{
    TempFolder program;
    const std::string a10 = program.file("Samples/a10.pcx");
    const std::string a9 = program.file("Samples/A9.pcx");
    const std::string b = program.file("Samples/ü b.pcx");
    program.folder("Samples/folder"); // folders are no samples
    EXPECT_EQ(SamplesFolder(program.root()), program.root() + sep() + "Samples" + sep());
    EXPECT_EQ(SampleRecord(program.root()), a9 + "|" + a10 + "|" + b);

    TempFolder none; // a missing or empty Samples folder records empty text
    EXPECT_EQ(SampleRecord(none.root()), "");
    none.folder("Samples");
    EXPECT_EQ(SampleRecord(none.root()), "");
}

TEST(SampleFiles, AddsOnceAndOnlyExactTextsCount)
{
    TempFolder program;
    const std::string a = program.file("Samples/a.pcx");
    const std::string b = program.file("Samples/b.pcx");
    const std::string record = SampleRecord(program.root());
    std::string upperA = a;
    for (char &c : upperA)
        c = char(std::toupper(static_cast<unsigned char>(c)));

    FileList list;
    list.append(upperA); // differs only in letter case: does not count as listed
    SampleLoad load = AddSampleFiles(list, record, program.root());
    EXPECT_EQ(load.added, 2);
    EXPECT_FALSE(load.rerecorded);
    EXPECT_EQ(list.rows(), Rows({upperA, a, b}));

    load = AddSampleFiles(list, record, program.root()); // the second press adds nothing
    EXPECT_EQ(load.added, 0);
    EXPECT_EQ(list.count(), 3);

    list.remove(2); // a removed row comes back
    EXPECT_EQ(AddSampleFiles(list, record, program.root()).added, 1);
    EXPECT_EQ(list.rows(), Rows({upperA, b, a}));
}

TEST(SampleFiles, ARecordFromAnotherCopyThatIsGoneFallsBackToTheSamplesHere)
{
    TempFolder program;
    const std::string a = program.file("Samples/a.pcx");
    const std::string b = program.file("Samples/b.pcx");
    std::string gone;
    {
        TempFolder buildFolder; // the copy that made the record, removed since
        buildFolder.file("Samples/a.pcx");
        gone = SampleRecord(buildFolder.root());
    }
    FileList list;
    const SampleLoad load = AddSampleFiles(list, gone, program.root());
    EXPECT_EQ(load.added, 2);
    EXPECT_TRUE(load.rerecorded);
    EXPECT_EQ(load.record, a + "|" + b);
    EXPECT_EQ(list.rows(), Rows({a, b}));

    // One recorded sample deleted since: recorded again from what is there now.
    std::filesystem::remove(program.path("Samples/b.pcx"));
    FileList second;
    const SampleLoad again = AddSampleFiles(second, a + "|" + b, program.root());
    EXPECT_TRUE(again.rerecorded);
    EXPECT_EQ(again.record, a);
    EXPECT_EQ(second.rows(), Rows({a}));

    // No samples anywhere: nothing added, an empty record to store.
    TempFolder empty;
    FileList third;
    const SampleLoad nothing = AddSampleFiles(third, gone, empty.root());
    EXPECT_EQ(nothing.added, 0);
    EXPECT_TRUE(nothing.rerecorded);
    EXPECT_EQ(nothing.record, "");
}

} // namespace
