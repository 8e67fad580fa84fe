/*
 * Checks the converter's argument list and the output paths built for Windows and POSIX paths. The
 * output path replaces the extension with .png, either beside the input or in a chosen folder.
 */
#include "core/ConverterCommand.h"

#include <gtest/gtest.h>

TEST(ConverterCommand, ArgumentsKeepTheFixedOrderAndEachPathWhole)
{
    // The quotes and blanks stay inside one whole argument; no quoting is added.
    const std::string output = "/out/my \"best\" photo.png";
    const std::string input = "/in/my \"best\" photo.pcx";
    EXPECT_EQ(ConverterArguments(output, input), (std::vector<std::string>{"-out", "png", "-o", output, input}));
}

TEST(ConverterCommand, OutputPathsFollowTheNameRulesInBothPathStyles)
{
    struct Case {
        PathStyle style;
        const char *input;
        const char *folder; // nullptr: beside the input
        const char *expected;
    };
    // In these cases, a folder with or without a trailing separator is joined with one separator,
    // including a drive or POSIX root. A name without an extension, or one that is only a leading
    // dot and letters, gains .png. A dot in a folder name is not taken as an extension. An
    // upper-case .PCX is replaced like a lower-case one.
    const Case cases[] = {
        {PathStyle::Windows, R"(C:\in\photo.pcx)", nullptr, R"(C:\in\photo.png)"},
        {PathStyle::Windows, R"(C:\in\photo.pcx)", R"(D:\out)", R"(D:\out\photo.png)"},
        {PathStyle::Windows, R"(C:\in\photo.pcx)", R"(D:\out\)", R"(D:\out\photo.png)"},
        {PathStyle::Windows, R"(C:\in\photo.pcx)", R"(D:\)", R"(D:\photo.png)"},
        {PathStyle::Windows, R"(C:\in\a.b.pcx)", nullptr, R"(C:\in\a.b.png)"},
        {PathStyle::Windows, R"(C:\in\readme)", nullptr, R"(C:\in\readme.png)"},
        {PathStyle::Windows, R"(C:\in\.pcx)", nullptr, R"(C:\in\.pcx.png)"},
        {PathStyle::Windows, R"(\\server\share\photo.pcx)", nullptr, R"(\\server\share\photo.png)"},
        {PathStyle::Posix, "/in/photo.pcx", nullptr, "/in/photo.png"},
        {PathStyle::Posix, "/in/photo.pcx", "/out", "/out/photo.png"},
        {PathStyle::Posix, "/in/photo.pcx", "/out/", "/out/photo.png"},
        {PathStyle::Posix, "/in/photo.pcx", "/", "/photo.png"},
        {PathStyle::Posix, "/in/a.b.pcx", "/out", "/out/a.b.png"},
        {PathStyle::Posix, "/in/readme", nullptr, "/in/readme.png"},
        {PathStyle::Posix, "/in/.pcx", nullptr, "/in/.pcx.png"},
        {PathStyle::Posix, "/in/dir.v2/photo", nullptr, "/in/dir.v2/photo.png"},
        {PathStyle::Posix, "/in/ünï cödé 写真.PCX", "/out", "/out/ünï cödé 写真.png"},
    };
    for (const Case &c : cases) {
        const std::string actual =
            c.folder ? OutputPathInFolder(c.input, c.folder, c.style) : OutputPathBesideInput(c.input, c.style);
        EXPECT_EQ(actual, c.expected) << c.input << " into " << (c.folder ? c.folder : "(beside)");
    }
}
