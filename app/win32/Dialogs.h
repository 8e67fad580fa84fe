#pragma once

#include "core/Dialogs.h"

#include <string>
#include <vector>

#include <windows.h>

// UTF-8 (the core's text) and UTF-16 (Windows') at the window's edge.
std::wstring Wide(const std::string &utf8);
std::string Utf8(const std::wstring &wide);

// The caption of every message box that names none: the product name (it has no last word to cut).
inline constexpr const wchar_t *ApplicationTitle = L"Valdremo";

// A plain message box of the window: OK, no icon, the application title as caption.
void ShowMessage(HWND owner, const std::wstring &text);

// The message that closes a run: the short text as a message box shows it, OK, and "Whole List..."
// that opens details (every file with its reason) in a read-only box to scroll and copy; without
// details the plain message box. Modal to owner.
void ShowClosingMessage(HWND owner, const std::wstring &text, const std::wstring &details);

// The failure report: "Application Error", the exclamation icon, the procedure tag and line label.
void ReportApplicationError(HWND owner, const std::string &procedureTag, const std::string &description, int lineLabel);

// The shell's folder picker; empty when cancelled. The chosen path ends with a backslash.
std::wstring BrowseForFolder(HWND owner, const std::wstring &title, const std::wstring &startFolder);

// A small modal input box (prompt, caption, default text); false when cancelled.
bool InputBox(HWND owner, const std::wstring &prompt, const std::wstring &caption, std::wstring &text);

// The core's dialogs on Windows, modal to the owner window: message boxes, the input box above,
// the common open-file dialog, the shell's folder picker and ShellExecuteW.
class Win32Dialogs final : public Dialogs
{
public:
    void setOwner(HWND owner) { owner_ = owner; }

    Answer message(const std::string &text, const std::string &caption, Buttons buttons, Icon icon) override;
    // The closing message's form: OK and "Whole List..." opening the details (ShowClosingMessage).
    void messageWithDetails(const std::string &text, const std::string &details, const std::string &caption) override;
    std::string input(const std::string &prompt, const std::string &title, const std::string &defaultAnswer) override;
    // One file: its full path. Several: folder, backslash and name each, as the dialog gives them.
    // When the picked names overflow the dialog's buffer, says so and gives nothing.
    std::vector<std::string> openFiles(const std::string &title, const std::string &filter) override;
    // The chosen folder ends with a backslash.
    std::string pickFolder(const std::string &title, const std::string &startFolder) override;
    void openExternally(const std::string &target) override;

private:
    HWND owner_ = nullptr;
};
