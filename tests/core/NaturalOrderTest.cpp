// Names in a folder come in the order a file manager shows them.
#include "core/NaturalOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NaturalOrder, SortsNumbersByValueAndIgnoresLetterCase)
{
    struct Case {
        std::vector<std::string> given, sorted;
    };
    // Digit runs compare by value, even when a run is longer than any integer type could hold.
    // Equal values put fewer leading zeros first. Letters compare without regard to case,
    // including the accented Ä and ä.
    const Case cases[] = {
        {{"file10.pcx", "file2.pcx", "file1.pcx"}, {"file1.pcx", "file2.pcx", "file10.pcx"}},
        {{"201", "294", "049", "042", "7"}, {"7", "042", "049", "201", "294"}},
        {{"b.pcx", "A.pcx", "a.PCX", "C.pcx"}, {"A.pcx", "a.PCX", "b.pcx", "C.pcx"}},
        {{"img 10b", "img 10a", "img 9z", "img"}, {"img", "img 9z", "img 10a", "img 10b"}},
        {{"x007", "x7", "x07"}, {"x7", "x07", "x007"}}, // equal numbers: fewer zeros first
        {{"a100000000000000000000001", "a99"}, {"a99", "a100000000000000000000001"}}, // longer than any integer
        {{"scan-2.pcx", "scan-12.pcx", "scan.pcx", "scan-1.pcx"},
         {"scan-1.pcx", "scan-2.pcx", "scan-12.pcx", "scan.pcx"}},
        {{"ä2", "Ä10", "ä1"}, {"ä1", "ä2", "Ä10"}},
        {{"0", "00", "000a"}, {"0", "00", "000a"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> names = c.given;
        SortNaturally(names);
        EXPECT_EQ(names, c.sorted) << c.given.front();
        // Each neighbouring pair is checked both ways, so the order is strictly less, not just
        // kept stable by the sort.
        for (std::size_t i = 1; i < c.sorted.size(); ++i) {
            EXPECT_TRUE(NaturalLess(c.sorted[i - 1], c.sorted[i])) << c.sorted[i - 1] << " < " << c.sorted[i];
            EXPECT_FALSE(NaturalLess(c.sorted[i], c.sorted[i - 1])) << c.sorted[i] << " !< " << c.sorted[i - 1];
        }
    }
}

// No name is less than itself, the empty name included, which is what any strict order needs.
TEST(NaturalOrder, IsAStrictOrder)
{
    for (const char *name : {"", "a", "A1", "file02", "Z"})
        EXPECT_FALSE(NaturalLess(name, name)) << name;
}

} // namespace
