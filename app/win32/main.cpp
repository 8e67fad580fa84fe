#include "Dialogs.h"
#include "MainWindow.h"

#include <string>
#include <vector>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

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
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(GetActiveWindow(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    OleUninitialize();
    return int(message.wParam);
}
