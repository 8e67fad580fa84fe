/*
 * Provides the Windows side of the core's dialogs: UTF-8/UTF-16 conversion, message boxes, the
 * shell folder picker, the common open dialog, and two dialogs built in memory from templates.
 * TemplateWriter emits a dialog template word by word: InputBox and DialogFrame write its header,
 * and item() writes each control. DialogBoxIndirectParamW then runs it with a procedure that
 * receives its state as the init parameter and keeps it in DWLP_USER. The closing message is laid
 * out once its text is measured, and its Whole List button opens a second modal dialog with the
 * details. Win32Dialogs forwards each core call to these, with its owner window.
 */
#include "Dialogs.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

std::wstring Wide(const std::string &utf8)
{
    // Empty input returns at once. The first MultiByteToWideChar call measures, and the second
    // fills a string of that size.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    // Same measure-then-fill pattern as Wide, in the other direction.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void ShowMessage(HWND owner, const std::wstring &text)
{
    MessageBoxW(owner, text.c_str(), ApplicationTitle, MB_OK);
}

void ReportApplicationError(HWND owner, const std::string &procedureTag, const std::string &description, int lineLabel)
{
    const std::wstring text = Wide(description) + L"\r\nin " + Wide(procedureTag) + L" at line "
        + std::to_wstring(lineLabel) + L"\r\r\nPlease email screenshot of this message to support@kavrintel.example";
    MessageBoxW(owner, text.c_str(), L"Application Error", MB_OK | MB_ICONEXCLAMATION);
}

namespace {
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data)
{
    // When the picker opens, the start folder passed in data is selected; TRUE says data is a path
    // string, not an item list.
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}
} // namespace

std::wstring BrowseForFolder(HWND owner, const std::wstring &title, const std::wstring &startFolder)
{
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    info.lpfn = BrowseCallback;
    // The string's buffer outlives the picker because SHBrowseForFolderW returns only after the
    // dialog closes.
    info.lParam = startFolder.empty() ? 0 : reinterpret_cast<LPARAM>(startFolder.c_str());
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list)
        return {};
    // 32768 wide characters is the longest extended path, so the buffer fits any path the shell
    // returns.
    std::vector<wchar_t> path(32768, L'\0');
    const bool ok = SHGetPathFromIDListEx(list, path.data(), DWORD(path.size()), GPFIDL_DEFAULT);
    // The item list from the picker is freed with CoTaskMemFree whether or not a path was
    // obtained.
    CoTaskMemFree(list);
    if (!ok || path[0] == L'\0')
        return {};
    std::wstring chosen(path.data());
    if (chosen.back() != L'\\')
        chosen += L'\\';
    return chosen;
}

