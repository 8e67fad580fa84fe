#include "helpers/ApplicationTitle.h"

namespace {
constexpr int longestTitle = 40;

QString &storedTitle()
{
    static QString title;
    return title;
}
} // namespace

QString ApplicationTitleFor(const QString &productName)
{
    QString title = productName;
    qsizetype lastBlank = title.lastIndexOf(QLatin1Char(' '));
    if (lastBlank < 0)
        return title.left(longestTitle);
    do {
        title.truncate(lastBlank);
        lastBlank = title.lastIndexOf(QLatin1Char(' '));
    } while (title.size() > longestTitle && lastBlank >= 0);
    return title.left(longestTitle);
}

void SetApplicationTitle()
{
    storedTitle() = ApplicationTitleFor(QString::fromLatin1(ProductName));
}

QString ApplicationTitle()
{
    // Message boxes shown before start-up has set the title still get the product's title.
    if (storedTitle().isEmpty())
        SetApplicationTitle();
    return storedTitle();
}
