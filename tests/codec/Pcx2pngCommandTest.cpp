// The real pcx2png binary end to end, run as a POSIX process: forms, batches, -j and signals.
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"
#include "codec/CommandLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

// Exit 0 and an empty standard error; the names with a space reach pcx2png as single arguments
// because runPcx2png execs it without a shell.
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
    const std::string in = std::string(CODEC_FIXTURE_DIR) + "/truecolour-24bit.pcx"; // 37 x 23
    ProcessRun r = runPcx2png({"--size", "16", "-o", dir.file("thumb.png"), in});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const DecodedPng png = decodePngFile(dir.file("thumb.png"));
    ASSERT_TRUE(png.ok) << png.error;
    // The longer side becomes 16, so 37 x 23 scales to 16 x 23 * 16 / 37, about 9.9, which is
    // expected as 10 rows.
    EXPECT_EQ(png.width, 16u);
    EXPECT_EQ(png.height, 10u);

    // The bytes on standard output must equal the thumbnail file written just before.
    r = runPcx2png({"--size", "16", "-o", "-", in}); // the same thumbnail on standard output
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::vector<uint8_t>(r.out.begin(), r.out.end()), readFile(dir.file("thumb.png")));

    // A zero size is a usage error (exit 1) that names the option, and the entries check shows no
    // zero.png was made.
    r = runPcx2png({"--size", "0", "-o", dir.file("zero.png"), in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"thumb.png"});
}

TEST(Pcx2pngCommand, SeveralInputsEachGetAPngBesideThemAndTheWorstFailureWins)
{
    TempFolder dir;
    writeFile(dir.file("a.pcx"), tinyPcx());
    writeFile(dir.file("b.pcx"), {'x'});
    std::vector<uint8_t> truncated = tinyPcx();
    truncated.resize(131); // the first row, then a run marker without its value
    writeFile(dir.file("c.pcx"), truncated);
    // Without -o each input gets a .png beside it: b.pcx gets none, while the truncated c.pcx
    // still gets one.
    const ProcessRun r = runPcx2png({dir.file("a.pcx"), dir.file("b.pcx"), dir.file("c.pcx")});
    EXPECT_EQ(r.exitCode, 3); // not a PCX file outranks the warning
    // One line per failing input, in input order, each with the program name and the path.
    EXPECT_EQ(r.err,
              "pcx2png: " + dir.file("b.pcx") + ": not a PCX file\n" + "pcx2png: " + dir.file("c.pcx")
                  + ": truncated pixel data: rows 2 to 2 are incomplete, filled with black\n");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.pcx", "a.png", "b.pcx", "c.pcx", "c.png"}));
}

// Inputs of every outcome, big and small, converted one at a time and several at a time: the same
// PNGs byte for byte, the same failure lines in the order of the inputs, the same exit code.
TEST(Pcx2pngCommand, ParallelBatchMatchesOneAtATime)
{
    TempFolder dir;
    PcxFields big;
    big.planes = 3;
    big.width = 700;
    big.height = 500;
    const std::vector<uint8_t> noise = noiseScanlines(big, 11, 100, 16);
    std::vector<uint8_t> truncated = tinyPcx();
    truncated.resize(131); // the first row, then a run marker without its value
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files{
        {"a.pcx", buildPcx(big, noise)},
        {"b.pcx", {'x'}},
        {"c.pcx", tinyPcx()},
        {"d.pcx", truncated},
        {"e.pcx", tinyPcx()},
        {"f.pcx", buildPcx(big, noise, PcxEncoding::Raw)},
    };
    std::vector<std::string> inputs;
    for (const auto &[name, bytes] : files) {
        writeFile(dir.file(name), bytes);
        inputs.push_back(dir.file(name));
    }
    // The missing file goes third, between b.pcx and c.pcx, so the expected lines follow that
    // input order rather than the order the files were written.
    inputs.insert(inputs.begin() + 2, dir.file("missing.pcx"));
    const std::string expectedErr = "pcx2png: " + dir.file("b.pcx") + ": not a PCX file\n"
        + "pcx2png: " + dir.file("missing.pcx") + ": cannot open: No such file or directory\n"
        + "pcx2png: " + dir.file("d.pcx") + ": truncated pixel data: rows 2 to 2 are incomplete, filled with black\n";

    std::map<std::string, std::vector<uint8_t>> firstPngs;
    // Seven inputs in all, so -j 7 matches their count; every job count must give the same exit
    // code, lines and bytes as -j 1.
    for (const char *jobs : {"1", "2", "3", "7"}) {
        std::vector<std::string> args{"-j", jobs};
        args.insert(args.end(), inputs.begin(), inputs.end());
        const ProcessRun r = runPcx2png(args);
        // Exit 3 outranks both the missing file's 2 and the truncated file's 6.
        EXPECT_EQ(r.exitCode, 3) << "-j " << jobs;
        EXPECT_EQ(r.err, expectedErr) << "-j " << jobs;
        std::map<std::string, std::vector<uint8_t>> pngs;
        // Neither b.pcx nor missing.pcx yields a PNG; each PNG that is made gets read, checked and
        // deleted, so the next job count starts from the inputs alone.
        for (const char *name : {"a.png", "c.png", "d.png", "e.png", "f.png"}) {
            pngs[name] = readFile(dir.file(name));
            EXPECT_TRUE(decodePng(pngs[name]).ok) << name << ", -j " << jobs;
            ::unlink(dir.file(name).c_str());
        }
        // Only the six inputs may remain, so a temporary file left by any worker shows up here.
        EXPECT_EQ(dir.entries().size(), files.size()) << "stray files after -j " << jobs;
        if (firstPngs.empty())
            firstPngs = pngs;
        else
            EXPECT_TRUE(pngs == firstPngs) << "-j " << jobs << " wrote other bytes than -j 1";
    }
}

