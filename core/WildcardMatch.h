#pragma once

#include <string>
#include <string_view>
#include <vector>

// Matches a file name against a wildcard pattern the way a Windows directory listing does, so
// that patterns typed for that system keep their meaning:
//  - letter case is ignored ("*.pcx" finds PHOTO.PCX);
//  - "*" matches any run of characters and "?" any one character (a UTF-16 unit, as there);
//  - "*" followed by "." stops before the name's last dot, and a "." that ends the pattern or
//    precedes "*" or "?" also matches the end of a name without an extension, so "*.*" matches
//    every name, with or without a dot, and "*." matches only names without an extension;
//  - "?" before a dot or at the end also matches nothing ("a?.txt" finds a.txt).
// Every other character, "[" and "]" included, stands for itself. Pattern and names are UTF-8.
// Prepared once, for matching many names against one pattern.
class WildcardPattern
{
public:
    explicit WildcardPattern(std::string_view pattern);
    bool matches(std::string_view name) const;

private:
    enum Kind : char { Literal, Star, StarBeforeDot, DotOrEnd, QuestionMark };
    struct Token {
        Kind kind;
        char16_t ch;
    };
    std::vector<Token> tokens_;
    bool matchesEverything_ = false;
    std::string plainSuffix_; // "*.ext" with a plain ASCII ext: the name ends with ".ext"; empty otherwise
};
