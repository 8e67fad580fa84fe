#pragma once

#include "Dialogs.h"
#include "core/ErrorTrap.h"

#include <string>

#include <windows.h>

// Runs a window message's handler so that no failure leaves it: Windows calls the window procedure
// from its own code, which a C++ exception must never cross. A failure ends the handler and shows
// as a plain message (its description, the application title); the window goes on, and the
// message's result is onFailure. The trapped handlers report their own failures before this.
template <class Handler> LRESULT RunWithoutTrap(HWND owner, LRESULT onFailure, Handler &&handler) noexcept
{
    std::wstring description;
    try {
        return handler();
    } catch (...) {
        try {
            description = Wide(DescribeCurrentException());
        } catch (...) {
            description = L"Out of memory";
        }
    }
    // Shown after the catch: the message box runs a message loop of its own, and nothing of the
    // failure is kept alive while it does.
    try {
        ShowMessage(owner, description);
    } catch (...) {}
    return onFailure;
}
