// The target is replaced only by a complete PNG, never by a partial one, and never is the input.
#include "ConvertHelper.h"

#include "codec/AtomicOutputFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<uint8_t> smallPcx()
{
    PcxFields s;
    s.planes = 3;
    s.width = 3;
    s.height = 2;
    return buildPcx(s, std::vector<uint8_t>(s.height * s.scanlineBytes(), 7));
}

const std::vector<uint8_t> OldContent{'o', 'l', 'd'};

TEST(OutputSafety, FailedConversionLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), {'n', 'o', 'p', 'e'});
    writeFile(dir.file("out.png"), OldContent);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    EXPECT_EQ(r.code, ExitCode::NotPcx);
    EXPECT_EQ(readFile(dir.file("out.png")), OldContent);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", "out.png"}));
}

TEST(OutputSafety, SuccessReplacesTheTargetWithOrdinaryPermissions)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), smallPcx());
    writeFile(dir.file("out.png"), OldContent);
    const mode_t mask = ::umask(022);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    ::umask(mask);
    ASSERT_EQ(r.code, ExitCode::Converted) << r.message;
    EXPECT_TRUE(decodePngFile(dir.file("out.png")).ok);
    struct stat st {};
    ::stat(dir.file("out.png").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", "out.png"}));
}

TEST(OutputSafety, RefusesToWriteOverTheInputUnderAnyName)
{
    TempFolder dir;
    const auto input = smallPcx();
    writeFile(dir.file("in.pcx"), input);
    ASSERT_EQ(::symlink("in.pcx", dir.file("link.png").c_str()), 0);
    ASSERT_EQ(::link(dir.file("in.pcx").c_str(), dir.file("hard.png").c_str()), 0);
    ::mkdir(dir.file("sub").c_str(), 0755);
    for (const std::string &out : {dir.file("in.pcx"), dir.file("link.png"), dir.file("hard.png"),
                                  dir.file("sub/../in.pcx")}) {
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), out);
        EXPECT_EQ(r.code, ExitCode::SameFile) << out;
        EXPECT_EQ(r.message, "refused: output " + out + " is the input file itself");
    }
    EXPECT_EQ(readFile(dir.file("in.pcx")), input);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"hard.png", "in.pcx", "link.png", "sub"}));
}

TEST(OutputSafety, UnwritablePlacesAreOutputErrors)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), smallPcx());
    ::mkdir(dir.file("folder.png").c_str(), 0755);
    ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("missing/out.png"));
    EXPECT_EQ(r.code, ExitCode::OutputFailed);
    EXPECT_EQ(r.message, "cannot write " + dir.file("missing/out.png") + ": No such file or directory");

    r = convertPcxToPng(dir.file("in.pcx"), dir.file("folder.png"));
    EXPECT_EQ(r.code, ExitCode::OutputFailed);
    EXPECT_EQ(r.message, "cannot write " + dir.file("folder.png") + ": is a folder");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder.png", "in.pcx"}));
}

TEST(OutputSafety, ReadOnlyFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into every folder";
    TempFolder dir;
    writeFile(dir.file("in.pcx"), smallPcx());
    ::mkdir(dir.file("ro").c_str(), 0555);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("ro/out.png"));
    EXPECT_EQ(r.code, ExitCode::OutputFailed);
}

TEST(AtomicOutputFile, NothingAppearsWithoutCommit)
{
    TempFolder dir;
    {
        AtomicOutputFile out(dir.file("x.png"));
        const uint8_t bytes[3] = {1, 2, 3};
        out.write(bytes, 3);
        EXPECT_EQ(dir.entries().size(), 1u);  // the temporary file, under a hidden name
        EXPECT_EQ(dir.entries()[0].rfind(".x.png.", 0), 0u);
    }
    EXPECT_TRUE(dir.entries().empty());
    {
        AtomicOutputFile out(dir.file("x.png"));
        const uint8_t bytes[3] = {1, 2, 3};
        out.write(bytes, 3);
        out.commit();
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"});
    EXPECT_EQ(readFile(dir.file("x.png")), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace

namespace {

TEST(OutputSafety, LongestFileNameStillGetsATemporaryFile)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), smallPcx());
    const std::string name = std::string(251, 'n') + ".png";  // 255 bytes, the limit
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file(name));
    EXPECT_EQ(r.code, ExitCode::Converted) << r.message;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", name}));
}

}  // namespace
