#include "core/TextCase.h"

#include <QString>

std::string SystemCaseFolded(std::string_view text)
{
    // Qt folds by the Unicode tables; names that are no UTF-8 never reach here (listings leave them out).
    return QString::fromUtf8(text.data(), qsizetype(text.size())).toCaseFolded().toStdString();
}
