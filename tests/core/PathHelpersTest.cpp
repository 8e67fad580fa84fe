#include "core/PathHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct PathCase {
    PathStyle style;
    std::string input;
    std::string expected;
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << (c.style == PathStyle::Windows ? "Windows " : "Posix ") << '"' << c.input << '"';
}

constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

class GetFileNameTable : public ::testing::TestWithParam<PathCase>
{};
TEST_P(GetFileNameTable, TextAfterLastSeparator)
{
    EXPECT_EQ(GetFileName(GetParam().input, GetParam().style), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(PathHelpers, GetFileNameTable,
                         ::testing::Values(PathCase{W, R"(C:\in\photo.pcx)", "photo.pcx"},
                                           PathCase{W, "photo.pcx", "photo.pcx"}, PathCase{W, R"(C:\in\)", ""},
                                           PathCase{W, R"(\\server\share\a.pcx)", "a.pcx"}, PathCase{W, "", ""},
                                           // the other style's separator is an ordinary character
                                           PathCase{W, "/in/photo.pcx", "/in/photo.pcx"},
                                           PathCase{P, "/in/photo.pcx", "photo.pcx"},
                                           PathCase{P, "photo.pcx", "photo.pcx"}, PathCase{P, "/in/", ""},
                                           PathCase{P, "/", ""}, PathCase{P, R"(/in/a\b.pcx)", R"(a\b.pcx)"},
                                           PathCase{P, "/ünï/çödé €.pcx", "çödé €.pcx"}));

class GetFolderPathTable : public ::testing::TestWithParam<PathCase>
{};
TEST_P(GetFolderPathTable, TextUpToAndIncludingLastSeparator)
{
    EXPECT_EQ(GetFolderPath(GetParam().input, GetParam().style), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(PathHelpers, GetFolderPathTable,
                         ::testing::Values(PathCase{W, R"(C:\in\photo.pcx)", R"(C:\in\)"}, PathCase{W, "photo.pcx", ""},
                                           PathCase{W, R"(C:\photo.pcx)", R"(C:\)"},
                                           PathCase{W, R"(\\server\share\a.pcx)", R"(\\server\share\)"},
                                           PathCase{W, "", ""}, PathCase{P, "/in/photo.pcx", "/in/"},
                                           PathCase{P, "photo.pcx", ""}, PathCase{P, "/photo.pcx", "/"},
                                           PathCase{P, "/in/", "/in/"}, PathCase{P, "", ""}));

TEST(RemoveExtension, CutsBeforeTheLastDotUnlessItIsTheFirstCharacter)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.b.pcx", "a.b"},
        {"photo.pcx", "photo"},
        {".pcx", ".pcx"},
        {"readme", "readme"},
        {"photo", "photo"},
        {"photo.", "photo"},
        {"", ""},
        {".", "."},
        {"x.", "x"},
        {"..a", "."},
        {"dir.d/file", "dir"}, // meant for bare names
        {"bild.PCX", "bild"},
        {"ñandú.pcx", "ñandú"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(RemoveExtension(input), expected) << input;
}

class CleanBackslashesTable : public ::testing::TestWithParam<PathCase>
{};
TEST_P(CleanBackslashesTable, CollapsesPairsAndKeepsTheLeadingRunAsTheStyleNeeds)
{
    EXPECT_EQ(CleanBackslashes(GetParam().input, GetParam().style), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    PathHelpers, CleanBackslashesTable,
    ::testing::Values(
        // Windows: inner pairs collapse in one pass, a network path keeps its pair
        PathCase{W, R"(C:\in\\photo.png)", R"(C:\in\photo.png)"},
        PathCase{W, R"(C:\\photo.png)", R"(C:\photo.png)"}, // a drive root joined with "\"
        PathCase{W, R"(C:\in\photo.png)", R"(C:\in\photo.png)"},
        PathCase{W, R"(\\server\share\\a.pcx)", R"(\\server\share\a.pcx)"},
        PathCase{W, R"(\\server\share\a.pcx)", R"(\\server\share\a.pcx)"},
        PathCase{W, R"(\\\\server\share)", R"(\\server\share)"}, // a longer run becomes the pair
        PathCase{W, R"(\\\server\share)", R"(\\server\share)"},
        PathCase{W, R"(\in\\photo.png)", R"(\in\photo.png)"}, // a rooted path stays rooted
        PathCase{W, R"(C:\a\\\b)", R"(C:\a\\b)"},             // three become two
        PathCase{W, R"(C:\a\\\\b)", R"(C:\a\\b)"},            // four become two
        PathCase{W, R"(C:\a\\\\\b)", R"(C:\a\\\b)"},          // five become three
        PathCase{W, R"(C:\in\\)", R"(C:\in\)"}, PathCase{W, "", ""}, PathCase{W, R"(\)", R"(\)"},
        PathCase{W, R"(\\)", R"(\\)"}, PathCase{W, "a//b", "a//b"}, // not a separator in this style
        // POSIX counterparts: "/" in the role of the backslash; a leading run means the root
        PathCase{P, "/in//photo.png", "/in/photo.png"},
        PathCase{P, "//photo.png", "/photo.png"}, // the root joined with "/"
        PathCase{P, "/in/photo.png", "/in/photo.png"}, PathCase{P, "//server/share//a.pcx", "/server/share/a.pcx"},
        PathCase{P, "///in//a.pcx", "/in/a.pcx"}, PathCase{P, "/a///b", "/a//b"}, PathCase{P, "/a////b", "/a//b"},
        PathCase{P, "in//photo.png", "in/photo.png"}, PathCase{P, "/", "/"}, PathCase{P, "//", "/"},
        PathCase{P, "", ""}, PathCase{P, "/bilder//straße €.pcx", "/bilder/straße €.pcx"},
        PathCase{P, R"(/a\\b)", R"(/a\\b)"})); // a backslash is an ordinary character here

TEST(TrailingSeparators, ARootKeepsItsOwnAndOtherPathsLoseOrGainThem)
{
    struct Case {
        PathStyle style;
        std::string path;
        bool root;
        std::string without; // WithoutTrailingSeparator
        std::string withOne; // WithOneTrailingSeparator
    };
    const Case cases[] = {
        {P, "/", true, "/", "/"},
        {P, "//", true, "/", "/"},
        {P, "/data/out", false, "/data/out", "/data/out/"},
        {P, "/data/out/", false, "/data/out", "/data/out/"},
        {P, "/data/out//", false, "/data/out", "/data/out/"},
        {P, "a/", false, "a", "a/"},
        {P, "/odd/name\\", false, "/odd/name\\", "/odd/name\\/"}, // a POSIX name may end in a backslash
        {P, "C:/", false, "C:", "C:/"},
        {W, R"(C:\)", true, R"(C:\)", R"(C:\)"},
        {W, "C:/", true, "C:/", "C:/"},
        {W, "C:", true, "C:", R"(C:\)"},
        {W, R"(C:\in\)", false, R"(C:\in)", R"(C:\in\)"},
        {W, "C:/in/", false, "C:/in", R"(C:/in\)"}, // the style adds its own separator
        {W, R"(\\server\share\)", false, R"(\\server\share)", R"(\\server\share\)"},
        {W, R"(\)", true, R"(\)", R"(\)"},
    };
    for (const Case &c : cases) {
        const std::string &shown = c.path;
        EXPECT_EQ(IsRootFolder(c.path, c.style), c.root) << shown;
        EXPECT_EQ(WithoutTrailingSeparator(c.path, c.style), c.without) << shown;
        EXPECT_EQ(WithOneTrailingSeparator(c.path, c.style), c.withOne) << shown;
        EXPECT_EQ(EndsWithSeparator(c.withOne, c.style), true) << shown;
    }
}

TEST(PathStyle, WithoutAStyleThePathsOfThisSystemAreMeant)
{
    // The same test runs on both systems; each build knows which one it is for.
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    EXPECT_EQ(nativePathStyle(), windows ? PathStyle::Windows : PathStyle::Posix);
    EXPECT_EQ(GetFileName("/in/photo.pcx"), windows ? "/in/photo.pcx" : "photo.pcx");
    EXPECT_EQ(GetFileName(R"(C:\in\photo.pcx)"), windows ? "photo.pcx" : R"(C:\in\photo.pcx)");
    EXPECT_EQ(CleanBackslashes("//in//a.pcx"), windows ? "//in//a.pcx" : "/in/a.pcx");
    EXPECT_EQ(CleanBackslashes(R"(\\server\\share)"), windows ? R"(\\server\share)" : R"(\\server\\share)");
}

TEST(HasInvalidCharacters, JudgesUnicodeCodePoints)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"Photos 2021", false},
        {"a.b-c_d (1)", false},
        {"Ästhetik", false},   // 196: above 159
        {"\u00A0nbsp", false}, // 160 is the first allowed after the gap
        {"日本語", false},     // any Unicode letter is fine here
        {"emoji 😀", false},    // a surrogate pair is one code point
        {"tab\there", true},
        {"\x1F", true},
        {"what?", true},
        {"\x7F", true},
        {"x\u0080y", true},
        {"\u009F", true},
        {"bad\uFFFD", true},         // what a decoder puts for bytes it could not decode
        {"raw \xC3(", true},         // bytes that are no UTF-8
        {"overlong \xC0\xAF", true}, // an overlong "/"
        {"lone \xED\xA0\x80", true}, // a lone surrogate, as CESU-8 writes it
    };
    for (const auto &[name, invalid] : cases)
        EXPECT_EQ(HasInvalidCharacters(name), invalid) << name;
}

} // namespace
