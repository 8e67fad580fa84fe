#include "core/WildcardMatch.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
    const char *pattern;
    const char *name;
    bool matches;
};

TEST(WildcardMatch, MatchesAsAWindowsListingWould)
{
    const WildcardCase cases[] = {
        // every file
        {"*.*", "photo.pcx", true},
        {"*.*", "README", true}, // no dot, still every file
        {"*.*", ".hidden", true},
        {"*", "anything.at.all", true},
        // one extension, any letter case
        {"*.pcx", "photo.pcx", true},
        {"*.pcx", "PHOTO.PCX", true},
        {"*.pcx", "Photo.Pcx", true},
        {"*.PCX", "photo.pcx", true},
        {"*.pcx", "photo.pcx.bak", false},
        {"*.pcx", "photopcx", false},
        {"*.pcx", "a.b.pcx", true},
        {"*.pcx", ".pcx", true},
        {"*.pcx", "photo.pcxx", false},
        {"*.txt", "notes.txt", true},
        {"*.txt", "notes.pcx", false},
        {"*.ÄÖ", "datei.äö", true}, // case folding beyond ASCII
        // answers typed with a leading dot give two dots in a row
        {"*..pcx", "photo.pcx", false},
        {"*..pcx", "photo..pcx", true},
        // "*." means names without an extension
        {"*.", "README", true},
        {"*.", "notes.txt", false},
        // "?" is one character, or nothing before a dot or at the end
        {"?.pcx", "a.pcx", true},
        {"?.pcx", "ab.pcx", false},
        {"a?.pcx", "a.pcx", true},
        {"img??.pcx", "img07.pcx", true},
        {"*.pc?", "a.pcx", true},
        {"*.pc?", "a.pc", true},
        // other characters stand for themselves
        {"*.[ab]", "x.a", false},
        {"*.[ab]", "x.[ab]", true},
        {"*.p cx", "a.p cx", true},
        {"photo.pcx", "photo.pcx", true},
        {"photo.pcx", "photo2.pcx", false},
        // letter case beyond ASCII, as the system folds it
        {"ä*.pcx", "ÄPFEL.PCX", true},
        {"*.pcx", "ÉTÉ.PCX", true},
        {"été.*", "ÉTÉ", true},
        {"?té.pcx", "été.pcx", true},
        // many stars stay quick
        {"*a*a*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const WildcardCase &c : cases)
        EXPECT_EQ(WildcardPattern(c.pattern).matches(c.name), c.matches) << c.pattern << " vs " << c.name;
}

} // namespace
