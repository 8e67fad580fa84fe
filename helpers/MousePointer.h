#pragma once

// The main window's pointer states, with the numbers the window's pointer property takes.
enum class MousePointer { Default = 0, Busy = 11, Custom = 99 };
