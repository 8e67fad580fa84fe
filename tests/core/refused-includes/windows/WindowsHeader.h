#pragma once

// clang-format off
#  include <Windows.h>
// clang-format on
