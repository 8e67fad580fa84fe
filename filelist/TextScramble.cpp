/*
 * Scrambles text byte by byte with a repeating key and reverses it. walk shares the loop: byte i
 * is paired with key byte i modulo the key's length, and the step lambda does the adding or
 * subtracting.
 */
#include "filelist/TextScramble.h"

#include <QByteArray>

namespace {
template <typename Step> QByteArray walk(const QByteArray &bytes, const QString &key, Step step)
{
    const QByteArray keyBytes = key.toUtf8();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int c = static_cast<unsigned char>(bytes[i]);
        // With an empty key f is 0, and each byte passes through unchanged.
        const int f = keyBytes.isEmpty() ? 0 : static_cast<unsigned char>(keyBytes[i % keyBytes.size()]);
        out[i] = static_cast<char>(step(c, f));
    }
    return out;
}
} // namespace

QString ScrambleText(const QString &text, const QString &key)
{
    const QByteArray scrambled = walk(text.toUtf8(), key, [](int c, int f) {
        // With c 200 and f 100, s is 300 and becomes 45; unscrambling gives 45 - 100 = -55, plus
        // 255, so 200.
        int s = c + f;
        if (s > 255)
            s -= 255;
        return s;
    });
    // Latin-1 turns each byte into the code point of the same value, one to one.
    return QString::fromLatin1(scrambled);
}

QString UnscrambleText(const QString &scrambled, const QString &key)
{
    QByteArray bytes(scrambled.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        const char16_t code = scrambled[i].unicode();
        // A code point above 255 cannot be one byte, so it reads as "?".
        bytes[i] = static_cast<char>(code <= 255 ? code : '?');
    }
    return QString::fromUtf8(walk(bytes, key, [](int c, int f) {
        int s = c - f;
        if (s < 1)
            s += 255;
        return s;
    }));
}
