#include "core/EventLoopYield.h"

#include <windows.h>

void GiveEventLoopATurn()
{
    // What is waiting now, not what arrives meanwhile: the turn ends even under a stream of input.
    MSG message;
    for (int pending = 0; pending < 1000 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++pending) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(int(message.wParam)); // the main loop must still see it
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
