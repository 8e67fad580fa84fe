#pragma once

#include <csignal>
#include <string>

// Temporary files that a signal ending the process removes before the process ends. Usable from
// several threads at once.
namespace SignalCleanup {

// Catches every signal whose default action ends the process, except those the parent chose to
// ignore and those something else (a sanitizer) already handles. The handler removes the
// remembered files and then ends the process by the same signal, so the parent sees the real cause.
void install();

// Remembers the file `name` in the folder open as `folderFd`. Returns a handle for forget(), or -1
// when too many files are remembered at once. Call with signals blocked (SignalBlock), after the
// file was created, so that a handler never removes a name that is not ours.
int remember(int folderFd, const std::string &name);
void forget(int handle);

} // namespace SignalCleanup

// Blocks every signal that can be blocked, in this thread, for the lifetime of the object: the file
// system and the remembered names then never disagree when a signal arrives.
class SignalBlock
{
public:
    SignalBlock();
    ~SignalBlock();
    SignalBlock(const SignalBlock &) = delete;
    SignalBlock &operator=(const SignalBlock &) = delete;

private:
    sigset_t old_;
};
