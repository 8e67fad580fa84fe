/*
 * Keeps a fixed table of temporary files that a handler for fatal signals unlinks before letting
 * the same signal end the process. remember claims a free slot by compare-exchange, fills it, and
 * publishes it with a release store of Ready; the handler takes only Ready slots with an acquire
 * load, so it never reads a half-written name. forget hands the slot back. SignalBlock keeps the
 * calling thread from being interrupted between changing the file system and updating its slot.
 */
#include "codec/SignalCleanup.h"

#include <atomic>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// A fixed table, since the handler may only read memory and call async-signal-safe functions.
struct Entry {
    // Filling marks a slot that is claimed but not yet readable by the handler.
    enum : int { Free, Filling, Ready };
    std::atomic<int> state{Free};
    int folderFd = -1;
    char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int TableSize = 64;
Entry table[TableSize];

// Every signal whose default action ends the process (SIGKILL and SIGSTOP cannot be caught).
const int endingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,  SIGBUS,  SIGFPE,
                             SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,  SIGXCPU, SIGXFSZ,
                             SIGVTALRM, SIGPROF, SIGSYS,  SIGIO,   SIGPWR,  SIGSTKFLT};

void removeAndEnd(int sig)
{
    for (Entry &e : table)
        if (e.state.load(std::memory_order_acquire) == Entry::Ready)
            ::unlinkat(e.folderFd, e.name, 0);
    ::signal(sig, SIG_DFL);
    ::raise(sig); // delivered, with the default action, once the handler returns
}

void catchSignal(int sig)
{
    struct sigaction current {};
    // A failed query also leaves the signal as it was.
    if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction sa {};
    sa.sa_handler = removeAndEnd;
    // Every signal is blocked while the handler runs, so a second signal cannot interrupt the
    // unlink loop.
    sigfillset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

} // namespace

void SignalCleanup::install()
{
    for (int sig : endingSignals)
        catchSignal(sig);
    // Real-time signals end the process by default too.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        catchSignal(sig);
}

int SignalCleanup::remember(int folderFd, const std::string &name)
{
    // A name that would not fit the slot together with its terminator is not remembered.
    if (name.size() > NAME_MAX)
        return -1;
    for (int i = 0; i < TableSize; ++i) {
        int expected = Entry::Free;
        if (table[i].state.compare_exchange_strong(expected, Entry::Filling)) {
            table[i].folderFd = folderFd;
            std::memcpy(table[i].name, name.c_str(), name.size() + 1);
            table[i].state.store(Entry::Ready, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void SignalCleanup::forget(int handle)
{
    if (handle >= 0 && handle < TableSize)
        table[handle].state.store(Entry::Free, std::memory_order_release);
}

SignalBlock::SignalBlock()
{
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &old_);
}

SignalBlock::~SignalBlock()
{
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}
