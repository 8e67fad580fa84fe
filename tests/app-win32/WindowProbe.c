/* Reads the state of a running valdremo.exe from outside, as another program on the same desktop:
   the client size, every control's place in client pixels (by control id), the number of rows and
   the text of an open message box. One line each:
     client W H
     control ID LEFT TOP WIDTH HEIGHT
     rows N
     message TEXT          (newlines as |)
     tabstop ID            (a control Tab can reach: visible, enabled, WS_TABSTOP)
     focus ID              (the control with the keyboard focus; 0 for none or another window)
     cursor HANDLE         (the pointer shown now)
   With the argument "close", asks the window to close (WM_CLOSE), as its close box would.
   With "drop PATH...", drops those files or folders on the list as Explorer would (WM_DROPFILES
   with a DROPFILES block).
   With "volatile-settings", makes HKEY_CURRENT_USER\Software\Kavrintel a volatile key, below which
   the registry refuses to create the settings' lasting key: every settings write then fails.
   Exit 1 when the window is not there. */
// windows.h first: commctrl.h builds on its types.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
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

static BOOL CALLBACK printTabStop(HWND child, LPARAM unused)
{
    (void)unused;
    if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(child) && IsWindowEnabled(child))
        printf("tabstop %d\n", GetDlgCtrlID(child));
    return TRUE;
}

static void printFocus(HWND window)
{
    GUITHREADINFO info;
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info) && info.hwndFocus
        && GetParent(info.hwndFocus) == window)
        printf("focus %d\n", GetDlgCtrlID(info.hwndFocus));
    else
        printf("focus 0\n");
}

/* The pointer's handle is only a number here: another process may not read the picture behind it,
   but the same number means the same pointer. */
static void printCursor(void)
{
    CURSORINFO cursor;
    cursor.cbSize = sizeof cursor;
    if (GetCursorInfo(&cursor))
        printf("cursor %p\n", (void *)cursor.hCursor);
}

/* Drops the paths (in the command line's code page) on the list as a DROPFILES block: the header,
   then the wide names, each ended by a zero, and one more zero at the end. A drop's memory must be
   the receiving process's own (Wine does not carry a global memory handle to another process), so
   the block is written into valdremo's memory, where it reads as a fixed global memory block. */
static int dropOnList(HWND list, int count, char **paths)
{
    size_t chars = 1, bytes;
    int i;
    DWORD process = 0;
    HANDLE target;
    void *remote;
    DROPFILES *drop;
    wchar_t *names;
    BOOL written;
    for (i = 0; i < count; ++i)
        chars += (size_t)MultiByteToWideChar(CP_ACP, 0, paths[i], -1, NULL, 0);
    bytes = sizeof(DROPFILES) + chars * sizeof(wchar_t);
    drop = (DROPFILES *)calloc(1, bytes);
    if (!drop)
        return 1;
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    names = (wchar_t *)(drop + 1);
    for (i = 0; i < count; ++i)
        names += MultiByteToWideChar(CP_ACP, 0, paths[i], -1, names, (int)chars);
    *names = 0;
    GetWindowThreadProcessId(list, &process);
    target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    if (!target) {
        free(drop);
        return 1;
    }
    remote = VirtualAllocEx(target, NULL, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    written = remote && WriteProcessMemory(target, remote, drop, bytes, NULL);
    CloseHandle(target);
    free(drop);
    return written && PostMessageW(list, WM_DROPFILES, (WPARAM)remote, 0) ? 0 : 1;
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
    if (argc > 1 && lstrcmpA(argv[1], "volatile-settings") == 0) {
        HKEY key;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kavrintel", 0, NULL, REG_OPTION_VOLATILE, KEY_WRITE, NULL,
                            &key, NULL)
            != ERROR_SUCCESS)
            return 1;
        RegCloseKey(key);
        return 0;
    }
    if (!window)
        return 1;
    if (argc > 1 && lstrcmpA(argv[1], "close") == 0)
        return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    if (argc > 2 && lstrcmpA(argv[1], "drop") == 0)
        return dropOnList(GetDlgItem(window, 1001), argc - 2, argv + 2);
    GetWindowThreadProcessId(window, &windowProcess);
    GetClientRect(window, &client);
    printf("client %ld %ld\n", client.right, client.bottom);
    {
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        printf("origin %ld %ld\n", origin.x, origin.y);
    }
    EnumChildWindows(window, printControl, (LPARAM)window);
    EnumChildWindows(window, printTabStop, 0);
    printFocus(window);
    printCursor();
    printf("rows %ld\n", (long)SendMessageW(GetDlgItem(window, 1001), LVM_GETITEMCOUNT, 0, 0));
    EnumWindows(findMessageBox, 0);
    return 0;
}