namespace {
// Passed from InputBox to its dialog procedure: the prompt to show, and the string that holds the
// default and receives the answer.
struct InputBoxState {
    const std::wstring *prompt;
    std::wstring *text;
};

enum { PromptId = 100, EditId = 101 };

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto *state = reinterpret_cast<InputBoxState *>(lParam);
        // The state pointer is kept in the dialog so WM_COMMAND can reach it later.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, PromptId, state->prompt->c_str());
        SetDlgItemTextW(dialog, EditId, state->text->c_str());
        // The answer box has the focus with its text selected, so typing replaces the default.
        SetFocus(GetDlgItem(dialog, EditId));
        SendDlgItemMessageW(dialog, EditId, EM_SETSEL, 0, -1);
        // Returning FALSE keeps the focus set above instead of the dialog's default choice.
        return FALSE;
    }
    case WM_COMMAND:
        // Only OK writes the answer; Cancel leaves the caller's text as it was.
        if (LOWORD(wParam) == IDOK) {
            auto *state = reinterpret_cast<InputBoxState *>(GetWindowLongPtrW(dialog, DWLP_USER));
            // The length plus one for the terminator is read, then the string is cut back to the
            // length.
            const int length = GetWindowTextLengthW(GetDlgItem(dialog, EditId));
            std::wstring text(std::size_t(length) + 1, L'\0');
            GetDlgItemTextW(dialog, EditId, text.data(), length + 1);
            text.resize(std::size_t(length));
            *state->text = text;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// An in-memory dialog template: a prompt, an edit box, OK and Cancel.
class TemplateWriter
{
public:
    // The template is built from 16-bit words, the unit a dialog template is made of.
    void word(WORD w) { data_.push_back(w); }
    void dword(DWORD d)
    {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void text(const wchar_t *s)
    {
        // Writes each character including the terminating zero.
        do
            word(WORD(*s));
        while (*s++);
    }
    void align()
    {
        // Items must start on a DWORD boundary, and with WORD storage an odd word count needs one
        // padding word.
        if (data_.size() % 2)
            word(0);
    }
    // Writes an item: style with WS_CHILD and WS_VISIBLE, zero extended style, position and size
    // in dialog units, and id. Then come 0xFFFF and a predefined class atom (0x0080 button, 0x0081
    // edit, 0x0082 static), the caption, and a zero count of creation data.
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const wchar_t *caption)
    {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(WORD(x));
        word(WORD(y));
        word(WORD(cx));
        word(WORD(cy));
        word(id);
        word(0xFFFF);
        word(cls);
        text(caption);
        word(0);
    }
    const WORD *data() const { return data_.data(); }

private:
    std::vector<WORD> data_;
};
} // namespace

bool InputBox(HWND owner, const std::wstring &prompt, const std::wstring &caption, std::wstring &text)
{
    TemplateWriter t;
    // The header holds style, extended style, item count 4, position 0,0, and size 240 by 80
    // dialog units. After that come no menu, the default class, the caption, and the point size
    // and face name that DS_SETFONT requires.
    t.dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.dword(0);
    t.word(4);
    t.word(0);
    t.word(0);
    t.word(240);
    t.word(80);
    t.word(0);
    t.word(0);
    t.text(caption.c_str());
    t.word(8);
    t.text(L"MS Shell Dlg");
    t.item(SS_LEFT, 7, 7, 170, 40, PromptId, 0x0082, L"");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 185, 7, 48, 14, IDOK, 0x0080, L"OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 185, 25, 48, 14, IDCANCEL, 0x0080, L"Cancel");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 58, 226, 14, EditId, 0x0081, L"");
    // state outlives the dialog because DialogBoxIndirectParamW returns only when the dialog ends.
    InputBoxState state{&prompt, &text};
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATE>(t.data()), owner,
                                   InputBoxProc, reinterpret_cast<LPARAM>(&state))
        == IDOK;
}

Dialogs::Answer Win32Dialogs::message(const std::string &text, const std::string &caption, Buttons buttons, Icon icon)
{
    const UINT style =
        (buttons == Buttons::YesNo ? MB_YESNO : MB_OK) | (icon == Icon::Warning ? MB_ICONEXCLAMATION : 0);
    const int result = MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(), style);
    // With only OK the result is not looked at; for YesNo, anything but IDYES counts as No.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == IDYES ? Answer::Yes : Answer::No;
}

void Win32Dialogs::messageWithDetails(const std::string &text, const std::string &details, const std::string &)
{
    ShowClosingMessage(owner_, Wide(text), Wide(details));
}

std::string Win32Dialogs::input(const std::string &prompt, const std::string &title, const std::string &defaultAnswer)
{
    std::wstring text = Wide(defaultAnswer);
    return InputBox(owner_, Wide(prompt), Wide(title), text) ? Utf8(text) : std::string();
}

