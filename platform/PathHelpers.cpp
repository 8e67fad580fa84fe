#include "platform/PathHelpers.h"

#include <algorithm>

PathStyle nativePathStyle()
{
    return PathStyle::Posix;
}

QChar separatorOf(PathStyle style)
{
    return style == PathStyle::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

bool IsSeparator(QChar c, PathStyle style)
{
    return c == QLatin1Char('/') || (style == PathStyle::Windows && c == QLatin1Char('\\'));
}

bool EndsWithSeparator(const QString &path, PathStyle style)
{
    return !path.isEmpty() && IsSeparator(path.back(), style);
}

namespace {
// "C:" with the separator that makes it a drive root, or without one.
bool isDriveRoot(const QString &path, PathStyle style)
{
    if (style != PathStyle::Windows || path.size() < 2 || path.size() > 3 || !path[0].isLetter()
        || path[1] != QLatin1Char(':'))
        return false;
    return path.size() == 2 || IsSeparator(path[2], style);
}
} // namespace

bool IsRootFolder(const QString &path, PathStyle style)
{
    if (path.isEmpty())
        return false;
    if (isDriveRoot(path, style))
        return true;
    return std::all_of(path.begin(), path.end(), [style](QChar c) { return IsSeparator(c, style); });
}

QString WithoutTrailingSeparator(const QString &path, PathStyle style)
{
    QString result = path;
    while (result.size() > 1 && IsSeparator(result.back(), style) && !isDriveRoot(result, style))
        result.chop(1);
    return result;
}

QString WithOneTrailingSeparator(const QString &path, PathStyle style)
{
    const QString result = WithoutTrailingSeparator(path, style);
    return EndsWithSeparator(result, style) ? result : result + separatorOf(style);
}

QString GetFileName(const QString &path, PathStyle style)
{
    return path.mid(path.lastIndexOf(separatorOf(style)) + 1);
}

QString GetFolderPath(const QString &path, PathStyle style)
{
    const qsizetype last = path.lastIndexOf(separatorOf(style));
    return last < 0 ? QString() : path.left(last + 1);
}

QString RemoveExtension(const QString &name)
{
    const qsizetype lastDot = name.lastIndexOf(QLatin1Char('.'));
    return lastDot >= 1 ? name.left(lastDot) : name;
}

namespace {
// One left-to-right pass that turns each pair of separators into one without looking again at
// what it produced: three in a row become two, four become two.
QString collapsePairs(QStringView text, QChar separator)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}
} // namespace

QString CleanBackslashes(const QString &path, PathStyle style)
{
    const QChar separator = separatorOf(style);
    qsizetype leading = 0;
    while (leading < path.size() && path[leading] == separator)
        ++leading;
    const QString rest = collapsePairs(QStringView(path).mid(leading), separator);
    if (leading == 0)
        return rest;
    // A rooted path keeps its single separator. A longer leading run is a network path on Windows
    // and keeps exactly its pair there; on POSIX it means the root, so it becomes one.
    const qsizetype keep = (leading >= 2 && style == PathStyle::Windows) ? 2 : 1;
    return QString(keep, separator) + rest;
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
