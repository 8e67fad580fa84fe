// The per-user settings store and its truth-value rules.
#include "platform/SettingsStore.h"

#include "core/Failure.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

TEST(SettingsStoreTest, MissingKeyYieldsTheDefault)
{
    TempSettings settings;
    // A key never written inside this TempSettings scope yields the given default unchanged.
    EXPECT_EQ(ReadSetting(QStringLiteral("Extension"), QStringLiteral("pcx")), QStringLiteral("pcx"));
    EXPECT_EQ(ReadSetting(QStringLiteral("Option1"), QStringLiteral("1")), QStringLiteral("1"));
    // With a null default, the result is empty.
    EXPECT_TRUE(ReadSetting(QStringLiteral("LastFolder"), QString()).isEmpty());
}

TEST(SettingsStoreTest, TextsComeBackExactlyAsWritten)
{
    // Each text goes into the same key, and each read uses a default none of the texts equal. A
    // dropped value shows up as "<default>", and a stale one as the previous text.
    TempSettings settings;
    // Characters an INI-style file treats specially, and texts that look like other types.
    const QStringList texts = {QString(),
                               QStringLiteral("/home/ana/Desktop/"),
                               QStringLiteral("C:\\in\\photo.pcx"),
                               QStringLiteral("a, b"),
                               QStringLiteral("x;y=z"),
                               QStringLiteral("  padded  "),
                               QStringLiteral("\"quoted\""),
                               QStringLiteral("@Variant(abc)"),
                               QStringLiteral("@Invalid()"),
                               QStringLiteral("#not a comment"),
                               QStringLiteral("[Section]"),
                               QStringLiteral("Grüße 写真 ✓"),
                               QStringLiteral("line\nbreak\r\n"),
                               QStringLiteral("True"),
                               QStringLiteral("42")};
    // The texts include ones a QSettings INI file treats specially (the @Variant and @Invalid
    // prefixes, separators, quotes, comment and section marks, line breaks), plus "True" and "42",
    // which must come back as text.
    for (const QString &text : texts) {
        WriteSetting(QStringLiteral("Text1"), text);
        EXPECT_EQ(ReadSetting(QStringLiteral("Text1"), QStringLiteral("<default>")), text) << text.toStdString();
    }
}

TEST(SettingsStoreTest, StoredEmptyTextIsNoMissingValue)
{
    TempSettings settings;
    // A stored empty text counts as present, so the "/desktop/" default below must not be
    // returned.
    WriteSetting(QStringLiteral("Text1"), QString());
    EXPECT_EQ(ReadSetting(QStringLiteral("Text1"), QStringLiteral("/desktop/")), QString());
}

TEST(SettingsStoreTest, ValuesLiveUnderKavrintelValdremoAndSurviveANewStoreObject)
{
    TempSettings settings;
    WriteSetting(QStringLiteral("LastFolderDot"), QStringLiteral("/data"));
    // The second write replaces the first under the same key; allKeys below shows that only one
    // key remains.
    WriteSetting(QStringLiteral("LastFolderDot"), QStringLiteral("/data/out"));
    // A fresh QSettings for organization "Kavrintel" sees the value under group "Valdremo", so the
    // write reached the store itself.
    QSettings store(QSettings::UserScope, QStringLiteral("Kavrintel"));
    EXPECT_EQ(store.value(QStringLiteral("Valdremo/LastFolderDot")).toString(), QStringLiteral("/data/out"));
    EXPECT_EQ(store.allKeys(), QStringList{QStringLiteral("Valdremo/LastFolderDot")});
    // The store's file lies inside the TempSettings folder, so the user's real settings are not
    // touched.
    EXPECT_TRUE(store.fileName().startsWith(settings.folder()));
}

TEST(SettingsStoreTest, WriteThatDoesNotReachTheStoreFails)
{
    TempSettings settings;
    const QString blocker = settings.folder() + QStringLiteral("/file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The settings path now leads below a plain file, so the folder for the store cannot be
    // created. WriteSetting must then throw Failure rather than lose the value quietly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker + QStringLiteral("/below"));
    EXPECT_THROW(WriteSetting(QStringLiteral("Text1"), QStringLiteral("/x/")), Failure);
}

TEST(SettingsStoreTest, TruthValuesAreWrittenAsTrueAndFalse)
{
    // Truth values are written as the words "True" and "False", not as numbers.
    EXPECT_EQ(SettingTextOf(true), QStringLiteral("True"));
    EXPECT_EQ(SettingTextOf(false), QStringLiteral("False"));
}

TEST(SettingsStoreTest, TruthValuesReadAnyLetterCaseAndAnyNumber)
{
    // Letter case is ignored. Any number counts, nonzero as true and zero as false; this covers
    // "-1", "2.5", "1e3", "-0" and " 0 " with spaces around it.
    const std::pair<const char *, bool> accepted[] = {
        {"True", true},   {"TRUE", true}, {"tRuE", true}, {"False", false}, {"false", false},
        {"FALSE", false}, {"1", true},    {"0", false},   {"-1", true},     {"2.5", true},
        {"0.0", false},   {" 0 ", false}, {"1e3", true},  {"-0", false},
    };
    for (const auto &[text, value] : accepted)
        EXPECT_EQ(SettingToBool(QString::fromLatin1(text)), value) << text;
}

TEST(SettingsStoreTest, OtherTextsAreATypeMismatch)
{
    // Everything else is rejected: empty and blank texts, near-words, "nan" and "inf", and a hex
    // form.
    for (const char *text : {"yes", "no", "", " ", "Truee", "T", "on", "nan", "inf", "1,5x", "0x1"}) {
        try {
            SettingToBool(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const Failure &failure) {
            // Both the code and the description text are part of the failure.
            EXPECT_EQ(failure.code(), ErrorNumber::TypeMismatch);
            EXPECT_EQ(failure.description(), "Type mismatch");
        }
    }
}
