// The Windows file handling of pcx2png.exe: names as Windows users have them (every script, long
// paths, drive, share and relative forms, device names), and output files that appear only when
// complete and leave nothing behind otherwise.
#include "ConvertHelper.h"
#include "codec/AtomicOutputFileWin32.h"
#include "codec/CommandLine.h"
#include "codec/WideTextWin32.h"
#include "codec/WindowsPathWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(WideText, EveryWindowsNameComesBackUnchanged)
{
    const std::wstring names[] = {
        L"photo.pcx",
        L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",                  // Greek
        L"\u65e5\u672c\u8a9e\u306e\u5199\u771f.pcx",                          // Japanese
        L"\U0001F600 smile.pcx",                                              // emoji: a surrogate pair
        std::wstring(L"lone ") + wchar_t(0xD800) + L" high.pcx",              // names Windows allows,
        std::wstring(L"lone ") + wchar_t(0xDC00) + L" low.pcx",               // though they are no text
        std::wstring(1, wchar_t(0xDBFF)) + wchar_t(0xDFFF) + wchar_t(0xD800), // last pair, then a lone one
    };
    for (const std::wstring &name : names)
        EXPECT_EQ(wideFromNarrow(narrowFromWide(name)), name);
    EXPECT_EQ(narrowFromWide(L"\u00e9\U0001F600"), "\xc3\xa9\xf0\x9f\x98\x80"); // UTF-8 where it is text
}

TEST(WindowsPath, DeviceNames)
{
    const std::pair<const wchar_t *, bool> cases[] = {
        {L"NUL", true},       {L"nul", true},         {L"C:\\out\\CON", true},
        {L"con.png", true},   {L"COM1", true},        {L"LPT9.txt", true},
        {L"AUX", true},       {L"PRN.png", true},     {L"CONOUT$", true},
        {L"nul .png", true},  {L"\\\\.\\COM1", true}, {L"\\\\.\\PhysicalDrive0", true},
        {L"COM0", false},     {L"COM10", false},      {L"console.png", false},
        {L"null.png", false}, {L"photo.png", false},  {L"C:\\NUL\\x.png", false},
    };
    for (const auto &[path, device] : cases)
        EXPECT_EQ(namesDevice(path), device) << narrowFromWide(path);
}

TEST(WindowsPath, ExtendedLengthForms)
{
    DWORD error = 0;
    EXPECT_EQ(extendedLengthPath("C:\\dir\\x.pcx", error), L"\\\\?\\C:\\dir\\x.pcx");
    EXPECT_EQ(extendedLengthPath("C:/dir/sub/../x.pcx", error), L"\\\\?\\C:\\dir\\x.pcx");
    EXPECT_EQ(extendedLengthPath("\\\\server\\share\\x.pcx", error), L"\\\\?\\UNC\\server\\share\\x.pcx");
    EXPECT_EQ(extendedLengthPath("\\\\?\\C:\\x.pcx", error), L"\\\\?\\C:\\x.pcx");
    const std::wstring relative = extendedLengthPath("x.pcx", error);
    EXPECT_EQ(relative.rfind(L"\\\\?\\", 0), 0u) << narrowFromWide(relative);
    EXPECT_EQ(relative.substr(relative.size() - 6), L"\\x.pcx");
    EXPECT_EQ(extendedLengthPath("", error), L"");
}

