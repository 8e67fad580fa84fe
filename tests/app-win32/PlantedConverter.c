/* Stands in %TEMP% as pcx2png.exe where someone else put it: if it ever runs, it leaves the file
   planted-ran beside itself. */
#include <windows.h>

int main(void)
{
    wchar_t path[MAX_PATH + 16];
    DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
    while (n > 0 && path[n - 1] != L'\\')
        --n;
    lstrcpyW(path + n, L"planted-ran");
    CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    return 0;
}