std::vector<std::string> Win32Dialogs::openFiles(const std::string &title, const std::string &filter)
{
    // "Name (*.ext)" becomes the dialog's pair "Name (*.ext)", "*.ext", each ended by a zero.
    const std::wstring name = Wide(filter);
    // For "Images (*.pcx)", open is 7 and close is 13, so the pattern is "*.pcx". Without a
    // bracket pair the pattern is "*.*".
    const std::size_t open = name.rfind(L'('), close = name.rfind(L')');
    const std::wstring pattern =
        open != std::wstring::npos && close > open ? name.substr(open + 1, close - open - 1) : L"*.*";
    // The explicit zeros plus the string's own terminator end the list with the two zeros the
    // dialog needs.
    std::wstring filters = name + L'\0' + pattern + L'\0';
    const std::wstring caption = Wide(title);

    // A buffer far beyond one path; when the picked names still overflow it, the dialog says so.
    std::vector<wchar_t> names(65536, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = DWORD(names.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            ShowMessage(owner_,
                        L"You've selected too many files to add.\r\rPlease try adding via the \"Add All\" "
                        L"button.");
        return {};
    }
    // One name: the full path. Several: the folder, then each name, each ended by a zero.
    std::vector<std::string> picked;
    const std::wstring first(names.data());
    const wchar_t *next = names.data() + first.size() + 1;
    // A zero right after the first string means one file was picked. Otherwise the first string is
    // the folder and names follow until an empty string; "C:\in", "a.pcx", "b.pcx" give
    // C:\in\a.pcx and C:\in\b.pcx.
    if (*next == L'\0') {
        picked.push_back(Utf8(first));
    } else {
        for (; *next; next += std::wcslen(next) + 1)
            picked.push_back(Utf8(first + L"\\" + next));
    }
    return picked;
}

std::string Win32Dialogs::pickFolder(const std::string &title, const std::string &startFolder)
{
    return Utf8(BrowseForFolder(owner_, Wide(title), Wide(startFolder)));
}

void Win32Dialogs::openExternally(const std::string &target)
{
    // The shell's default action: a folder window, or the browser for a web address.
    ShellExecuteW(owner_, nullptr, Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {
enum { ClosingTextId = 100, WholeListId = 101 };

// Multiline edit controls break lines at CR LF, so each LF gets a CR before it.
std::wstring WithCrLf(const std::wstring &text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// The dialog's frame and font, without controls: caption, size in dialog units, item count.
TemplateWriter DialogFrame(const wchar_t *caption, short width, short height, WORD items)
{
    // Same header layout as InputBox's, with caption, size and item count taken from the
    // arguments.
    TemplateWriter t;
    t.dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.dword(0);
    t.word(items);
    t.word(0);
    t.word(0);
    t.word(WORD(width));
    t.word(WORD(height));
    t.word(0);
    t.word(0);
    t.text(caption);
    t.word(8);
    t.text(L"MS Shell Dlg");
    return t;
}

INT_PTR CALLBACK WholeListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // lParam is the details text, set once into the read-only edit box.
        SetDlgItemTextW(dialog, ClosingTextId, reinterpret_cast<const wchar_t *>(lParam));
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    // OK and Escape both end the dialog the same way.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

// Every file with its reason, in a read-only box the user can scroll and copy from.
void ShowWholeList(HWND owner, const std::wstring &details)
{
    TemplateWriter t = DialogFrame(ApplicationTitle, 400, 260, 2);
    t.item(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER
               | WS_TABSTOP,
           7, 7, 386, 224, ClosingTextId, 0x0081, L"");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 343, 238, 50, 15, IDOK, 0x0080, L"OK");
    // text is kept alive here until the modal dialog returns, since the procedure receives only
    // its pointer.
    const std::wstring text = WithCrLf(details);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATE>(t.data()), owner, WholeListProc,
                            reinterpret_cast<LPARAM>(text.c_str()));
}

struct ClosingMessageState {
    const std::wstring *text;
    const std::wstring *details;
};

// Sizes the text to what it holds, as a message box does, and puts the buttons below it.
void FitClosingMessage(HWND dialog, const std::wstring &text)
{
    HWND label = GetDlgItem(dialog, ClosingTextId);
    // Margins of 7 and the button size of 60 by 14 dialog units are turned into pixels for this
    // dialog's font.
    RECT margin{7, 7, 7, 7};
    MapDialogRect(dialog, &margin);
    RECT button{0, 0, 60, 14};
    MapDialogRect(dialog, &button);
    HDC dc = GetDC(label);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font);
    RECT needed{0, 0, 0, 0};
    // DT_CALCRECT only measures: needed grows to the text's width and height in the label's font,
    // with lines broken at the text's own line breaks.
    DrawTextW(dc, text.c_str(), int(text.size()), &needed, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    const HMONITOR monitor = MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(monitor, &screen);
    const int maxWidth = (screen.rcWork.right - screen.rcWork.left) * 3 / 4;
    const int maxHeight = (screen.rcWork.bottom - screen.rcWork.top) * 3 / 4;
    // The width is at least two buttons plus a margin and at most three quarters of the work area.
    // A 150-pixel text with 90-pixel buttons and 10-pixel margins gives max(150, 190) = 190.
    const int width = std::min(std::max<int>(needed.right, 2 * button.right + margin.left), maxWidth);
    const int height = std::min<int>(needed.bottom, maxHeight);
    MoveWindow(label, margin.left, margin.top, width, height, FALSE);
    const int buttonsTop = margin.top + height + margin.top;
    // Whole List sits at the left under the text, and OK is aligned with the text's right edge.
    MoveWindow(GetDlgItem(dialog, WholeListId), margin.left, buttonsTop, button.right, button.bottom, FALSE);
    MoveWindow(GetDlgItem(dialog, IDOK), margin.left + width - button.right, buttonsTop, button.right, button.bottom,
               FALSE);
    RECT frame{0, 0, margin.left + width + margin.left, buttonsTop + button.bottom + margin.top};
    // The client size is grown to the outer window size that the dialog's styles need.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int outerWidth = frame.right - frame.left;
    const int outerHeight = frame.bottom - frame.top;
    RECT ownerRect = screen.rcWork;
    // The dialog is centred on the owner if there is one, else on the work area, but never placed
    // left of or above the work area.
    if (HWND owner = GetWindow(dialog, GW_OWNER))
        GetWindowRect(owner, &ownerRect);
    const int x = ownerRect.left + (ownerRect.right - ownerRect.left - outerWidth) / 2;
    const int y = ownerRect.top + (ownerRect.bottom - ownerRect.top - outerHeight) / 2;
    SetWindowPos(dialog, nullptr, std::max<int>(x, screen.rcWork.left), std::max<int>(y, screen.rcWork.top), outerWidth,
                 outerHeight, SWP_NOZORDER);
}

INT_PTR CALLBACK ClosingMessageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto *state = reinterpret_cast<const ClosingMessageState *>(lParam);
        SetDlgItemTextW(dialog, ClosingTextId, state->text->c_str());
        // Layout runs after the text is set and before the dialog is shown, so the dialog first
        // appears at its fitted size.
        FitClosingMessage(dialog, *state->text);
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == WholeListId) {
            const auto *state = reinterpret_cast<const ClosingMessageState *>(GetWindowLongPtrW(dialog, DWLP_USER));
            // The whole list opens modal to this dialog, which stays open behind it.
            ShowWholeList(dialog, *state->details);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
} // namespace

void ShowClosingMessage(HWND owner, const std::wstring &text, const std::wstring &details)
{
    // Without details there is nothing to list, so a plain message box is shown.
    if (details.empty()) {
        ShowMessage(owner, text);
        return;
    }
    // Laid out at its first message, once the text is measured.
    TemplateWriter t = DialogFrame(ApplicationTitle, 200, 80, 3);
    // These positions are only a start; FitClosingMessage moves and sizes all three controls.
    t.item(SS_LEFT | SS_NOPREFIX, 7, 7, 186, 40, ClosingTextId, 0x0082, L"");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 7, 58, 60, 14, WholeListId, 0x0080, L"Whole List...");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 133, 58, 60, 14, IDOK, 0x0080, L"OK");
    ClosingMessageState state{&text, &details};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATE>(t.data()), owner,
                            ClosingMessageProc, reinterpret_cast<LPARAM>(&state));
}
