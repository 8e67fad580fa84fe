// Long paths cut in the middle so that the file name stays in view.
#include "core/MiddleElision.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character one unit wide, as a fixed-pitch font would show it.
int characters(std::string_view text)
{
    int n = 0;
    for (std::size_t at = 0; at < text.size(); ++n)
        NextCodePoint(text, at);
    return n;
}

TEST(MiddleElision, KeepsTheHeadAndTheWholeFileName)
{
    struct Case {
        const char *path;
        int width;
        const char *shown;
    };
    const Case cases[] = {
        {"/home/ana/scans/a.pcx", 21, "/home/ana/scans/a.pcx"}, // fits: unchanged
        {"/home/ana/scans/a.pcx", 30, "/home/ana/scans/a.pcx"},
        {"/home/ana/scans/a.pcx", 20, "/home/ana/sca…/a.pcx"},
        {"/home/ana/scans/a.pcx", 9, "/h…/a.pcx"},
        {"/home/ana/scans/a.pcx", 7, "…/a.pcx"}, // no room for any head
        {"C:\\Users\\ana\\Pictures\\scan 0042.pcx", 24, "C:\\Users\\…\\scan 0042.pcx"},
        {"/home/zoë/Straße/ü.pcx", 10, "/ho…/ü.pcx"},          // characters, not bytes
        {"/a/very-long-file-name-0042.pcx", 10, "…-0042.pcx"}, // not even the name fits: its end
        {"/a/very-long-file-name-0042.pcx", 1, "…"},
        {"no-separator-at-all.pcx", 8, "…all.pcx"},
    };
    for (const Case &c : cases) {
        const std::string shown = ElideMiddle(c.path, c.width, characters);
        EXPECT_EQ(shown, c.shown) << c.path << " in " << c.width;
        if (c.width > 1) {
            EXPECT_LE(characters(shown), c.width) << c.path;
        }
    }
}

TEST(MiddleElision, UsesTheMeasureItIsGiven)
{
    // A wide "W" (3 units) leaves less room for the head.
    const auto measure = [](std::string_view text) {
        int width = 0;
        for (std::size_t at = 0; at < text.size();)
            width += NextCodePoint(text, at) == U'W' ? 3 : 1;
        return width;
    };
    EXPECT_EQ(ElideMiddle("/WWWW/abc/x.pcx", 14, measure), "/WW\xE2\x80\xA6/x.pcx");
}

} // namespace
