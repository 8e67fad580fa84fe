/*
 * Turns the argument list into a CommandLine, derives an input's default output name, and holds
 * the help text. parseCommandLine walks the arguments once and returns at the first error, help or
 * version. It checks how inputs and -o combine only after the walk. The job count and --size go
 * through digit-only helpers that report a bad value as 0.
 */
#include "codec/CommandLine.h"

#include "codec/PathSyntax.h"

#include <algorithm>
#include <cctype>

namespace {

// A count from 1 to 256 written in plain digits, or 0 when it is not one.
unsigned parseJobCount(const std::string &text)
{
    // At most three digits keeps stoul from throwing or overflowing; '0', '300' and '+5' all come
    // back as 0, which the caller turns into an error.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned n = unsigned(std::stoul(text));
    return n <= 256 ? n : 0;
}

// N of --size: decimal digits only, 1 to MaxFitWithin; 0 when it is anything else.
uint32_t parseSize(const std::string &text)
{
    // Four digits cap the value at 9999 before the range check; '4097' gives 0, while '0064' gives
    // 64.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const uint32_t n = uint32_t(std::stoul(text));
    return n <= MaxFitWithin ? n : 0;
}

bool equalIgnoringCase(const std::string &a, const std::string &b)
{
    // The lambda takes unsigned char because std::tolower needs values that are not negative.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &args)
{
    CommandLine cl;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // An argument that does not start with '-', an empty one, a lone '-' and everything after
        // '--' are inputs, so a file named '-j' can be given as '-- -j'.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            cl.inputs.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help" || a == "-help") {
            // Help and version return at once, so later arguments, even invalid ones, are never
            // looked at.
            cl.action = CommandLine::Action::Help;
            return cl;
        } else if (a == "--version" || a == "-version") {
            cl.action = CommandLine::Action::Version;
            return cl;
        } else if (a == "-out" || a == "--out") {
            if (i + 1 >= args.size()) {
                cl.error = "option " + a + " needs a format";
                return cl;
            }
            // The format is only checked, never stored: 'png' in any letter case is accepted.
            if (!equalIgnoringCase(args[++i], "png")) {
                cl.error = "unsupported output format '" + args[i] + "' (only png)";
                return cl;
            }
        } else if (a == "-j" || a == "--jobs" || a.rfind("-j", 0) == 0) {
            // Only the joined form carries its count here: '-j8' gives '8', while '-j' and
            // '--jobs' (a[1] is '-') take the next argument.
            std::string count = a.size() > 2 && a[1] == 'j' ? a.substr(2) : "";
            if (count.empty()) {
                if (i + 1 >= args.size()) {
                    cl.error = "option " + a + " needs a number";
                    return cl;
                }
                count = args[++i];
            }
            // A repeated -j, like a repeated --size, simply replaces the earlier value.
            cl.jobs = parseJobCount(count);
            if (cl.jobs == 0) {
                cl.error = "option -j needs a number from 1 to 256, not '" + count + "'";
                return cl;
            }
        } else if (a == "--size" || a == "-size") {
            if (i + 1 >= args.size()) {
                cl.error = "option " + a + " needs a size in pixels";
                return cl;
            }
            cl.fitWithin = parseSize(args[++i]);
            if (cl.fitWithin == 0) {
                cl.error = "option " + a + " needs a whole number from 1 to " + std::to_string(MaxFitWithin) + ", not '"
                    + args[i] + "'";
                return cl;
            }
        } else if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) {
                cl.error = "option " + a + " needs a file name";
                return cl;
            }
            // Unlike -j and --size, a second -o is an error rather than a replacement.
            if (cl.output) {
                cl.error = "option " + a + " given twice";
                return cl;
            }
            cl.output = args[++i];
        } else {
            cl.error = "unknown option '" + a + "'";
            return cl;
        }
    }
    // These checks run after the walk, in this order, so only one error is reported: no input
    // first, then several inputs with -o, then an empty -o name.
    if (cl.inputs.empty())
        cl.error = "no input file";
    else if (cl.output && cl.inputs.size() > 1)
        cl.error = "-o names one output file, but " + std::to_string(cl.inputs.size()) + " input files were given";
    else if (cl.output && cl.output->empty())
        cl.error = "empty output file name";
    return cl;
}

std::string defaultOutputPath(const std::string &input)
{
    // Only the last path component is searched for an extension, so a dot in a folder name is
    // ignored: 'a.d/photo' becomes 'a.d/photo.png' and 'dir/photo.pcx' becomes 'dir/photo.png'.
    const auto slash = input.find_last_of(PathSeparators);
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = input.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot != std::string::npos && dot > nameStart)
        return input.substr(0, dot) + ".png";
    // No extension, or only a leading dot, keeps the whole name: '.hidden' becomes '.hidden.png',
    // while 'archive.tar.pcx' loses only '.pcx'.
    return input + ".png";
}

std::string helpText()
{
    // The limits 256 and 4096 are written out here rather than taken from parseJobCount or
    // MaxFitWithin, so they must be changed together.
    return "Usage: pcx2png [-out png] -o OUTPUT.png INPUT.pcx\n"
           "       pcx2png [-out png] [-j N] INPUT.pcx...\n"
           "       pcx2png --size N -o THUMBNAIL.png INPUT.pcx\n"
           "       pcx2png --help | --version\n"
           "\n"
           "Converts PCX images to PNG. With -o the one input is written to OUTPUT (-o - writes\n"
           "the PNG to standard output); without it each input is written beside itself with the\n"
           "extension .png (photo.pcx -> photo.png). An existing output file is replaced only by a\n"
           "complete new PNG, keeps its permissions, and must be a regular file you may write; a\n"
           "symbolic link to one stays a link and the file it names is replaced. Several inputs\n"
           "are converted N at a time (-j); the messages still come in the order of the inputs.\n"
           "\n"
           "Options:\n"
           "  -out png       output format (png is the only one)\n"
           "  -o OUTPUT      output file name (one input only); - for standard output\n"
           "  -j N           convert up to N inputs at a time (1 to 256; default: one per core)\n"
           "  --size N       scale down to fit within N x N pixels, N from 1 to 4096\n"
           "                 (aspect kept, never enlarged; for thumbnails)\n"
           "  --             end of options\n"
           "  -h, --help     show this help\n"
           "  --version      show the version\n"
           "\n"
           "Exit codes (with several inputs, the highest one):\n"
           "  0  converted\n"
           "  1  usage error\n"
           "  2  input cannot be read (missing, no permission, not a regular file)\n"
           "  3  not a PCX file, or an invalid or unsupported header\n"
           "  4  output cannot be written: read-only, a folder, device, FIFO or socket, a dangling\n"
           "     symbolic link, or a write error (the existing file is left as it was)\n"
           "  5  refused: the output path names the input file itself\n"
           "  6  truncated pixel data: the PNG was written, missing pixels are black (warning)\n"
           "\n"
           "Each failure prints one line on stderr: pcx2png: INPUT: reason\n";
}