// Each case prints exactly one line on standard error and nothing on standard output, with the
// exit code from the table that --help prints.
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
        {{"-out", "jpg", dir.file("in.pcx")},
         1,
         "pcx2png: unsupported output format 'jpg' (only png) (see pcx2png --help)\n"},
        {{dir.file("nope.pcx")}, 2, "pcx2png: " + dir.file("nope.pcx") + ": cannot open: No such file or directory\n"},
        {{"-o", dir.file("in.pcx"), dir.file("in.pcx")},
         5,
         "pcx2png: " + dir.file("in.pcx") + ": refused: output " + dir.file("in.pcx") + " is the input file itself\n"},
        {{"-o", dir.file("no/x.png"), dir.file("in.pcx")},
         4,
         "pcx2png: " + dir.file("in.pcx") + ": cannot write " + dir.file("no/x.png") + ": No such file or directory\n"},
    };
    for (const Case &k : cases) {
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
    // Each exit code's line must appear verbatim, including its two leading spaces.
    for (const char *line : {"  0  converted", "  1  usage error", "  2  input cannot be read", "  3  not a PCX file",
                             "  4  output cannot be written", "  5  refused", "  6  truncated data"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    r = runPcx2png({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // rfind at position 0 matches only at the start, so the version text must begin with the
    // program name.
    EXPECT_EQ(r.out.rfind("pcx2png ", 0), 0u);
}

// Several at a time: a termination signal reaches every conversion under way, and none leaves a
// file behind but complete PNGs.
TEST(Pcx2pngCommand, TerminationSignalDuringParallelBatchStopsEveryConversion)
{
    TempFolder dir;
    PcxFields s;
    s.planes = 3;
    s.width = 1600;
    s.height = 1200;
    const std::vector<uint8_t> noise = noiseScanlines(s, 9);
    const std::vector<std::string> names{"a", "b", "c"};
    for (const auto &n : names)
        writeFile(dir.file(n + ".pcx"), buildPcx(s, noise, PcxEncoding::Raw));

    // Each signal gets a fresh run, and the PNGs of one run are deleted before the next.
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        bool sawWorkers = false;
        const ProcessRun r =
            runPcx2png({"-j", "3", dir.file("a.pcx"), dir.file("b.pcx"), dir.file("c.pcx")}, [&](pid_t pid) {
                // Polls every 200 microseconds for one child per input, giving up after 20
                // seconds; the signal is sent either way, and the assertion below fails if the
                // workers never appeared.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!sawWorkers && std::chrono::steady_clock::now() < deadline) {
                    sawWorkers = childrenOf(pid).size() == names.size();
                    if (!sawWorkers)
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                ::kill(pid, sig);
            });
        ASSERT_TRUE(sawWorkers);
        // runPcx2png returns once every process holding the output pipes, the workers too, ended.
        // The signal came as the conversions began, so not all three can have finished.
        std::size_t pngs = 0;
        for (const auto &name : dir.entries()) {
            // Inputs are skipped; anything else must be a decodable .png, so a partial or
            // temporary file fails here.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".pcx")
                continue;
            EXPECT_EQ(name.substr(name.size() - 4), ".png") << "left behind: " << name << " (signal " << sig << ")";
            EXPECT_TRUE(decodePngFile(dir.file(name)).ok) << name;
            ::unlink(dir.file(name).c_str());
            ++pngs;
        }
        // If pcx2png ended by the signal, at least one of the three PNGs must be missing; if it
        // did not, it must have exited with 0.
        if (r.signal == sig)
            EXPECT_LT(pngs, names.size()) << "the conversions went on after signal " << sig;
        else
            EXPECT_EQ(r.exitCode, 0) << "signal " << sig;
    }
}

} // namespace
