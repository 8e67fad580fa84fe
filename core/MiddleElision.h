#pragma once

#include <functional>
#include <string>
#include <string_view>

// How wide a text shows (in pixels, or any unit the width is given in).
using MeasureText = std::function<int(std::string_view text)>;

// The mark put where a path is cut: "…" (U+2026).
inline constexpr const char *ElisionMark = "\xE2\x80\xA6";

// A path (UTF-8) made to fit width by cutting it in the middle, so that its file name stays
// visible: the path itself when it fits; otherwise as much of its head as fits, "…", and the last
// separator with the whole file name. When even "…" and the file name do not fit, the file name
// is kept from its end (the end tells numbered files apart): "…" and as much of the end as fits.
// Never cuts inside a character.
std::string ElideMiddle(std::string_view path, int width, const MeasureText &measure);
