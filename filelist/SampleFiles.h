#pragma once

#include "filelist/TextScramble.h"
#include "platform/ProgramFolder.h"

#include <QString>

class FileListModel;
class QWidget;

// The sample images shipped in the Samples folder beside the program. Their full paths are
// recorded once, scrambled, in the setting "Snapshot"; "Load Sample/Example Files" adds them.

inline constexpr const char *SampleScrambleKey = "quelbrin";

// Records the full path of every file in programFolder's Samples folder in "Snapshot", joined
// with "|" (empty text when there are none). Failures pass to the caller.
void RecordSampleFiles(const QString &programFolder = ProgramFolder());

// Adds every recorded file that exists and is not listed yet, then asks whether to open the
// Samples folder and opens it on Yes. Failures pass to the caller.
void LoadSampleFiles(FileListModel &list, QWidget *owner = nullptr, const QString &programFolder = ProgramFolder());

// True when some row's text equals path exactly (letter case counts).
bool ListHasFile(const FileListModel &list, const QString &path);
