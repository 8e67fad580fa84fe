#include "Dialogs.h"
#include "MainWindow.h"

#include <string>
#include <vector>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

namespace {
// Enter on a focused push button presses it, as Space does. The dialog manager presses only a
// dialog's default button, and this window is no dialog.
bool PressedFocusedButton(const MSG &message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || message.hwnd != GetFocus())
        return false;
    wchar_t className[16] = {};
    GetClassNameW(message.hwnd, className, 16);
    const LONG_PTR type = GetWindowLongPtrW(message.hwnd, GWL_STYLE) & BS_TYPEMASK;
    if (lstrcmpiW(className, L"Button") != 0 || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON))
        return false;
    if (!(message.lParam & (1 << 30))) // not again while the key is held down
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    OleInitialize(nullptr);

    // valdremo.exe FILE|FOLDER...: the items are listed at start, as a drop would list them.
    std::vector<std::string> items;
    int count = 0;
    if (wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            // Relative names are taken from the folder the program was started in.
            wchar_t full[32768];
            const DWORD n = GetFullPathNameW(arguments[i], 32768, full, nullptr);
            items.push_back(Utf8(n > 0 && n < 32768 ? std::wstring(full, n) : std::wstring(arguments[i])));
        }
        LocalFree(arguments);
    }

    MainWindow window;
    if (!window.create(instance, items))
        return 1;
    MSG message;
    // IsDialogMessage gives the window the dialog keys: Tab and Shift+Tab, the arrows within the
    // option group, Space on a button.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (PressedFocusedButton(message))
            continue;
        if (!IsDialogMessageW(GetActiveWindow(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    OleUninitialize();
    return int(message.wParam);
}
