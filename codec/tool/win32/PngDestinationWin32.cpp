// Where PNGs go on Windows: atomic output files, standard output as a handle.
#include "codec/AtomicOutputFileWin32.h"
#include "codec/CodecError.h"
#include "codec/HandleSinkWin32.h"
#include "codec/PcxReader.h"
#include "codec/PcxToPng.h"
#include "codec/PngDestination.h"
#include "codec/WindowsErrorWin32.h"

#include <windows.h>

ConversionResult writePngToStandardOutput(PcxReader &reader, const ConversionOptions &options)
{
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // GetStdHandle gives null when the process has no standard output and INVALID_HANDLE_VALUE
    // when the call fails.
    if (out == INVALID_HANDLE_VALUE || out == nullptr)
        throw CodecError(ExitCode::OutputFailed, "cannot write standard output: there is none");
    // `>> input.pcx` would make the output the input.
    BY_HANDLE_FILE_INFORMATION info{};
    // Only a disk file can be the input. The volume serial and the joined file index are compared
    // with what the reader reports, and if the information cannot be read, the check is skipped
    // and writing goes ahead.
    if (::GetFileType(out) == FILE_TYPE_DISK && ::GetFileInformationByHandle(out, &info)
        && info.dwVolumeSerialNumber == reader.device()
        && (uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow) == reader.inode())
        return {ExitCode::SameFile, "refused: standard output is the input file itself"};
    HandleSink sink(out, "standard output");
    ConversionResult result = encodePcxAsPng(reader, sink, options.png, options.fitWithin);
    sink.flush();
    return result;
}

ConversionResult writePngToFile(PcxReader &reader, const std::string &outputPath, const ConversionOptions &options)
{
    // The input's identity travels with the target so the constructor can refuse it; commit is
    // reached only when encoding did not throw.
    AtomicOutputFileWin32 out(outputPath, FileIdentity{reader.device(), reader.inode()});
    ConversionResult result = encodePcxAsPng(reader, out, options.png, options.fitWithin);
    out.commit();
    return result;
}