TEST(DefaultOutputPath, WindowsSeparatorsAndDrives)
{
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\dir.v2\\photo", "C:\\dir.v2\\photo.png"},
        {"C:\\dir\\photo.PCX", "C:\\dir\\photo.png"},
        {"C:photo.PCX", "C:photo.png"},
        {"\\\\server\\share\\x.pcx", "\\\\server\\share\\x.png"},
        {"a.b\\.pcx", "a.b\\.pcx.png"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(defaultOutputPath(in), out) << in;
}

std::vector<std::string> namesIn(const TempFolder &dir)
{
    return dir.entries();
}

// Writes a file under a name in any script or of any length (the test helpers take narrow names,
// which Windows reads in the ANSI code page).
void writeFileWide(const std::string &path, const std::vector<uint8_t> &bytes)
{
    DWORD error = 0;
    HANDLE h =
        ::CreateFileW(extendedLengthPath(path, error).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

bool exists(const std::string &path)
{
    DWORD error = 0;
    return ::GetFileAttributesW(extendedLengthPath(path, error).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The temporary file is there while the PNG is written, cannot be opened by anyone else (it is
// shared with no one and marked for deletion), and is gone when the file is dropped unfinished.
// That a killed process leaves nothing either is a row of tests/codec/windows/run_output_rules.py.
TEST(OutputFileWin32, UnfinishedLeavesNothingAndCommitPutsTheFileInPlace)
{
    TempFolder dir;
    {
        AtomicOutputFileWin32 out(dir.file("out.png"));
        const uint8_t bytes[] = {1, 2, 3};
        out.write(bytes, sizeof bytes);
        EXPECT_EQ(namesIn(dir).size(), 1u);
        HANDLE other =
            ::CreateFileW(out.temporaryPath().c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE);
        if (other != INVALID_HANDLE_VALUE)
            ::CloseHandle(other);
    }
    EXPECT_TRUE(namesIn(dir).empty());

    writeFile(dir.file("out.png"), {9, 9});
    {
        AtomicOutputFileWin32 out(dir.file("out.png"));
        const uint8_t bytes[] = {1, 2, 3};
        out.write(bytes, sizeof bytes);
        EXPECT_EQ(readFile(dir.file("out.png")), (std::vector<uint8_t>{9, 9})); // untouched until complete
        out.commit();
    }
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"out.png"});
    EXPECT_EQ(readFile(dir.file("out.png")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(OutputFileWin32, RefusedTargets)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    writeFile(dir.file("locked.png"), {7});
    ::SetFileAttributesW(wideFromNarrow(dir.file("locked.png")).c_str(), FILE_ATTRIBUTE_READONLY);
    ::CreateDirectoryW(wideFromNarrow(dir.file("folder.png")).c_str(), nullptr);
    ::CreateHardLinkW(wideFromNarrow(dir.file("other name.pcx")).c_str(), wideFromNarrow(dir.file("in.pcx")).c_str(),
                      nullptr);
    const struct {
        std::string output;
        ExitCode code;
        std::string reason;
    } cases[] = {
        {dir.file("locked.png"), ExitCode::OutputFailed, "output is read-only"},
        {dir.file("folder.png"), ExitCode::OutputFailed, "is a folder"},
        {"NUL", ExitCode::OutputFailed, "is a device"},
        {dir.file("con.png"), ExitCode::OutputFailed, "is a device"},
        {"COM1", ExitCode::OutputFailed, "is a device"},
        {dir.file("missing\\out.png"), ExitCode::OutputFailed, "No such file or directory"},
        {dir.file("other name.pcx"), ExitCode::SameFile, "is the input file itself"},
    };
    for (const auto &c : cases) {
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), c.output);
        EXPECT_EQ(r.code, c.code) << c.output << ": " << r.message;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << r.message;
    }
    EXPECT_EQ(readFile(dir.file("locked.png")), std::vector<uint8_t>{7});
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder.png", "in.pcx", "locked.png", "other name.pcx"}));
    ::SetFileAttributesW(wideFromNarrow(dir.file("locked.png")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Names in any script and paths far beyond 260 characters, given as they are (not in \\?\ form).
TEST(OutputFileWin32, UnicodeNamesAndLongPaths)
{
    TempFolder dir;
    const std::string unicode =
        dir.file(narrowFromWide(L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u65e5\u672c\u8a9e \U0001F600.PCX"));
    writeFileWide(unicode, tinyPcx());
    const ConversionResult u = convertPcxToPng(unicode, defaultOutputPath(unicode));
    EXPECT_EQ(u.code, ExitCode::Converted) << u.message;
    EXPECT_TRUE(exists(defaultOutputPath(unicode)));
    DWORD error = 0;
    ::DeleteFileW(extendedLengthPath(unicode, error).c_str());
    ::DeleteFileW(extendedLengthPath(defaultOutputPath(unicode), error).c_str());

    std::string deep = dir.path();
    while (deep.size() < 400) {
        deep += "\\" + std::string(60, 'd');
        ASSERT_TRUE(::CreateDirectoryW(extendedLengthPath(deep, error).c_str(), nullptr)) << ::GetLastError();
    }
    const std::string input = deep + "\\" + std::string(100, 'n') + ".pcx";
    writeFileWide(input, tinyPcx());
    const ConversionResult r = convertPcxToPng(input, defaultOutputPath(input));
    EXPECT_EQ(r.code, ExitCode::Converted) << r.message;
    EXPECT_NE(::GetFileAttributesW(extendedLengthPath(defaultOutputPath(input), error).c_str()),
              INVALID_FILE_ATTRIBUTES);
    // std::filesystem cannot remove what it cannot name: the long branch goes first.
    ::DeleteFileW(extendedLengthPath(input, error).c_str());
    ::DeleteFileW(extendedLengthPath(defaultOutputPath(input), error).c_str());
    for (std::string folder = deep; folder.size() > dir.path().size(); folder.resize(folder.find_last_of('\\')))
        ::RemoveDirectoryW(extendedLengthPath(folder, error).c_str());
}

} // namespace
