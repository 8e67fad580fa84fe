/*
 * Connects the core's sample-file rules to settings and dialogs: RecordSampleFiles scrambles and
 * stores the list of sample paths, and LoadSampleFiles reads it back, lets the core add the files
 * that still exist, stores any rebuilt record, then offers to open the Samples folder.
 */
#include "filelist/SampleFiles.h"

#include "core/SampleFiles.h"
#include "core/TextScramble.h"
#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QUrl>

namespace {
const QString snapshotKey = QString::fromLatin1(SampleRecordSetting);

void storeRecord(const std::string &record)
{
    // Only the scrambled form is kept in settings; LoadSampleFiles unscrambles it with the same
    // key.
    WriteSetting(snapshotKey, QString::fromStdString(ScrambleText(record, SampleScrambleKey)));
}
} // namespace

void RecordSampleFiles(const QString &programFolder)
{
    storeRecord(SampleRecord(programFolder.toStdString()));
}

void LoadSampleFiles(FileListModel &list, QWidget *owner, const QString &programFolder)
{
    // An absent setting reads as "False", which unscrambles into no existing path.
    const std::string record =
        UnscrambleText(ReadSetting(snapshotKey, SettingTextOf(false)).toStdString(), SampleScrambleKey);
    const SampleLoad load = AddSampleFiles(list.rows(), record, programFolder.toStdString());
    // The core rebuilt the record from the folder's current samples; storing it keeps the next
    // load from rebuilding it again.
    if (load.rerecorded)
        storeRecord(load.record);
    // Nothing new in the list, so no question is asked.
    if (load.added == 0)
        return;

    const Dialogs::Answer answer = dialogs().message(owner, QString::fromUtf8(OpenSamplesQuestion), ApplicationTitle(),
                                                     Dialogs::Buttons::YesNo, Dialogs::Icon::None);
    if (answer == Dialogs::Answer::Yes)
        dialogs().openExternally(
            QUrl::fromLocalFile(QString::fromStdString(SamplesFolder(programFolder.toStdString()))));
}
