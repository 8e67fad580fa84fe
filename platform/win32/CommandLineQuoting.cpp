/*
 * Wraps each argument in double quotes, escaping inner quotes and the backslashes before them, and
 * joins the program and the arguments with single spaces.
 */
#include "platform/win32/CommandLineQuoting.h"

std::wstring QuoteArgument(const std::wstring &argument)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A run of backslashes followed by a quote is doubled, plus one more that escapes the
        // quote. Elsewhere the backslashes are kept as they were.
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote are doubled so that it stays a closing quote.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring BuildCommandLine(const std::wstring &program, const std::vector<std::wstring> &arguments)
{
    std::wstring line = QuoteArgument(program);
    for (const std::wstring &argument : arguments)
        line += L' ' + QuoteArgument(argument);
    return line;
}
