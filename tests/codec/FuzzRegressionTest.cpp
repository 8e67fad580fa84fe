// Every file the fuzzer ever tripped on (fuzz/regressions/) converts or is rejected cleanly, and
// every seed of fuzz/corpus/ that is no fixture converts to a readable PNG.
#include "PcxBuilder.h"
#include "PngReadback.h"
#include "codec/PcxToPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// The files of a folder of the source tree, sorted; names starting with a dot (.keep) left out.
std::vector<std::filesystem::path> filesIn(const std::string &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzFiles, RegressionsConvertOrFailCleanly)
{
    const std::string folder = std::string(FUZZ_DIR) + "/regressions";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    const auto files = filesIn(folder);
    if (files.empty())
        GTEST_SKIP() << "fuzz/regressions/ holds no file yet: nothing to replay";
    for (const auto &file : files) {
        const std::string name = file.filename().string();
        TempFolder dir;
        const ConversionResult r = convertPcxToPng(file.string(), dir.file("out.png"));
        if (r.code == ExitCode::Converted || r.code == ExitCode::Truncated) {
            EXPECT_TRUE(decodePngFile(dir.file("out.png")).ok) << name;
        } else {
            EXPECT_EQ(r.code, ExitCode::NotPcx) << name << ": " << r.message;
            EXPECT_TRUE(dir.entries().empty()) << name;
        }
    }
}

TEST(FuzzFiles, SeedCorpusConverts)
{
    const std::string folder = std::string(FUZZ_DIR) + "/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    const auto files = filesIn(folder);
    ASSERT_FALSE(files.empty()) << folder;
    for (const auto &file : files) {
        const std::string name = file.filename().string();
        TempFolder dir;
        const ConversionResult r = convertPcxToPng(file.string(), dir.file("out.png"));
        EXPECT_EQ(r.code, ExitCode::Converted) << name << ": " << r.message;
        EXPECT_TRUE(decodePngFile(dir.file("out.png")).ok) << name;
    }
}

} // namespace
