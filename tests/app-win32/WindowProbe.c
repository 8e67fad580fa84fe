/* Reads the state of a running valdremo.exe from outside, as another program on the same desktop:
   the client size, every control's place in client pixels (by control id), the number of rows and
   the text of an open message box. One line each:
     client W H
     control ID LEFT TOP WIDTH HEIGHT
     rows N
     message TEXT          (newlines as |)
   With the argument "close", asks the window to close (WM_CLOSE), as its close box would.
   Exit 1 when the window is not there. */
// windows.h first: commctrl.h builds on its types.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
// clang-format on

static DWORD windowProcess;

static BOOL CALLBACK printControl(HWND child, LPARAM parent)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(NULL, (HWND)parent, (POINT *)&r, 2);
    printf("control %d %ld %ld %ld %ld\n", GetDlgCtrlID(child), r.left, r.top, r.right - r.left, r.bottom - r.top);
    return TRUE;
}

static BOOL CALLBACK printMessageText(HWND child, LPARAM unused)
{
    wchar_t cls[64];
    (void)unused;
    GetClassNameW(child, cls, 64);
    if (lstrcmpiW(cls, L"Static") == 0) {
        wchar_t text[4096];
        char utf8[8192];
        int i;
        LRESULT n = SendMessageW(child, WM_GETTEXT, 4096, (LPARAM)text);
        if (n <= 0)
            return TRUE;
        for (i = 0; i < n; ++i)
            if (text[i] == L'\n' || text[i] == L'\r')
                text[i] = L'|';
        WideCharToMultiByte(CP_UTF8, 0, text, (int)n + 1, utf8, sizeof utf8, NULL, NULL);
        printf("message %s\n", utf8);
    }
    return TRUE;
}

static BOOL CALLBACK findMessageBox(HWND window, LPARAM unused)
{
    wchar_t cls[64];
    DWORD process = 0;
    (void)unused;
    GetWindowThreadProcessId(window, &process);
    GetClassNameW(window, cls, 64);
    if (process == windowProcess && lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(window)) {
        wchar_t caption[256];
        char utf8[512];
        GetWindowTextW(window, caption, 256);
        WideCharToMultiByte(CP_UTF8, 0, caption, -1, utf8, sizeof utf8, NULL, NULL);
        printf("caption %s\n", utf8);
        EnumChildWindows(window, printMessageText, 0);
    }
    return TRUE;
}

int main(int argc, char **argv)
{
    HWND window = FindWindowW(L"ValdremoForm1", NULL);
    RECT client;
    if (!window)
        return 1;
    if (argc > 1 && lstrcmpA(argv[1], "close") == 0)
        return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    GetWindowThreadProcessId(window, &windowProcess);
    GetClientRect(window, &client);
    printf("client %ld %ld\n", client.right, client.bottom);
    {
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        printf("origin %ld %ld\n", origin.x, origin.y);
    }
    EnumChildWindows(window, printControl, (LPARAM)window);
    printf("rows %ld\n", (long)SendMessageW(GetDlgItem(window, 1001), LVM_GETITEMCOUNT, 0, 0));
    EnumWindows(findMessageBox, 0);
    return 0;
}
