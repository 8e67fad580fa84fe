/*
 * Tests ConversionRun by wiring it to fakes the test steers by hand. FakeWindow supplies rows and
 * records busy and under-way flags and messages. FakeLoop holds posted steps and the tick callback
 * until the test runs them. FakeProcess launches nothing real and ends only when told, posting its
 * outcome through the loop. FakeConverter counts live instances, so a test can see the installed
 * converter released. The required order is start(), then runPending() to launch the first file,
 * then end() followed by runPending() for each file in turn.
 */
#include "core/ConversionRun.h"

#include "core/Failure.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Keeps the current value and text for the run to read back. It also keeps every text ever set, so
// a test can see a text that was replaced later, such as the restored file line before the idle
// text.
class RecordingBar final : public ProgressDisplay
{
public:
    int value() const override { return value_; }
    void setValue(int value) override { value_ = value; }
    std::string text() const override { return text_; }
    void setText(const std::string &text) override
    {
        text_ = text;
        texts.push_back(text);
    }
    std::vector<std::string> texts;

private:
    int value_ = 0;
    // Starts at the idle text, so a run that restores the idle text at its end leaves the bar as
    // it began.
    std::string text_ = IdleProgressText;
};

// Output always goes beside the input with an empty folder. busy and underWay keep every call in
// order, so a test can check that true came before false.
class FakeWindow final : public ConversionWindow
{
public:
    bool isConverting() const override { return converting; }
    void setConverting(bool value) override { converting = value; }
    int rowCount() const override { return int(rows.size()); }
    std::string rowText(int row) const override
    {
        // Rows are numbered from one, so row 1 reads rows[0]. Row 0, or any row past the end,
        // throws instead of reading outside the vector.
        if (row < 1 || row > rowCount())
            throw Failure("Invalid row");
        return rows[std::size_t(row - 1)];
    }
    OutputPlace outputPlace() const override { return OutputPlace::BesideInput; }
    std::string outputFolder() const override { return {}; }
    void setBusy(bool value) override { busy.push_back(value); }
    ProgressDisplay &progressBar() override { return bar; }
    void setRunUnderWay(bool value) override { underWay.push_back(value); }
    void showMessage(const std::string &text) override { messages.push_back(text); }
    // A closing message goes in with the ordinary messages, and its file list goes separately into
    // details, so a test can compare both.
    void showClosingMessage(const std::string &text, const std::string &list) override
    {
        messages.push_back(text);
        details = list;
    }

    bool converting = false;
    std::vector<std::string> rows;
    std::vector<bool> busy;
    std::vector<bool> underWay;
    std::vector<std::string> messages;
    std::string details;
    RecordingBar bar;
};

// The event loop, turned by the test.
class FakeLoop final : public RunEventLoop
{
public:
    // Steps are only held here, so nothing the run posts happens until the test calls runPending.
    void post(std::function<void()> step) override { pending.push_back(std::move(step)); }
    void startTicks(std::function<void()> beat) override { tick = std::move(beat); }
    void stopTicks() override { tick = nullptr; }

    // Runs steps first in, first out, including steps posted by earlier steps, until the queue is
    // empty.
    void runPending()
    {
        while (!pending.empty()) {
            // The step is taken out before it is called, so a step that posts another leaves the
            // deque consistent.
            auto step = std::move(pending.front());
            pending.pop_front();
            step();
        }
    }
    // Stops early once the beat is cleared, so a tick that ends the ticks cuts the remaining
    // firings short.
    void fireTicks(int times)
    {
        for (int i = 0; i < times && tick; ++i)
            tick();
    }

    std::deque<std::function<void()>> pending;
    std::function<void()> tick;
};

// A converter process that ends when the test says so, through the loop as the real ones do.
class FakeProcess final : public ConverterProcess
{
public:
    explicit FakeProcess(FakeLoop &loop) : loop_(loop) {}

    // Keeps the ended callback; running() stays true for as long as it is held.
    void start(const InstalledConverter &converter, const std::vector<std::string> &arguments, Ended ended) override
    {
        launched.push_back(converter.launchPath());
        argumentLists.push_back(arguments);
        ended_ = std::move(ended);
    }
    // Dropping the callback means a stopped converter never delivers an outcome.
    void stop() override
    {
        ++stops;
        ended_ = nullptr;
    }
    bool running() const { return bool(ended_); }
    // As with a real process, the outcome arrives later: the run sees it only at the next
    // runPending. On failure, ASSERT_TRUE returns from this void function before anything is
    // posted.
    void end(int exitCode, const std::string &errorLine = {})
    {
        ASSERT_TRUE(running());
        ProcessOutcome outcome;
        outcome.result = exitCode;
        outcome.errorLine = errorLine;
        // The callback is moved into the step and ended_ is cleared, so running() is false at once
        // and a second end() fails its assertion.
        loop_.post([ended = std::move(ended_), outcome] { ended(outcome); });
        ended_ = nullptr;
    }

