#pragma once

#include <string>
#include <string_view>

// The product's name as the window caption shows it.
inline constexpr const char *ProductName = "Valdremo";

// The title made from a product name (UTF-8): the name without its last word, cut again until it
// is at most 40 characters (UTF-16 units, as the system counts them) long. A name without a blank
// has no word to drop and is kept whole; a title that has no blank left to cut at is clipped to
// 40 characters, never inside a character.
std::string ApplicationTitleFor(std::string_view productName);
