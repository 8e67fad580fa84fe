/*
 * Compiles a pattern once into case-folded tokens, then matches names by a table over tokens and
 * name positions. Each character is classed by its neighbour. Two shortcuts, for "*" and "*.*" and
 * for a plain "*.ext", are tried before the table.
 */
#include "platform/WildcardMatch.h"

#include <vector>

WildcardPattern::WildcardPattern(const QString &pattern)
{
    const QString folded = pattern.toCaseFolded();
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        // A null QChar marks the end of the pattern, which is what lets a final "." become
        // DotOrEnd.
        const QChar next = i + 1 < folded.size() ? folded[i + 1] : QChar();
        if (c == QLatin1Char('*'))
            tokens_.append({next == QLatin1Char('.') ? StarBeforeDot : Star, c});
        else if (c == QLatin1Char('?'))
            tokens_.append({QuestionMark, c});
        else if (c == QLatin1Char('.') && (next.isNull() || next == QLatin1Char('*') || next == QLatin1Char('?')))
            tokens_.append({DotOrEnd, c});
        else
            tokens_.append({Literal, c});
    }
    matchesEverything_ = folded == QLatin1String("*") || folded == QLatin1String("*.*");
    // The common "*.pcx": the star stops before the last dot, so the name must end with ".pcx".
    const QString extension = folded.mid(2);
    if (folded.startsWith(QLatin1String("*.")) && !extension.isEmpty() && !extension.contains(QLatin1Char('*'))
        && !extension.contains(QLatin1Char('?')) && !extension.contains(QLatin1Char('.')))
        plainSuffix_ = folded.mid(1);
}

bool WildcardPattern::matches(const QString &name) const
{
    if (matchesEverything_)
        return true;
    if (!plainSuffix_.isEmpty())
        return name.size() >= plainSuffix_.size()
            && QStringView(name).right(plainSuffix_.size()).compare(plainSuffix_, Qt::CaseInsensitive) == 0;
    const QString n = name.toCaseFolded();
    const qsizetype lastDot = n.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameLength = n.size();
    const qsizetype tokenCount = tokens_.size();

    // can[j] after processing token i: the tokens from i on match the name from j on.
    // Filled from the last token back, so the work is tokens × characters, never exponential.
    std::vector<char> can(size_t(nameLength) + 1, 0), next(size_t(nameLength) + 1, 0);
    next[size_t(nameLength)] = 1; // no tokens left matches only the empty rest
    for (qsizetype i = tokenCount - 1; i >= 0; --i) {
        const Token &t = tokens_[i];
        // Walks the name backwards so that can[j + 1] for this same token is already filled when a
        // star takes character j.
        for (qsizetype j = nameLength; j >= 0; --j) {
            const bool atEnd = j == nameLength;
            bool ok = false;
            switch (t.kind) {
            case Literal:
                ok = !atEnd && n[j] == t.ch && next[size_t(j + 1)];
                break;
            case Star:
                ok = next[size_t(j)] || (!atEnd && can[size_t(j + 1)]);
                break;
            case StarBeforeDot:
                // The star may take any character except the name's last dot. lastDot is -1 when
                // the name has no dot, so then the star may take everything.
                ok = next[size_t(j)] || (!atEnd && j != lastDot && can[size_t(j + 1)]);
                break;
            case DotOrEnd:
                // Either takes a real dot or, only at the end of the name, matches nothing. So
                // "*." accepts "abc" but rejects "a.b".
                ok = (!atEnd && n[j] == QLatin1Char('.') && next[size_t(j + 1)]) || (atEnd && next[size_t(j)]);
                break;
            case QuestionMark:
                // A dot is never taken here. Just before a dot, or at the end, the question mark
                // is skipped instead.
                ok = (!atEnd && n[j] != QLatin1Char('.') && next[size_t(j + 1)])
                    || ((atEnd || n[j] == QLatin1Char('.')) && next[size_t(j)]);
                break;
            }
            can[size_t(j)] = ok ? 1 : 0;
        }
        std::swap(can, next);
    }
    // After the last swap, next holds the first token's row. An empty pattern leaves the starting
    // row, which is true only for an empty name.
    return next[0] != 0;
}