    std::vector<std::string> launched;
    std::vector<std::vector<std::string>> argumentLists;
    int stops = 0;

private:
    FakeLoop &loop_;
    Ended ended_;
};

// Each instance adds one to the shared counter and takes one away when destroyed; zero after a run
// means the run released its converter.
class FakeConverter final : public InstalledConverter
{
public:
    explicit FakeConverter(int &alive) : alive_(alive) { ++alive_; }
    ~FakeConverter() override { --alive_; }
    std::string launchPath() const override { return "private-converter"; }

private:
    int &alive_;
};

struct Report {
    std::string tag;
    std::string description;
    int label;
};

class CoreConversionRun : public ::testing::Test
{
protected:
    CoreConversionRun()
    {
        run.onFinished([this] { ++finished; });
    }

    // The first function hands over the payload. The second records the bytes it was given to
    // install, then throws a PermissionDenied Failure if refusal is set, and otherwise builds a
    // counted FakeConverter.
    ConverterSource source()
    {
        return {[this] { return payload; },
                [this](const std::string &bytes) -> std::unique_ptr<InstalledConverter> {
                    installedBytes = bytes;
                    if (!refusal.empty())
                        throw Failure(refusal, ErrorNumber::PermissionDenied);
                    return std::make_unique<FakeConverter>(convertersAlive);
                }};
    }

    // Runs the loop and ends each converter with the given exit codes, in turn.
    void convertAll(const std::vector<int> &exitCodes)
    {
        // The first runPending carries out what start() posted, which launches the first file. For
        // three rows and {0, 0, 0}, this makes three launches and three ends, each end followed by
        // a runPending that handles the outcome and launches the next file.
        loop.runPending();
        for (int code : exitCodes) {
            ASSERT_TRUE(process.running());
            // Each non-zero exit gets an error line, so a failed file has a reason to show.
            process.end(code, code == 0 ? "" : "pcx2png: cannot open");
            loop.runPending();
        }
    }

    FakeWindow window;
    FakeLoop loop;
    FakeProcess process{loop};
    std::string payload = "converter bytes";
    std::string installedBytes;
    std::string refusal;
    int convertersAlive = 0;
    int finished = 0;
    std::vector<Report> reports;
    // Members are built in the order they are declared, so the window, loop, process and source
    // helpers exist before the run uses them. The run, declared last, is also destroyed first.
    ConversionRun run{window,
                      [this](const std::string &t, const std::string &d, int l) {
                          reports.push_back({t, d, l});
                      },
                      loop, process, source()};
};

TEST_F(CoreConversionRun, ConvertsEachRowInTurnWithThePrivateConverterAndClosesWithDone)
{
    window.rows = {"a.pcx", "b.pcx", "c.pcx"};
    run.start();
    EXPECT_TRUE(process.launched.empty()) << "start() only validates; the files follow from the event loop";
    convertAll({0, 0, 0});

    EXPECT_EQ(installedBytes, payload);
    EXPECT_EQ(process.launched, std::vector<std::string>(3, "private-converter"));
    ASSERT_EQ(process.argumentLists.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each argument list begins with "-out" and ends with the input row, in the order
        // ConverterArguments fixes.
        EXPECT_EQ(process.argumentLists[i].front(), "-out");
        EXPECT_EQ(process.argumentLists[i].back(), window.rows[i]);
    }
    EXPECT_EQ(window.messages, std::vector<std::string>{"Done."});
    EXPECT_TRUE(window.details.empty());
    EXPECT_EQ(convertersAlive, 0) << "the converter file goes when the run ends";
    // A single true followed by a single false shows the run was marked under way exactly once.
    EXPECT_EQ(window.underWay, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.busy.back(), false);
    EXPECT_FALSE(window.converting);
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(window.bar.text(), IdleProgressText);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CoreConversionRun, RefusalsEndBeforeAnyFileAndSecondStartIsIgnored)
{
    // With no rows, start() ends at once with a message. It installs nothing and never marks the
    // run under way, yet it still counts as one finish.
    run.start();
    EXPECT_EQ(window.messages, std::vector<std::string>{"No files added."});
    EXPECT_TRUE(window.underWay.empty());
    EXPECT_TRUE(installedBytes.empty());
    EXPECT_EQ(finished, 1);

    window.rows = {"a.pcx"};
    // While the window reports converting, start() is ignored: nothing is launched and no finish
    // is counted.
    window.converting = true; // another run holds the window
    run.start();
    loop.runPending();
    EXPECT_TRUE(process.launched.empty());
    EXPECT_EQ(finished, 1);
}

