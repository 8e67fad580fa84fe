// The files and sub-folders of a folder come in the order a file manager shows them, whatever
// order the file system keeps them in; the same test runs on Linux and under Wine.
#include "TempFolder.h"
#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FolderFiles.h"
#include "core/FolderScan.h"
#include "core/PathHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string entry(const std::string &folder)
{
    return folder + separatorOf(nativePathStyle());
}

TEST(FolderOrder, FilesOfAFolderComeInNaturalOrder)
{
    TempFolder temp;
    // Made in an order that is neither the natural nor the byte order.
    for (const char *name : {"scan10.pcx", "Scan2.pcx", "scan1.pcx", "scan001b.pcx", "b.pcx", "A.pcx", "scan20.pcx"})
        temp.file(name);
    std::vector<std::string> rows;
    EventLoopYield yield;
    AddFilesOfFolders({entry(temp.root())}, "*.*", yield, [&](const std::vector<std::string> &batch) {
        rows.insert(rows.end(), batch.begin(), batch.end());
    });
    std::vector<std::string> expected;
    for (const char *name : {"A.pcx", "b.pcx", "scan1.pcx", "scan001b.pcx", "Scan2.pcx", "scan10.pcx", "scan20.pcx"})
        expected.push_back(entry(temp.root()) + name);
    EXPECT_EQ(rows, expected);
}

TEST(FolderOrder, SubFoldersOfOneParentComeInNaturalOrder)
{
    TempFolder temp;
    for (const char *name : {"201", "294", "049", "042", "7", "Photos 10", "photos 9"})
        temp.folder(name);
    std::vector<std::string> folders{entry(temp.root())};
    GetSubDirectories2016(folders, false, [](const std::string &, const std::string &description, int label) {
        ADD_FAILURE() << description << " at " << label;
    });
    std::vector<std::string> expected{entry(temp.root())};
    for (const char *name : {"7", "042", "049", "201", "294", "photos 9", "Photos 10"})
        expected.push_back(entry(temp.root() + separatorOf(nativePathStyle()) + name));
    EXPECT_EQ(folders, expected);
}

} // namespace
