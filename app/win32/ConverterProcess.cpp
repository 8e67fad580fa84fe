/*
 * Runs the converter as a hidden child process and waits for it while the window stays responsive.
 * LaunchConverter creates a pipe whose write end alone the child inherits as stdout and stderr. It
 * starts the child suspended and places it in a job that kills it when the job handle closes. It
 * then loops: wait up to 100 ms, drain the pipe, pump window messages, report a tick and check for
 * cancellation. The outcome carries the exit code, a Crashed ending for cancellation or exception
 * codes, and the first line of output.
 */
#include "ConverterProcess.h"

#include "ConverterPayload.h"

#include <string>

namespace {
// Reads what the pipe holds now without blocking; keeps only the start, where the first line is.
void DrainPipe(HANDLE pipe, std::string &tail)
{
    DWORD available = 0;
    // PeekNamedPipe tells how many bytes are waiting, so ReadFile is only asked for bytes already
    // there and does not block. A failed peek, such as on a broken pipe, ends the loop.
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : DWORD(sizeof buffer), &got, nullptr)
            || got == 0)
            return;
        tail.append(buffer, got);
        // Output past 16384 bytes is dropped, since only the first line is used.
        if (tail.size() > 16384)
            tail.resize(16384); // the first line is what is kept
    }
}

// The first line of the converter's output, without its line break (the converter writes UTF-8).
std::string FirstLine(const std::string &text)
{
    // With no newline the whole text is the line; "bad file\r\nmore" yields "bad file".
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string Utf8Of(const std::wstring &wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again so the main message loop still sees it after this nested pump
        // returns.
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
} // namespace

ProcessOutcome LaunchConverter(const std::wstring &program, const std::wstring &commandLine,
                               const std::function<void(int ticks)> &tick, const std::function<bool()> &cancelled)
{
    ProcessOutcome outcome;
    SECURITY_ATTRIBUTES inheritable{};
    inheritable.nLength = sizeof inheritable;
    inheritable.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        outcome.ending = ProcessOutcome::Ending::NotStarted;
        outcome.result = StartErrorValue(int(GetLastError()));
        outcome.systemMessage = Utf8Of(SystemMessage(GetLastError()));
        return outcome;
    }
    // The read end is made non-inheritable so the child holds no read end of its own output pipe.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    // Only the pipe's write end is handed to the converter, as its stdout and stderr.
    SIZE_T attributeSize = 0;
    // The first call only reports the size the attribute list needs, and the second builds the
    // list in a buffer of that size.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::string attributeBuffer(attributeSize, '\0');
    auto *attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize);
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &writeEnd, sizeof writeEnd, nullptr,
                              nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdInput = nullptr;
    startup.StartupInfo.hStdOutput = writeEnd;
    startup.StartupInfo.hStdError = writeEnd;
    startup.lpAttributeList = attributes;

    // With kill-on-close, closing the job handle, including when this program exits, ends the
    // converter. If no job can be made, the converter runs without one.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    std::wstring line = commandLine; // CreateProcessW may write into it
    PROCESS_INFORMATION process{};
    // The suspended start lets the process enter the job before any of its code runs.
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                        nullptr, &startup.StartupInfo, &process);
    // Captured before the cleanup calls can change the last error.
    const DWORD startError = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    // The parent's copy of the write end is closed so that only the child holds it.
    CloseHandle(writeEnd);
    if (!started) {
        outcome.ending = ProcessOutcome::Ending::NotStarted;
        outcome.result = StartErrorValue(int(startError));
        outcome.systemMessage = Utf8Of(SystemMessage(startError));
        CloseHandle(readEnd);
        if (job)
            CloseHandle(job);
        return outcome;
    }
    if (job)
        AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    std::string output;
    int ticks = 0;
    bool ended = false;
    for (;;) {
        // Wakes on process end, on window input, or after 100 ms. Only a timeout counts as a tick,
        // so ticks come less often while messages keep arriving.
        const DWORD waited = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
        // Draining on every turn keeps the pipe from filling, which would block the converter's
        // writes.
        DrainPipe(readEnd, output);
        if (waited == WAIT_OBJECT_0)
            break;
        PumpMessages();
        if (waited == WAIT_TIMEOUT && tick)
            tick(++ticks);
        // Terminates once only; the loop keeps running until the process handle signals the end.
        if (!ended && cancelled && cancelled()) {
            TerminateProcess(process.hProcess, 1);
            ended = true;
        }
    }
    // A last drain picks up output written just before the process ended.
    DrainPipe(readEnd, output);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    outcome.result = int(exitCode);
    // An exception code (0xC0000005 and the like) is a crash, not the converter's own exit code.
    if (ended || exitCode >= 0xC0000000u) {
        outcome.ending = ProcessOutcome::Ending::Crashed;
        outcome.systemMessage = ended ? "ended when the window closed" : Utf8Of(SystemMessage(exitCode));
    }
    outcome.errorLine = FirstLine(output);
    CloseHandle(process.hProcess);
    CloseHandle(readEnd);
    if (job)
        CloseHandle(job);
    return outcome;
}