TEST_F(CoreConversionRun, RefusedInstallLaunchesNothingAndNamesEveryFileWithTheReason)
{
    refusal = "the private folder belongs to another user";
    window.rows = {"a.pcx", "b.pcx"};
    run.start();
    loop.runPending();

    EXPECT_TRUE(process.launched.empty());
    ASSERT_EQ(reports.size(), 1u);
    // The failed install gives one report, not one per file, while the closing message names each
    // file with the same reason.
    EXPECT_EQ(reports[0].label, 114);
    EXPECT_EQ(reports[0].tag, ConversionRun::ProcedureTag);
    const std::string reason = ": the converter could not be started (" + refusal + ")";
    EXPECT_EQ(
        window.messages,
        std::vector<std::string>{"Done.\n\n2 of 2 files could not be converted:\na.pcx" + reason + "\nb.pcx" + reason});
}

TEST_F(CoreConversionRun, TicksAnimateTheBarWhileTheConverterRunsAndItsTextReturnsAfter)
{
    window.rows = {"a.pcx"};
    run.start();
    loop.runPending();
    ASSERT_TRUE(loop.tick);
    // Through 49 ticks the bar keeps the file line; within the next two ticks the wait suffix
    // appears.
    loop.fireTicks(49);
    EXPECT_EQ(window.bar.text(), "Processing: a.pcx");
    loop.fireTicks(2);
    EXPECT_EQ(window.bar.text(), "Processing: a.pcx, Please wait.. 1");
    process.end(0);
    loop.runPending();
    EXPECT_FALSE(loop.tick) << "the beat stops with the converter";
    const std::vector<std::string> &texts = window.bar.texts;
    ASSERT_GE(texts.size(), 2u);
    // The second-to-last text shows the file line was put back when the converter ended; only
    // after that does the idle text return.
    EXPECT_EQ(texts[texts.size() - 2], "Processing: a.pcx") << "restored when the converter ended";
    EXPECT_EQ(texts.back(), IdleProgressText);
}

TEST_F(CoreConversionRun, StopEndsTheCurrentConverterAndNamesEveryFileNotConverted)
{
    window.rows = {"a.pcx", "b.pcx", "c.pcx"};
    run.start();
    convertAll({0});
    ASSERT_TRUE(process.running());

    // stop() ends the running converter directly and clears the beat before any queued step runs.
    run.stop();
    EXPECT_EQ(process.stops, 1) << "the converter of b.pcx is ended at once";
    EXPECT_FALSE(loop.tick);
    loop.runPending();

    // Only a.pcx and b.pcx were ever launched.
    EXPECT_EQ(process.launched.size(), 2u) << "nothing starts after a stop";
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"Stopped.\n\nThe run was stopped; 2 files not converted:\nb.pcx\nc.pcx"});
    EXPECT_EQ(window.details, "The run was stopped; 2 files not converted:\nb.pcx\nc.pcx");
    EXPECT_EQ(convertersAlive, 0);
    EXPECT_EQ(window.underWay, (std::vector<bool>{true, false}));
    EXPECT_FALSE(window.converting);
    EXPECT_EQ(finished, 1);

    // The next run starts afresh.
    window.messages.clear();
    // The same run object starts again; the old messages were cleared, so only the new run's
    // result is compared.
    run.start();
    convertAll({0, 0, 0});
    EXPECT_EQ(window.messages, std::vector<std::string>{"Done."});
}

TEST_F(CoreConversionRun, StopBeforeTheFirstFileLaunchesNothing)
{
    window.rows = {"a.pcx", "b.pcx"};
    run.start();
    // The stop comes before any queued start step has run, so those steps must launch nothing when
    // they do run.
    run.stop();
    loop.runPending();
    EXPECT_TRUE(process.launched.empty());
    // No converter was running, so the process was never asked to stop.
    EXPECT_EQ(process.stops, 0);
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"Stopped.\n\nThe run was stopped; 2 files not converted:\na.pcx\nb.pcx"});
    // A stop after the run has ended does not count another finish.
    run.stop(); // after the run: nothing to stop
    EXPECT_EQ(finished, 1);
}

// The run lives in an inner scope and is destroyed while the converter for a.pcx is still running.
TEST(CoreConversionRunLifetime, DestroyingTheRunEndsItsConverterAndNoStepRunsAfter)
{
    FakeWindow window;
    FakeLoop loop;
    FakeProcess process{loop};
    int alive = 0;
    window.rows = {"a.pcx", "b.pcx"};
    {
        // An empty reporter is passed because nothing in this run fails.
        ConversionRun run(window, {}, loop, process,
                          {[] { return std::string("x"); },
                           [&](const std::string &) { return std::make_unique<FakeConverter>(alive); }});
        run.start();
        loop.runPending();
        ASSERT_TRUE(process.running());
        // A step from outside the run is queued behind the run's own steps.
        loop.post([] {}); // a step queued behind the run's own
    }
    // Destroying the run stopped the process once and released its converter.
    EXPECT_EQ(process.stops, 1);
    EXPECT_EQ(alive, 0);
    loop.runPending(); // nothing of the run is left to run
    // Running the queue after destruction launches no second file and shows no message.
    EXPECT_EQ(process.launched.size(), 1u);
    EXPECT_TRUE(window.messages.empty());
}

} // namespace
