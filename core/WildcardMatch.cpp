#include "core/WildcardMatch.h"

#include "core/TextCase.h"
#include "core/Utf8.h"

#include <algorithm>

namespace {
// The text as UTF-16 units, the units a Windows listing matches "?" against.
std::u16string utf16Of(std::string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = NextCodePoint(text, at);
        if (code >= 0x10000) {
            units += char16_t(0xD800 + ((code - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += char16_t(code);
        }
    }
    return units;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

WildcardPattern::WildcardPattern(std::string_view pattern)
{
    const std::string foldedText = CaseFolded(pattern);
    const std::u16string folded = utf16Of(foldedText);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const char16_t c = folded[i];
        const char16_t next = i + 1 < folded.size() ? folded[i + 1] : u'\0';
        if (c == u'*')
            tokens_.push_back({next == u'.' ? StarBeforeDot : Star, c});
        else if (c == u'?')
            tokens_.push_back({QuestionMark, c});
        else if (c == u'.' && (next == u'\0' || next == u'*' || next == u'?'))
            tokens_.push_back({DotOrEnd, c});
        else
            tokens_.push_back({Literal, c});
    }
    matchesEverything_ = foldedText == "*" || foldedText == "*.*";
    // The common "*.pcx": the star stops before the last dot, so the name must end with ".pcx".
    const std::string_view extension = std::string_view(foldedText).substr(std::min<std::size_t>(2, foldedText.size()));
    if (foldedText.starts_with("*.") && !extension.empty() && isAscii(extension)
        && extension.find_first_of("*?.") == std::string_view::npos)
        plainSuffix_ = foldedText.substr(1);
}

bool WildcardPattern::matches(std::string_view name) const
{
    if (matchesEverything_)
        return true;
    if (!plainSuffix_.empty()) {
        if (name.size() < plainSuffix_.size())
            return false;
        const std::string_view tail = name.substr(name.size() - plainSuffix_.size());
        // ASCII bytes are whole characters in UTF-8 and fold on their own, so an ASCII tail is
        // compared byte by byte; a name with another tail (a letter that may fold to ASCII) is folded whole.
        if (isAscii(tail))
            return std::equal(tail.begin(), tail.end(), plainSuffix_.begin(),
                              [](char a, char b) { return asciiLower(a) == b; });
        const std::string folded = CaseFolded(name);
        return folded.ends_with(plainSuffix_);
    }
    const std::u16string n = utf16Of(CaseFolded(name));
    const std::size_t lastDotAt = n.rfind(u'.');
    const std::ptrdiff_t lastDot = lastDotAt == std::u16string::npos ? -1 : std::ptrdiff_t(lastDotAt);
    const std::ptrdiff_t nameLength = std::ptrdiff_t(n.size());
    const std::ptrdiff_t tokenCount = std::ptrdiff_t(tokens_.size());

    // can[j] after processing token i: the tokens from i on match the name from j on.
    // Filled from the last token back, so the work is tokens × characters, never exponential.
    std::vector<char> can(size_t(nameLength) + 1, 0), next(size_t(nameLength) + 1, 0);
    next[size_t(nameLength)] = 1; // no tokens left matches only the empty rest
    for (std::ptrdiff_t i = tokenCount - 1; i >= 0; --i) {
        const Token &t = tokens_[size_t(i)];
        for (std::ptrdiff_t j = nameLength; j >= 0; --j) {
            const bool atEnd = j == nameLength;
            const char16_t c = atEnd ? u'\0' : n[size_t(j)];
            bool ok = false;
            switch (t.kind) {
            case Literal:
                ok = !atEnd && c == t.ch && next[size_t(j + 1)];
                break;
            case Star:
                ok = next[size_t(j)] || (!atEnd && can[size_t(j + 1)]);
                break;
            case StarBeforeDot:
                ok = next[size_t(j)] || (!atEnd && j != lastDot && can[size_t(j + 1)]);
                break;
            case DotOrEnd:
                ok = (!atEnd && c == u'.' && next[size_t(j + 1)]) || (atEnd && next[size_t(j)]);
                break;
            case QuestionMark:
                ok = (!atEnd && c != u'.' && next[size_t(j + 1)]) || ((atEnd || c == u'.') && next[size_t(j)]);
                break;
            }
            can[size_t(j)] = ok ? 1 : 0;
        }
        std::swap(can, next);
    }
    return next[0] != 0;
}
