// The scramble of the recorded sample paths: byte sums with a repeating key, undone exactly.
#include "core/TextScramble.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char *key = "quelbrin";

std::vector<char32_t> codePoints(const std::string &text)
{
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < text.size();)
        codes.push_back(NextCodePoint(text, at));
    return codes;
}

TEST(TextScramble, AddsTheKeyBytesAndRepeatsTheKey)
{
    const std::string scrambled = ScrambleText("abc", key);
    EXPECT_EQ(codePoints(scrambled), std::vector<char32_t>({'a' + 'q', 'b' + 'u', 'c' + 'e'})); // 210 215 200
    EXPECT_EQ(UnscrambleText(scrambled, key), "abc");

    // Past the key's eighth character the key starts again.
    const auto long9 = codePoints(ScrambleText("aaaaaaaaa", key));
    ASSERT_EQ(long9.size(), 9u);
    EXPECT_EQ(long9[8], long9[0]);
    // Sums above 255 wrap by 255, so every result stays from 1 to 255.
    EXPECT_EQ(codePoints(ScrambleText("\xC3\xBF", key)), // ÿ
              std::vector<char32_t>({0xC3 + 'q' - 255, 0xBF + 'u' - 255}));
}

TEST(TextScramble, EveryTextRoundTripsAsCodePointsOneTo255)
{
    const std::vector<std::string> texts = {
        "",
        "/opt/valdremo/Samples/a.pcx|/opt/valdremo/Samples/b.pcx",
        "/home/zoë/Bilder/Straße €/日本語 😀.pcx",
        "C:\\Program Files\\Valdremo\\Samples\\a.pcx",
        "\x01\x7f\xC3\xBF control and edge bytes",
        std::string(300, 'e'),
    };
    for (const std::string &text : texts) {
        const std::string scrambled = ScrambleText(text, key);
        ASSERT_TRUE(IsValidUtf8(scrambled)) << text;
        for (const char32_t code : codePoints(scrambled))
            ASSERT_TRUE(code >= 1 && code <= 255) << text;
        EXPECT_EQ(UnscrambleText(scrambled, key), text);
    }
    // A code point no scramble makes stands for "?".
    EXPECT_EQ(UnscrambleText(ScrambleText("a", key) + "\xE2\x82\xAC", key).substr(0, 1), "a");
}

} // namespace
