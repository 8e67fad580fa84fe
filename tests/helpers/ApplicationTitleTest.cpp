// The caption of the program's message boxes, made from the product name.
#include "helpers/ApplicationTitle.h"

#include <gtest/gtest.h>

#include <utility>

TEST(ApplicationTitleTest, DropsTheLastWordAndKeepsAtMostFortyCharacters)
{
    const std::pair<QString, QString> cases[] = {
        {"Valdremo", "Valdremo"}, // no blank: nothing to drop
        {"Valdremo Converter", "Valdremo"},
        {"Valdremo PCX to PNG Converter", "Valdremo PCX to PNG"},
        {"Extraordinarily Long Product Name That Goes On And On Forever",
         "Extraordinarily Long Product Name That"}, // cut twice more until it fits
        {"Averyveryveryveryveryveryveryverylongname Pro", "Averyveryveryveryveryveryveryverylongnam"},
        {"Averyveryveryveryveryveryveryveryverylongname", "Averyveryveryveryveryveryveryveryverylon"},
    };
    for (const auto &[product, title] : cases) {
        EXPECT_EQ(ApplicationTitleFor(product), title) << product.toStdString();
        EXPECT_LE(ApplicationTitleFor(product).size(), 40);
    }
    SetApplicationTitle();
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Valdremo"));
}
