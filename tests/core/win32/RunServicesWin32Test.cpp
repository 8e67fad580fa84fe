// The run's Windows services for real: the converter installed under %TEMP% and held, the process
// started and awaited through the window's message loop, stopped without a partial PNG, and the
// core's run over all of them. The converter is the pcx2png.exe built beside this test program.

#include "PcxBuilder.h"
#include "core/ConversionRun.h"
#include "core/Failure.h"
#include "core/InstalledConverter.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32ConverterProcess.h"
#include "platform/win32/WindowEventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// build-windows/pcx2png.exe, next to the tests/ folder that holds this program.
std::string ConverterBytes()
{
    wchar_t self[MAX_PATH + 1] = {};
    // Only MAX_PATH characters are allowed into the zeroed buffer of MAX_PATH + 1, so the last
    // element stays a terminator.
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    // Each pass cuts at the last separator, first dropping the file name and then its folder. For
    // example, C:\b\tests\t.exe becomes C:\b\tests and then C:\b. The loop stops early if no
    // separator is left.
    for (int level = 0; level < 2 && path.find_last_of(L"\\/") != std::wstring::npos; ++level)
        path.erase(path.find_last_of(L"\\/"));
    const std::vector<uint8_t> bytes = readFile(Utf8FromWide(path + L"\\pcx2png.exe"));
    return std::string(bytes.begin(), bytes.end());
}

// Handles the thread's messages until done() or the time is up.
bool PumpUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // done() is checked before the deadline, so a condition that is already true returns true
    // without pumping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        // Every pending message is dispatched first. Then MsgWaitForMultipleObjects, with no
        // handles, sleeps up to 10 ms or until new input arrives, so the loop neither spins nor
        // oversleeps.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

