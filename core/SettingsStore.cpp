/*
 * Turns truth values into stored setting text and back: the words "true" and "false" are tried
 * first, ignoring ASCII case, then any finite number once blanks are trimmed, and anything else
 * raises a TypeMismatch failure.
 */
#include "core/SettingsStore.h"

#include "core/Failure.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
bool isAsciiWordIgnoringCase(std::string_view text, std::string_view lowerWord)
{
    // The lengths must match as well, so "tru" or " true" is no match here and goes on to the
    // number check.
    return std::equal(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(),
                      [](char c, char lower) { return (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == lower; });
}
} // namespace

namespace Settings {

std::string SettingTextOf(bool value)
{
    return value ? "True" : "False";
}

bool SettingToBool(std::string_view text)
{
    if (isAsciiWordIgnoringCase(text, "true"))
        return true;
    if (isAsciiWordIgnoringCase(text, "false"))
        return false;

    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first != std::string_view::npos) {
        std::string_view number = text.substr(first, text.find_last_not_of(blanks) - first + 1);
        // from_chars does not take a leading "+", so one is dropped; "+-1" keeps it and fails
        // instead of reading as -1, and a lone "+" fails as well.
        if (number.size() > 1 && number.front() == '+' && number[1] != '-')
            number.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars also reads "inf" and "nan", which are no numbers a user would store.
        if (error == std::errc() && end == number.data() + number.size() && std::isfinite(value))
            return value != 0.0;
    }
    // Also reached for empty or all-blank text.
    throw Failure("Type mismatch", ErrorNumber::TypeMismatch);
}

} // namespace Settings
