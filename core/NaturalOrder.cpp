#include "core/NaturalOrder.h"

#include "core/TextCase.h"

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Compares two texts already folded to one case; numbers by value. Negative, zero or positive.
// leadingZeros tells which side first had more zeros before an equal number (for the tie-break).
int compareFolded(std::string_view a, std::string_view b, int &leadingZeros)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t zerosA = 0, zerosB = 0;
            while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1]))
                ++i, ++zerosA;
            while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1]))
                ++j, ++zerosB;
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Without leading zeros the longer run is the larger number; runs of one length
            // compare digit by digit.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            if (const int digits = a.substr(i, endA - i).compare(b.substr(j, endB - j)))
                return digits;
            if (leadingZeros == 0 && zerosA != zerosB)
                leadingZeros = zerosA < zerosB ? -1 : 1;
            i = endA;
            j = endB;
            continue;
        }
        // UTF-8 keeps the order of code points byte by byte.
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

bool NaturalLessFolded(std::string_view foldedA, std::string_view a, std::string_view foldedB, std::string_view b)
{
    int leadingZeros = 0;
    if (const int order = compareFolded(foldedA, foldedB, leadingZeros))
        return order < 0;
    if (leadingZeros != 0)
        return leadingZeros < 0;
    return a < b;
}

bool NaturalLess(std::string_view a, std::string_view b)
{
    return NaturalLessFolded(CaseFolded(a), a, CaseFolded(b), b);
}
