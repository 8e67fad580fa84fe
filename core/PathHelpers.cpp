#include "core/PathHelpers.h"

#include "core/Utf8.h"

#include <algorithm>

char separatorOf(PathStyle style)
{
    return style == PathStyle::Windows ? '\\' : '/';
}

bool IsSeparator(char c, PathStyle style)
{
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

bool EndsWithSeparator(std::string_view path, PathStyle style)
{
    return !path.empty() && IsSeparator(path.back(), style);
}

namespace {
bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:" with the separator that makes it a drive root, or without one.
bool isDriveRoot(std::string_view path, PathStyle style)
{
    if (style != PathStyle::Windows || path.size() < 2 || path.size() > 3 || !isAsciiLetter(path[0]) || path[1] != ':')
        return false;
    return path.size() == 2 || IsSeparator(path[2], style);
}
} // namespace

bool IsRootFolder(std::string_view path, PathStyle style)
{
    if (path.empty())
        return false;
    if (isDriveRoot(path, style))
        return true;
    return std::all_of(path.begin(), path.end(), [style](char c) { return IsSeparator(c, style); });
}

std::string WithoutTrailingSeparator(std::string_view path, PathStyle style)
{
    std::string_view result = path;
    while (result.size() > 1 && IsSeparator(result.back(), style) && !isDriveRoot(result, style))
        result.remove_suffix(1);
    return std::string(result);
}

std::string WithOneTrailingSeparator(std::string_view path, PathStyle style)
{
    std::string result = WithoutTrailingSeparator(path, style);
    if (!EndsWithSeparator(result, style))
        result += separatorOf(style);
    return result;
}

std::string GetFileName(std::string_view path, PathStyle style)
{
    const std::size_t last = path.rfind(separatorOf(style));
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string GetFolderPath(std::string_view path, PathStyle style)
{
    const std::size_t last = path.rfind(separatorOf(style));
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string RemoveExtension(std::string_view name)
{
    const std::size_t lastDot = name.rfind('.');
    return std::string(lastDot != std::string_view::npos && lastDot >= 1 ? name.substr(0, lastDot) : name);
}

namespace {
// One left-to-right pass that turns each pair of separators into one without looking again at
// what it produced: three in a row become two, four become two.
std::string collapsePairs(std::string_view text, char separator)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}
} // namespace

std::string CleanBackslashes(std::string_view path, PathStyle style)
{
    const char separator = separatorOf(style);
    std::size_t leading = 0;
    while (leading < path.size() && path[leading] == separator)
        ++leading;
    std::string rest = collapsePairs(path.substr(leading), separator);
    if (leading == 0)
        return rest;
    // A rooted path keeps its single separator. A longer leading run is a network path on Windows
    // and keeps exactly its pair there; on POSIX it means the root, so it becomes one.
    const std::size_t keep = (leading >= 2 && style == PathStyle::Windows) ? 2 : 1;
    return std::string(keep, separator) + rest;
}

bool HasInvalidCharacters(std::string_view name)
{
    for (std::size_t at = 0; at < name.size();) {
        const char32_t code = NextCodePoint(name, at);
        // InvalidCodePoint covers U+FFFD itself and every byte sequence that is no UTF-8.
        if (code < 32 || (code >= 127 && code <= 159) || code == 63 || code == InvalidCodePoint)
            return true;
    }
    return false;
}
