// The per-user settings store and its truth-value rules, the same on both systems.
#include "core/SettingsStore.h"

#include "ScratchSettings.h"
#include "core/ErrorNumber.h"
#include "core/Failure.h"

#include <gtest/gtest.h>

#include <string>

using namespace Settings;

TEST(SettingsStoreTest, MissingKeyYieldsTheDefault)
{
    // For its lifetime the scratch store replaces the user's own, so every test starts with no
    // keys at all.
    ScratchSettings settings;
    EXPECT_EQ(ReadSetting("Extension", "pcx"), "pcx");
    EXPECT_EQ(ReadSetting("Option1", "1"), "1");
    EXPECT_EQ(ReadSetting("LastFolder", ""), "");
    WriteSetting("Option2", "False");
    // Writing Option2 must not make Option1 present: its read still yields the default.
    EXPECT_EQ(ReadSetting("Option1", "1"), "1") << "another key's value is no value of this one";
}

TEST(SettingsStoreTest, TextsComeBackExactlyAsWritten)
{
    ScratchSettings settings;
    // Characters an INI-style file or the registry treat specially, and texts that look like other types.
    const char *const texts[] = {"",
                                 "/home/ana/Desktop/",
                                 "C:\\in\\photo.pcx",
                                 "a, b",
                                 "x;y=z",
                                 "  padded  ",
                                 "\"quoted\"",
                                 "@Variant(abc)",
                                 "#not a comment",
                                 "[Section]",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e \xE5\x86\x99\xE7\x9C\x9F \xE2\x9C\x93 \xF0\x9F\x93\xB7",
                                 "line\nbreak\r\n",
                                 "True",
                                 "42"};
    for (const char *text : texts) {
        // Every text reuses the same key, so each write has to replace the one before it
        // completely.
        WriteSetting("Text1", text);
        EXPECT_EQ(ReadSetting("Text1", "<default>"), text) << text;
    }
    // A path more than 5000 characters long must also come back unchanged.
    const std::string longPath = "C:\\" + std::string(5000, 'a') + "\\";
    WriteSetting("LastFolder", longPath);
    EXPECT_EQ(ReadSetting("LastFolder", ""), longPath);
}

TEST(SettingsStoreTest, EachKeyKeepsItsOwnLastValue)
{
    ScratchSettings settings;
    // "LastFolderDot" and "LastFolder" share a prefix, yet each keeps its own value.
    WriteSetting("LastFolderDot", "/data");
    WriteSetting("LastFolder", "/scans");
    WriteSetting("LastFolderDot", "/data/out");
    EXPECT_EQ(ReadSetting("LastFolderDot", ""), "/data/out");
    EXPECT_EQ(ReadSetting("LastFolder", ""), "/scans");
    WriteSetting("Text1", "");
    EXPECT_EQ(ReadSetting("Text1", "/desktop/"), "") << "a stored empty text is no missing value";
}

TEST(SettingsStoreTest, TruthValuesAreWrittenAsTrueAndFalse)
{
    // Pure text conversions that store nothing, so no scratch store is needed.
    EXPECT_EQ(SettingTextOf(true), "True");
    EXPECT_EQ(SettingTextOf(false), "False");
    EXPECT_TRUE(SettingToBool(SettingTextOf(true)));
    EXPECT_FALSE(SettingToBool(SettingTextOf(false)));
}

TEST(SettingsStoreTest, TruthValuesReadAnyLetterCaseAndAnyNumber)
{
    // Any letter case of True or False is accepted, as is any text that parses as a finite number
    // with optional surrounding whitespace; a number is true when it is nonzero, so "-0" and "0.0"
    // are false.
    const std::pair<const char *, bool> accepted[] = {
        {"True", true},  {"TRUE", true}, {"tRuE", true}, {"False", false}, {"false", false}, {"FALSE", false},
        {"1", true},     {"0", false},   {"-1", true},   {"2.5", true},    {"0.0", false},   {" 0 ", false},
        {"\t1\n", true}, {"1e3", true},  {"-0", false},  {"+1", true},     {".5", true},     {"007", true},
    };
    for (const auto &[text, value] : accepted)
        EXPECT_EQ(SettingToBool(text), value) << text;
}

TEST(SettingsStoreTest, OtherTextsAreATypeMismatch)
{
    // Rejected texts include other words, empty or blank text, a space before a word (although " 0
    // " passes), nan and infinities, an overflowing "1e999", trailing characters, hex, doubled
    // signs and two numbers.
    for (const char *text : {"yes", "no", "", " ", "Truee", " True", "T", "on", "nan", "inf", "-inf", "infinity",
                             "1e999", "1,5x", "0x1", "+-1", "++1", "1 2", "\xEF\xBC\x91"}) {
        try {
            SettingToBool(text);
            // Reached only when no `Failure` was thrown, and it marks that text as wrongly
            // accepted.
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.code(), ErrorNumber::TypeMismatch) << text;
            EXPECT_EQ(failure.description(), "Type mismatch") << text;
        }
    }
}
