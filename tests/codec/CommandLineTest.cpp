// The command line: argument parsing, output naming, and the real pcx2png binary end to end.
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"

#include "codec/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseCommandLine, AcceptedForms)
{
    CommandLine cl = parseCommandLine({"-out", "png", "-o", "C:\\in\\photo.png", "C:\\in\\photo.pcx"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_EQ(cl.output, "C:\\in\\photo.png");
    EXPECT_EQ(cl.inputs, std::vector<std::string>{"C:\\in\\photo.pcx"});

    cl = parseCommandLine({"a.pcx", "b.pcx", "--", "-odd.pcx"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_FALSE(cl.output);
    EXPECT_EQ(cl.inputs, (std::vector<std::string>{"a.pcx", "b.pcx", "-odd.pcx"}));

    EXPECT_EQ(parseCommandLine({"x.pcx", "--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).action, CommandLine::Action::Version);
    EXPECT_TRUE(parseCommandLine({"-out", "PNG", "x.pcx"}).error.empty());

    for (const auto& [text, n] : std::vector<std::pair<std::string, uint32_t>>{{"1", 1}, {"256", 256}, {"0256", 256}, {"4096", 4096}}) {
        cl = parseCommandLine({"--size", text, "-o", "t.png", "x.pcx"});
        EXPECT_TRUE(cl.error.empty()) << text << ": " << cl.error;
        EXPECT_EQ(cl.fitWithin, n) << text;
    }
    EXPECT_EQ(parseCommandLine({"x.pcx"}).fitWithin, 0u);
}

TEST(ParseCommandLine, UsageErrors)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "no input file"},
        {{"-out", "png", "-o", "x.png"}, "no input file"},
        {{"-out", "bmp", "x.pcx"}, "unsupported output format 'bmp' (only png)"},
        {{"-out"}, "option -out needs a format"},
        {{"x.pcx", "-o"}, "option -o needs a file name"},
        {{"-o", "a.png", "-o", "b.png", "x.pcx"}, "option -o given twice"},
        {{"-o", "a.png", "x.pcx", "y.pcx"}, "-o names one output file, but 2 input files were given"},
        {{"-o", "", "x.pcx"}, "empty output file name"},
        {{"-q", "x.pcx"}, "unknown option '-q'"},
        {{"x.pcx", "--size"}, "option --size needs a size in pixels"},
        {{"--size", "0", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '0'"},
        {{"--size", "4097", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '4097'"},
        {{"--size", "99999999999", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '99999999999'"},
        {{"--size", "-5", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '-5'"},
        {{"--size", "+5", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '+5'"},
        {{"--size", "12px", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '12px'"},
        {{"--size", "", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not ''"},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(parseCommandLine(args).error, error) << (args.empty() ? "(none)" : args[0]);
}

TEST(DefaultOutputPath, ReplacesTheExtensionOfTheLastComponent)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"photo.pcx", "photo.png"},       {"/in/photo.PCX", "/in/photo.png"}, {"dir.v2/photo", "dir.v2/photo.png"},
        {"a.b.pcx", "a.b.png"},           {".hidden", ".hidden.png"},         {"/in/.x/.pcx", "/in/.x/.pcx.png"},
        {"photo.png", "photo.png"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(defaultOutputPath(in), out) << in;
}

std::vector<uint8_t> tinyPcx()
{
    PcxFields s;
    s.planes = 3;
    s.width = 2;
    s.height = 2;
    return buildPcx(s, std::vector<uint8_t>(12, 0x33));
}

TEST(Pcx2pngCommand, TheProgramsFormConvertsQuietly)
{
    TempFolder dir;
    writeFile(dir.file("in put.pcx"), tinyPcx());
    const ProcessRun r = runPcx2png({"-out", "png", "-o", dir.file("out put.png"), dir.file("in put.pcx")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(decodePngFile(dir.file("out put.png")).ok);
}

TEST(Pcx2pngCommand, SizeWritesAThumbnailThatFits)
{
    TempFolder dir;
    const std::string in = std::string(CODEC_FIXTURE_DIR) + "/truecolour-24bit.pcx";  // 37 x 23
    ProcessRun r = runPcx2png({"--size", "16", "-o", dir.file("thumb.png"), in});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const DecodedPng png = decodePngFile(dir.file("thumb.png"));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, 16u);
    EXPECT_EQ(png.height, 10u);

    r = runPcx2png({"--size", "16", "-o", "-", in});  // the same thumbnail on standard output
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::vector<uint8_t>(r.out.begin(), r.out.end()), readFile(dir.file("thumb.png")));

    r = runPcx2png({"--size", "0", "-o", dir.file("zero.png"), in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"thumb.png"});
}

TEST(Pcx2pngCommand, SeveralInputsEachGetAPngBesideThemAndTheWorstCodeWins)
{
    TempFolder dir;
    writeFile(dir.file("a.pcx"), tinyPcx());
    writeFile(dir.file("b.pcx"), {'x'});
    std::vector<uint8_t> truncated = tinyPcx();
    truncated.resize(131);  // the first row, then a run marker without its value
    writeFile(dir.file("c.pcx"), truncated);
    const ProcessRun r = runPcx2png({dir.file("a.pcx"), dir.file("b.pcx"), dir.file("c.pcx")});
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_EQ(r.err, "pcx2png: " + dir.file("b.pcx") + ": not a PCX file\n" + "pcx2png: " + dir.file("c.pcx") +
                         ": truncated pixel data: rows 2 to 2 are incomplete, filled with black\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.pcx", "a.png", "b.pcx", "c.pcx", "c.png"}));
}

TEST(Pcx2pngCommand, EveryFailureIsOneLineWithItsCode)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string line;
    };
    const std::vector<Case> cases{
        {{}, 1, "pcx2png: no input file (see pcx2png --help)\n"},
        {{"-out", "jpg", dir.file("in.pcx")}, 1, "pcx2png: unsupported output format 'jpg' (only png) (see pcx2png --help)\n"},
        {{dir.file("nope.pcx")}, 2, "pcx2png: " + dir.file("nope.pcx") + ": cannot open: No such file or directory\n"},
        {{"-o", dir.file("in.pcx"), dir.file("in.pcx")}, 5,
         "pcx2png: " + dir.file("in.pcx") + ": refused: output " + dir.file("in.pcx") + " is the input file itself\n"},
        {{"-o", dir.file("no/x.png"), dir.file("in.pcx")}, 4,
         "pcx2png: " + dir.file("in.pcx") + ": cannot write " + dir.file("no/x.png") + ": No such file or directory\n"},
    };
    for (const Case& k : cases) {
        const ProcessRun r = runPcx2png(k.args);
        EXPECT_EQ(r.exitCode, k.code) << k.line;
        EXPECT_EQ(r.err, k.line);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Pcx2pngCommand, HelpDocumentsTheExitCodesAndVersionPrints)
{
    ProcessRun r = runPcx2png({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* line : {"  0  converted", "  1  usage error", "  2  input cannot be read", "  3  not a PCX file",
                             "  4  output cannot be written", "  5  refused", "  6  truncated pixel data"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    r = runPcx2png({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("pcx2png ", 0), 0u);
}

}  // namespace