bool Exists(const std::string &path)
{
    // Any attribute value other than INVALID_FILE_ATTRIBUTES counts as existing, whether file or
    // folder.
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FilesIn(const std::string &folder)
{
    // Folder names are included along with file names. A missing folder yields an empty list.
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideFromUtf8(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

class RunServicesWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        payload = ConverterBytes();
        // An empty payload skips every test of the fixture, before any folder is made.
        if (payload.empty())
            GTEST_SKIP() << "pcx2png.exe is not beside the tests folder";
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        // The folder is named by process id only, so each test reuses the same path. TearDown
        // empties and removes it after every test.
        folder = Utf8FromWide(temp) + "valdremo-run-test-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr);
    }
    void TearDown() override
    {
        // Only files directly inside are deleted. RemoveDirectoryW then succeeds only if nothing
        // else is left.
        for (const std::string &name : FilesIn(folder))
            DeleteFileW(WideFromUtf8(folder + "\\" + name).c_str());
        RemoveDirectoryW(WideFromUtf8(folder).c_str());
    }

    // The picture is width by height pixels with three planes, so 4000 by 3000 gives the long
    // conversion the stop test needs.
    std::string writePcx(const std::string &name, uint16_t width, uint16_t height)
    {
        PcxFields fields;
        fields.planes = 3;
        fields.width = width;
        fields.height = height;
        const std::string path = folder + "\\" + name;
        writeFile(path, buildPcx(fields, noiseScanlines(fields, 7)));
        return path;
    }

    std::string payload;
    std::string folder;
    // loop is declared before process, which is built on it. Members are constructed in
    // declaration order and destroyed in reverse, so the loop outlives the process.
    WindowEventLoop loop;
    Win32ConverterProcess process{loop};
};

TEST_F(RunServicesWin32, TheInstalledConverterIsHeldAgainstChangeAndGoesWithTheRun)
{
    auto converter = InstallConverter(payload);
    const std::wstring path = WideFromUtf8(converter->launchPath());
    ASSERT_TRUE(Exists(converter->launchPath()));
    // Even a writer opening with full sharing is refused, which shows the run's own handle allows
    // no writing or deleting.
    EXPECT_FALSE(DeleteFileW(path.c_str())) << "nobody else may delete it while the run holds it";
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "nor write it";
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
    // Dropping the last owner removes the installed file. An empty payload is refused with a
    // Failure.
    converter.reset();
    EXPECT_FALSE(Exists(Utf8FromWide(path)));
    EXPECT_THROW(InstallConverter({}), Failure);
}

TEST_F(RunServicesWin32, TheProcessReportsItsEndingThroughTheMessageLoop)
{
    const auto converter = InstallConverter(payload);
    const std::string good = writePcx("good.pcx", 6, 4);
    const std::string missing = folder + "\\missing.pcx";
    struct Case {
        std::string input;
        bool converts;
    };
    for (const Case &c : {Case{good, true}, Case{missing, false}}) {
        const std::string output = folder + "\\out.png";
        // Deleting any output from the previous case lets Exists report only what this case
        // produced.
        DeleteFileW(WideFromUtf8(output).c_str());
        bool ended = false;
        ProcessOutcome outcome;
        process.start(*converter, {"-out", "png", "-o", output, c.input}, [&](const ProcessOutcome &o) {
            outcome = o;
            ended = true;
        });
        EXPECT_FALSE(ended) << "never from inside start()";
        ASSERT_TRUE(PumpUntil([&] { return ended; }));
        EXPECT_EQ(outcome.ending, ProcessOutcome::Ending::Exited);
        // A missing input must exit with a nonzero result and a first error line starting with the
        // converter's name.
        EXPECT_EQ(outcome.result == 0, c.converts) << outcome.result;
        EXPECT_EQ(Exists(output), c.converts);
        if (!c.converts) {
            EXPECT_TRUE(outcome.errorLine.starts_with("pcx2png: ")) << outcome.errorLine;
        }
    }
}

TEST_F(RunServicesWin32, StopEndsTheConverterAtOnceAndLeavesNoPartialPng)
{
    const auto converter = InstallConverter(payload);
    const std::string big = writePcx("big.pcx", 4000, 3000);
    const std::string output = folder + "\\big.png";
    bool ended = false;
    process.start(*converter, {"-out", "png", "-o", output, big}, [&](const ProcessOutcome &) { ended = true; });
    // A 100 ms pump gives the converter time to start writing before stop() is called.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    process.stop();
    // Long enough for the converter to have finished had it not been ended.
    PumpUntil([] { return false; }, std::chrono::seconds(4));
    EXPECT_FALSE(ended) << "a stopped process is not reported";
    // Only the input may remain. A partial big.png would show up here as an extra name.
    for (const std::string &name : FilesIn(folder))
        EXPECT_TRUE(name == "big.pcx") << name << " left behind";
}

TEST_F(RunServicesWin32, TheCoreRunMakesAPngOfEveryRowOverTheRealServices)
{
    // One object plays both the window and its progress bar, with progressBar() returning itself.
    // Only the rows and the messages matter to the test.
    class Window final : public ConversionWindow, public ProgressDisplay
    {
    public:
        bool isConverting() const override { return converting; }
        void setConverting(bool value) override { converting = value; }
        int rowCount() const override { return int(rows.size()); }
        // Rows are counted from 1, so row 1 is rows[0].
        std::string rowText(int row) const override { return rows.at(std::size_t(row - 1)); }
        // BesideInput with an empty folder puts each PNG next to its PCX in the test folder.
        OutputPlace outputPlace() const override { return OutputPlace::BesideInput; }
        std::string outputFolder() const override { return {}; }
        void setBusy(bool) override {}
        ProgressDisplay &progressBar() override { return *this; }
        void setRunUnderWay(bool) override {}
        void showMessage(const std::string &text) override { messages.push_back(text); }
        void showClosingMessage(const std::string &text, const std::string &) override { messages.push_back(text); }
        int value() const override { return 0; }
        void setValue(int) override {}
        std::string text() const override { return {}; }
        void setText(const std::string &) override {}

        bool converting = false;
        std::vector<std::string> rows;
        std::vector<std::string> messages;
    } window;
    window.rows = {writePcx("a.pcx", 5, 3), writePcx("b.pcx", 3, 5)};
    std::string converterPath;
    // The installer wrapper records the launch path, so the test can check afterwards that the run
    // removed the converter.
    ConversionRun run(window, {}, loop, process,
                      {[&] { return payload; },
                       [&](const std::string &bytes) {
                           auto converter = InstallConverter(bytes);
                           converterPath = converter->launchPath();
                           return converter;
                       }});
    run.start();
    ASSERT_TRUE(PumpUntil([&] { return !run.isRunning(); }));
    EXPECT_EQ(window.messages, std::vector<std::string>{"Done."});
    EXPECT_TRUE(Exists(folder + "\\a.png"));
    EXPECT_TRUE(Exists(folder + "\\b.png"));
    EXPECT_FALSE(Exists(converterPath)) << "the converter goes when the run ends";
}

} // namespace
