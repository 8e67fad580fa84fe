#pragma once

#include <string>
#include <string_view>

// The Windows side's one conversion: the core's UTF-8 to the system's UTF-16 and back.
// Bytes that are no UTF-8 become U+FFFD; an unpaired surrogate from the system becomes U+FFFD too.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
