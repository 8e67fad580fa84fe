// Every file the fuzzer ever tripped on (fuzz/regressions/) and every seed (fuzz/corpus/) converts
// or is rejected cleanly: a documented code, and a readable PNG whenever one is written.
#include "PcxBuilder.h"
#include "PngReadback.h"
#include "codec/PcxToPng.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void replayFolder(const std::string &folder)
{
    if (!std::filesystem::exists(folder))
        return;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
            continue;
        TempFolder dir;
        const ConversionResult r = convertPcxToPng(entry.path().string(), dir.file("out.png"));
        const std::string name = entry.path().filename().string();
        if (r.code == ExitCode::Converted || r.code == ExitCode::Truncated) {
            EXPECT_TRUE(decodePngFile(dir.file("out.png")).ok) << name;
        } else {
            EXPECT_EQ(r.code, ExitCode::NotPcx) << name << ": " << r.message;
            EXPECT_TRUE(dir.entries().empty()) << name;
        }
    }
}

TEST(FuzzFiles, RegressionsConvertOrFailCleanly)
{
    replayFolder(std::string(FUZZ_DIR) + "/regressions");
}

TEST(FuzzFiles, SeedCorpusConverts)
{
    replayFolder(std::string(FUZZ_DIR) + "/corpus");
}

} // namespace
