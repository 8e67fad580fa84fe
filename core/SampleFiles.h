#pragma once

#include <string>
#include <string_view>

class FileList;

// The sample images shipped in the Samples folder beside the program. Their full paths are
// recorded, scrambled with SampleScrambleKey, in the setting "Snapshot"; "Load Sample/Example
// Files" adds them. The window reads and writes the setting and asks the question; these are the rules.

inline constexpr const char *SampleScrambleKey = "quelbrin";
inline constexpr const char *SampleRecordSetting = "Snapshot";
inline constexpr const char *OpenSamplesQuestion =
    "Would you like this software to open the folder where these sample files are stored (so that you can view "
    "them before working with them)?";

// The Samples folder of a program folder, ending with a separator.
std::string SamplesFolder(std::string_view programFolder);

// The record (not yet scrambled): the full path of every file in the Samples folder, in natural
// order, joined with "|"; empty when there are none. Failures of the listing pass to the caller.
std::string SampleRecord(std::string_view programFolder);

struct SampleLoad {
    int added = 0;           // rows appended
    bool rerecorded = false; // the record named files that are gone: record holds the new one to store
    std::string record;
};

// Adds every recorded file (record unscrambled) that exists and is not listed yet (ListHasFile).
// A record that names a file which no longer exists was made by another copy of the program, or
// before the samples changed; such a record, or an empty one, is made again from the samples beside
// this program, those are added instead, and the new record is handed back to be stored.
SampleLoad AddSampleFiles(FileList &list, std::string_view record, std::string_view programFolder);
