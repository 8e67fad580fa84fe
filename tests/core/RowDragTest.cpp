#include "core/RowDrag.h"

#include "core/FileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

FileList listOf(const Rows &rows)
{
    FileList list;
    list.append(rows);
    return list;
}

TEST(RowDrag, DraggingRowOneOverTwoThreeFourCarriesItToFour)
{
    FileList list = listOf({"/a", "/b", "/c", "/d", "/e"});
    int source = 1;
    for (int target : {2, 3, 4})
        EXPECT_TRUE(ExchangeRowTexts(list, source, target));
    EXPECT_EQ(list.rows(), Rows({"/b", "/c", "/d", "/a", "/e"}));
    EXPECT_EQ(source, 4);
    // and back up again
    for (int target : {3, 2})
        EXPECT_TRUE(ExchangeRowTexts(list, source, target));
    EXPECT_EQ(list.rows(), Rows({"/b", "/a", "/c", "/d", "/e"}));
    EXPECT_EQ(source, 2);
}

TEST(RowDrag, EqualTextsAndMissingRowsNeverExchange)
{
    FileList list = listOf({"/same", "/other", "/same"});
    int source = 1;
    EXPECT_FALSE(ExchangeRowTexts(list, source, 3)); // the same path in two rows
    EXPECT_FALSE(ExchangeRowTexts(list, source, 1)); // over itself
    EXPECT_FALSE(ExchangeRowTexts(list, source, 0));
    EXPECT_FALSE(ExchangeRowTexts(list, source, 4));
    EXPECT_EQ(source, 1);
    int none = 0;
    EXPECT_FALSE(ExchangeRowTexts(list, none, 2));
    EXPECT_EQ(list.rows(), Rows({"/same", "/other", "/same"}));
}

TEST(RowDrag, ScrollsOnlyOutsideTheQuietBand)
{
    struct Case {
        int y, p, count, reveal;
    };
    const Case cases[] = {
        {304, 5, 10, 4},  {0, 5, 10, 4},    {-20, 5, 10, 4}, // at or above 304: the row before
        {304, 1, 10, 0},                                     // none before the first row
        {305, 5, 10, 0},  {330, 5, 10, 0},  {364, 5, 10, 0}, // the quiet band
        {365, 5, 10, 6},  {2000, 5, 10, 6},                  // at or below 365: the row after
        {365, 10, 10, 0},                                    // none after the last row
    };
    for (const Case &c : cases)
        EXPECT_EQ(RowToRevealWhileDragging(c.y, {304, 365}, c.p, c.count), c.reveal) << "y " << c.y << " p " << c.p;
}

} // namespace
