#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

class FileListModel;
class QWidget;

// The sample files at the Qt window's edge: the record is kept in the settings store, the
// question goes through the dialogs; the rules are the core's (core/SampleFiles.h).

// Records the full path of every file in programFolder's Samples folder, scrambled, in
// "Snapshot" (empty text when there are none). Failures pass to the caller.
void RecordSampleFiles(const QString &programFolder = ProgramFolder());

// Adds every recorded file that exists and is not listed yet; a record naming files that are gone
// is made again from programFolder's samples first (AddSampleFiles). When something was added,
// asks whether to open the Samples folder and opens it on Yes. Failures pass to the caller.
void LoadSampleFiles(FileListModel &list, QWidget *owner = nullptr, const QString &programFolder = ProgramFolder());
