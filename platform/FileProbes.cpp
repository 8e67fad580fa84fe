#include "platform/FileProbes.h"

#include "platform/Failure.h"
#include "platform/PathHelpers.h"
#include "platform/FolderListing.h"
#include "platform/WildcardMatch.h"

QStringList GetFilesInFolder(const QString &folder, const QString &pattern)
{
    const QChar separator = separatorOf(nativePathStyle());
    const QString prefix = folder.endsWith(separator) ? folder : folder + separator;
    const WildcardPattern wildcard(pattern);
    try {
        return ListOpenableFiles(prefix, [&](const QString &name) { return wildcard.matches(name); });
    } catch (const Failure &failure) {
        if (failure.code() == Failure::PathNotFound)
            return {};
        throw;
    }
}

bool HasInvalidCharacters(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, name[i + 1]);
            ++i;
        } else if (c.isSurrogate()) {
            return true;
        }
        if (code < 32 || (code >= 127 && code <= 159) || code == 63 || code == 0xFFFD)
            return true;
    }
    return false;
}
