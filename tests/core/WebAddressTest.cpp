// What the dialogs hand to the desktop as a web address, and what as a local path.
#include "core/Dialogs.h"

#include <gtest/gtest.h>

TEST(WebAddress, OnlyASchemeBeforeColonSlashSlashMakesOne)
{
    const std::pair<const char *, bool> cases[] = {
        {"https://www.kavrintel.example/valdremo/", true},
        {"http://x", true},
        {"svn+ssh://host/path", true},
        {"/home/ana/Samples/", false},
        {"C:\\Program Files\\Valdremo\\Samples\\", false},
        {"C://odd/but/a/drive", false},
        {"/tmp/a://b", false},
        {"://nothing", false},
        {"", false},
    };
    for (const auto &[target, web] : cases)
        EXPECT_EQ(IsWebAddress(target), web) << target;
}
