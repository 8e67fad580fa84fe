// The command line: argument parsing and output naming.
#include "codec/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each call gets its own argument list; options may come before or after the inputs.
TEST(ParseCommandLine, AcceptedForms)
{
    // Backslash paths come through unchanged, both as the output and as the input.
    CommandLine cl = parseCommandLine({"-out", "png", "-o", "C:\\in\\photo.png", "C:\\in\\photo.pcx"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_EQ(cl.output, "C:\\in\\photo.png");
    EXPECT_EQ(cl.inputs, std::vector<std::string>{"C:\\in\\photo.pcx"});

    // Everything after "--" is an input, even a name that starts with a dash; with no -o, output
    // stays empty.
    cl = parseCommandLine({"a.pcx", "b.pcx", "--", "-odd.pcx"});
    EXPECT_TRUE(cl.error.empty());
    EXPECT_FALSE(cl.output);
    EXPECT_EQ(cl.inputs, (std::vector<std::string>{"a.pcx", "b.pcx", "-odd.pcx"}));

    // --help is still honoured when it comes after an input file.
    EXPECT_EQ(parseCommandLine({"x.pcx", "--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parseCommandLine({"--version"}).action, CommandLine::Action::Version);
    // The format name matches whatever its case, so "PNG" passes like "png".
    EXPECT_TRUE(parseCommandLine({"-out", "PNG", "x.pcx"}).error.empty());

    // Leading zeros are accepted: "0256" parses to 256, and 4096 is the largest size taken.
    for (const auto &[text, n] :
         std::vector<std::pair<std::string, uint32_t>>{{"1", 1}, {"256", 256}, {"0256", 256}, {"4096", 4096}}) {
        cl = parseCommandLine({"--size", text, "-o", "t.png", "x.pcx"});
        EXPECT_TRUE(cl.error.empty()) << text << ": " << cl.error;
        EXPECT_EQ(cl.fitWithin, n) << text;
    }
    // With no --size, fitWithin is 0, a value the option itself refuses, as the error cases below
    // show.
    EXPECT_EQ(parseCommandLine({"x.pcx"}).fitWithin, 0u);
}

// 0 stands for no -j at all; the count may be a separate word, joined as "-j4", or given as --jobs
// after the input.
TEST(ParseCommandLine, JobCountForms)
{
    const std::vector<std::pair<std::vector<std::string>, unsigned>> cases{
        {{"a.pcx"}, 0},
        {{"-j", "3", "a.pcx"}, 3},
        {{"-j4", "a.pcx"}, 4},
        {{"a.pcx", "--jobs", "2"}, 2},
        {{"-j", "256", "-o", "a.png", "a.pcx"}, 256},
    };
    for (const auto &[args, jobs] : cases) {
        const CommandLine cl = parseCommandLine(args);
        EXPECT_TRUE(cl.error.empty()) << args[0] << ": " << cl.error;
        EXPECT_EQ(cl.jobs, jobs) << args[0];
        // The number after -j or --jobs is never counted as an input.
        EXPECT_EQ(cl.inputs.size(), 1u) << args[0];
    }
}

TEST(ParseCommandLine, UsageErrors)
{
    // Each case pairs arguments with the exact error text; signs, suffixes, empty text and
    // "99999999999", too large for 32 bits, are all refused with the text quoted back.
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
        {{"x.pcx", "-j"}, "option -j needs a number"},
        {{"-j", "0", "x.pcx"}, "option -j needs a number from 1 to 256, not '0'"},
        {{"-j257", "x.pcx"}, "option -j needs a number from 1 to 256, not '257'"},
        {{"-j", "-2", "x.pcx"}, "option -j needs a number from 1 to 256, not '-2'"},
        {{"-jx", "x.pcx"}, "option -j needs a number from 1 to 256, not 'x'"},
        {{"x.pcx", "--size"}, "option --size needs a size in pixels"},
        {{"--size", "0", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '0'"},
        {{"--size", "4097", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '4097'"},
        {{"--size", "99999999999", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '99999999999'"},
        {{"--size", "-5", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '-5'"},
        {{"--size", "+5", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '+5'"},
        {{"--size", "12px", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not '12px'"},
        {{"--size", "", "x.pcx"}, "option --size needs a whole number from 1 to 4096, not ''"},
    };
    // The first argument labels a failing case, or "(none)" when the list is empty.
    for (const auto &[args, error] : cases)
        EXPECT_EQ(parseCommandLine(args).error, error) << (args.empty() ? "(none)" : args[0]);
}

TEST(DefaultOutputPath, ReplacesTheExtensionOfTheLastComponent)
{
    // A dot in a directory name does not count; a name whose only dot leads it, such as ".hidden"
    // or ".pcx", gets .png appended; and "photo.png" maps to itself.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"photo.pcx", "photo.png"}, {"/in/photo.PCX", "/in/photo.png"}, {"dir.v2/photo", "dir.v2/photo.png"},
        {"a.b.pcx", "a.b.png"},     {".hidden", ".hidden.png"},         {"/in/.x/.pcx", "/in/.x/.pcx.png"},
        {"photo.png", "photo.png"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(defaultOutputPath(in), out) << in;
}

} // namespace
