// Where PNGs go on POSIX systems: atomic output files, standard output as a file descriptor.
#include "codec/AtomicOutputFile.h"
#include "codec/CodecError.h"
#include "codec/FileDescriptorSink.h"
#include "codec/PcxReader.h"
#include "codec/PcxToPng.h"
#include "codec/PngDestination.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

// Refuses before writing a byte when standard output is the very file being read: fstat's device
// and inode are compared with those the reader reports, so any name or hard link for the input
// counts.
ConversionResult writePngToStandardOutput(PcxReader &reader, const ConversionOptions &options)
{
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0)
        throw CodecError(ExitCode::OutputFailed, std::string("cannot write standard output: ") + std::strerror(errno));
    // `>> input.pcx` would make the output the input.
    if (uint64_t(st.st_dev) == reader.device() && uint64_t(st.st_ino) == reader.inode())
        return {ExitCode::SameFile, "refused: standard output is the input file itself"};
    // Standard output cannot be swapped in under a name, so bytes go straight to the descriptor,
    // and flush must run before returning to send whatever the sink still holds.
    FileDescriptorSink out(STDOUT_FILENO, "standard output");
    ConversionResult result = encodePcxAsPng(reader, out, options.png, options.fitWithin);
    out.flush();
    return result;
}

ConversionResult writePngToFile(PcxReader &reader, const std::string &outputPath, const ConversionOptions &options)
{
    // The input's identity travels with the target so the output file can refuse it; commit is
    // reached only when encoding returned without throwing.
    AtomicOutputFile out(outputPath, FileIdentity{reader.device(), reader.inode()});
    ConversionResult result = encodePcxAsPng(reader, out, options.png, options.fitWithin);
    out.commit();
    return result;
}
