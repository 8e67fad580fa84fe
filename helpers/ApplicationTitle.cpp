#include "helpers/ApplicationTitle.h"

namespace {
QString &storedTitle()
{
    static QString title;
    return title;
}
} // namespace

void SetApplicationTitle()
{
    storedTitle() = QString::fromStdString(ApplicationTitleFor(ProductName));
}

QString ApplicationTitle()
{
    // Message boxes shown before start-up has set the title still get the product's title.
    if (storedTitle().isEmpty())
        SetApplicationTitle();
    return storedTitle();
}
