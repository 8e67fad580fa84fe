#pragma once

#include <QList>
#include <QString>

// Matches a file name against a wildcard pattern the way a Windows directory listing does, so
// that patterns typed for that system keep their meaning:
//  - letter case is ignored ("*.pcx" finds PHOTO.PCX);
//  - "*" matches any run of characters and "?" any one character;
//  - "*" followed by "." stops before the name's last dot, and a "." that ends the pattern or
//    precedes "*" or "?" also matches the end of a name without an extension, so "*.*" matches
//    every name, with or without a dot, and "*." matches only names without an extension;
//  - "?" before a dot or at the end also matches nothing ("a?.txt" finds a.txt).
// Every other character, "[" and "]" included, stands for itself.
// Prepared once, for matching many names against one pattern.
class WildcardPattern
{
public:
    explicit WildcardPattern(const QString &pattern);
    bool matches(const QString &name) const;

private:
    enum Kind : char { Literal, Star, StarBeforeDot, DotOrEnd, QuestionMark };
    struct Token {
        Kind kind;
        QChar ch;
    };
    QList<Token> tokens_;
    bool matchesEverything_ = false;
    QString plainSuffix_; // "*.ext" with a plain ext: the name ends with ".ext"; empty otherwise
};
