// The caption of the program's message boxes, made from the product name.
#include "core/ApplicationTitle.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(ApplicationTitleTest, DropsTheLastWordAndKeepsAtMostFortyCharacters)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Valdremo", "Valdremo"}, // no blank: nothing to drop
        {"Valdremo Converter", "Valdremo"},
        {"Valdremo PCX to PNG Converter", "Valdremo PCX to PNG"},
        {"Extraordinarily Long Product Name That Goes On And On Forever",
         "Extraordinarily Long Product Name That"}, // cut twice more until it fits
        {"Averyveryveryveryveryveryveryverylongname Pro", "Averyveryveryveryveryveryveryverylongnam"},
        {"Averyveryveryveryveryveryveryveryverylongname", "Averyveryveryveryveryveryveryveryverylon"},
        // Characters, not bytes, count; a clip never splits one (😀 is two UTF-16 units).
        {"Ääääääääääääääääääääääääääääääääääääääääää", "Ääääääääääääääääääääääääääääääääääääääää"},
        {"Valdremoooooooooooooooooooooooooooooooo😀x", "Valdremoooooooooooooooooooooooooooooooo"},
    };
    for (const auto &[product, title] : cases) {
        EXPECT_EQ(ApplicationTitleFor(product), title) << product;
        EXPECT_LE(Utf16Length(ApplicationTitleFor(product)), 40u);
    }
    EXPECT_EQ(ApplicationTitleFor(ProductName), "Valdremo");
}
