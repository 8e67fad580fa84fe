/*
 * Runs the converter as a child process whose output and error output both go to a pipe. start
 * creates the pipe and launches the converter suspended, with only the pipe's write end inherited.
 * It puts the process in a kill-on-close job, then resumes it and starts a thread that drains the
 * pipe and waits for the exit. That thread posts the outcome to the event loop, where it reaches
 * the caller unless stop() has marked the run stopped. The run's handles live in a shared Running
 * record, so the thread and the posted step keep them alive.
 */
#include "platform/win32/Win32ConverterProcess.h"

#include "platform/win32/CommandLineQuoting.h"
#include "platform/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <string>

#include <windows.h>

// Shared through shared_ptr by the object, the waiting thread and the posted steps, so it lives
// until the last of them is done.
struct Win32ConverterProcess::Running {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
    HANDLE output = nullptr; // the pipe's read end
    bool stopped = false;    // set and read on the window's thread only
    ConverterProcess::Ended ended;
};

namespace {
// Output beyond 16 KiB is still read but discarded, so the pipe keeps draining and the converter
// is never left blocked on a full pipe.
constexpr std::size_t ErrorOutputLimit = 16 * 1024;

// The first line of the converter's output, without its line break (the converter writes UTF-8).
std::string FirstLine(const std::string &text)
{
    // Leading blank lines are skipped: "\r\nbad file\r\nmore" starts at 2 and finds '\n' at 11,
    // giving "bad file\r", then "bad file".
    std::size_t start = text.find_first_not_of("\r\n");
    if (start == std::string::npos)
        return {};
    std::string line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The outcome for a converter that never ran: the system error as its result and its text as the
// message.
ProcessOutcome NotStarted(DWORD error)
{
    ProcessOutcome outcome;
    outcome.ending = ProcessOutcome::Ending::NotStarted;
    outcome.result = StartErrorValue(int(error));
    outcome.systemMessage = SystemErrorText(error);
    return outcome;
}

// Reads the pipe until every writer has gone (the process has ended), then collects the ending.
ProcessOutcome WaitForEnd(const Win32ConverterProcess::Running &running)
{
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    // Ends when ReadFile fails on the broken pipe or returns nothing, which happens once no writer
    // is left.
    while (ReadFile(running.output, buffer, sizeof buffer, &got, nullptr) && got > 0)
        if (output.size() < ErrorOutputLimit)
            output.append(buffer, std::min<std::size_t>(got, ErrorOutputLimit - output.size()));
    // The pipe can break before the process has fully exited, so the wait makes the exit code
    // final.
    WaitForSingleObject(running.process, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(running.process, &exitCode);
    ProcessOutcome outcome;
    outcome.result = int(exitCode);
    outcome.errorLine = FirstLine(output);
    // An exception code (0xC0000005 and the like) is a crash, not the converter's own exit code.
    if (exitCode >= 0xC0000000u) {
        outcome.ending = ProcessOutcome::Ending::Crashed;
        outcome.systemMessage = SystemErrorText(exitCode);
    }
    return outcome;
}

void Close(Win32ConverterProcess::Running &running)
{
    // Each handle is set to null after closing, so a second Close on the same record does nothing.
    for (HANDLE *handle : {&running.process, &running.job, &running.output})
        if (*handle) {
            CloseHandle(*handle);
            *handle = nullptr;
        }
}
} // namespace

Win32ConverterProcess::Win32ConverterProcess(RunEventLoop &loop) : loop_(loop)
{}

Win32ConverterProcess::~Win32ConverterProcess()
{
    stop();
}

void Win32ConverterProcess::start(const InstalledConverter &converter, const std::vector<std::string> &arguments,
                                  Ended ended)
{
    // One run at a time: the previous waiter thread is joined before waiter_ is assigned again,
    // since assigning to a joinable std::thread would terminate the program.
    stop();
    auto running = std::make_shared<Running>();
    running->ended = std::move(ended);
    // Failures are reported through the loop, so ended is never called from inside start.
    const auto fail = [&](DWORD error) {
        Close(*running);
        loop_.post([running, outcome = NotStarted(error)] { running->ended(outcome); });
    };

    SECURITY_ATTRIBUTES inheritable{};
    inheritable.nLength = sizeof inheritable;
    inheritable.bInheritHandle = TRUE;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&running->output, &writeEnd, &inheritable, 0))
        return fail(GetLastError());
    // The read end stays out of the child; otherwise the pipe would keep a writer-side process
    // holding it.
    SetHandleInformation(running->output, HANDLE_FLAG_INHERIT, 0);

    // Only the pipe's write end is handed to the converter, as its output and error output.
    SIZE_T attributeSize = 0;
    // This first call only reports the size one attribute needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::string attributeBuffer(attributeSize, '\0');
    auto *attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize);
    // Although handles are inherited, the list limits inheritance to the write end alone.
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

    // If the job cannot be made, the converter still runs, only without the job.
    running->job = CreateJobObjectW(nullptr, nullptr);
    if (running->job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        // Closing the last handle to the job, in Close or when this program ends, ends the
        // converter.
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(running->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    const std::wstring program = WideFromUtf8(converter.launchPath());
    std::vector<std::wstring> wideArguments;
    for (const std::string &argument : arguments)
        wideArguments.push_back(WideFromUtf8(argument));
    std::wstring line = BuildCommandLine(program, wideArguments); // CreateProcessW may write into it
    PROCESS_INFORMATION process{};
    // Suspended, so the process is in the job before any of its code runs.
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                        nullptr, &startup.StartupInfo, &process);
    // Read at once, before the next calls can overwrite the error.
    const DWORD startError = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    CloseHandle(writeEnd); // the converter holds the only writer now: the pipe ends when it does
    if (!started)
        return fail(startError);
    if (running->job)
        AssignProcessToJobObject(running->job, process.hProcess);
    running->process = process.hProcess;
    // Resumed only after the job assignment.
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    running_ = running;
    waiter_ = std::thread([this, running] {
        ProcessOutcome outcome = WaitForEnd(*running);
        loop_.post([running, outcome = std::move(outcome)] {
            // A run that stop() ended posts nothing to the caller; the step uses its own Running,
            // not running_, which may already belong to a newer run.
            if (running->stopped)
                return;
            Close(*running);
            running->ended(outcome);
        });
    });
}

void Win32ConverterProcess::stop()
{
    if (running_) {
        // Marked before terminating, so the outcome the waiter posts for this run is discarded.
        running_->stopped = true;
        if (running_->process)
            TerminateProcess(running_->process, 1);
    }
    if (waiter_.joinable())
        waiter_.join(); // the pipe breaks once the process has gone
    if (running_) {
        // Closed only after the join, because the waiter thread reads the pipe and the process
        // handle until it ends.
        Close(*running_);
        running_.reset();
    }
}
