#include "filelist/SampleFiles.h"

#include "core/FileProbes.h"
#include "core/FolderListing.h"
#include "core/PathHelpers.h"
#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"
#include "platform/SettingsStore.h"

#include <QUrl>

namespace {
const QString snapshotKey = QStringLiteral("Snapshot");

QString samplesFolder(const QString &programFolder)
{
    const QChar separator = QLatin1Char(separatorOf(nativePathStyle()));
    return programFolder + separator + QStringLiteral("Samples") + separator;
}
} // namespace

void RecordSampleFiles(const QString &programFolder)
{
    const QString folder = samplesFolder(programFolder);
    QStringList paths;
    for (const std::string &name : GetFilesInFolder(folder.toStdString(), "*.*"))
        paths.append(folder + QString::fromStdString(name));
    WriteSetting(snapshotKey, ScrambleText(paths.join(QLatin1Char('|')), QLatin1String(SampleScrambleKey)));
}

void LoadSampleFiles(FileListModel &list, QWidget *owner, const QString &programFolder)
{
    // An absent setting reads as "False", which unscrambles into no existing path.
    const QString recorded =
        UnscrambleText(ReadSetting(snapshotKey, SettingTextOf(false)), QLatin1String(SampleScrambleKey));
    const QStringList entries = recorded.isEmpty() ? QStringList() : recorded.split(QLatin1Char('|'));
    for (const QString &entry : entries)
        if (FileExists(entry.toStdString()) && !ListHasFile(list, entry))
            list.append(entry);

    const Dialogs::Answer answer = dialogs().message(
        owner,
        QStringLiteral("Would you like this software to open the folder where these sample files are stored (so "
                       "that you can view them before working with them)?"),
        ApplicationTitle(), Dialogs::Buttons::YesNo, Dialogs::Icon::None);
    if (answer == Dialogs::Answer::Yes)
        dialogs().openExternally(QUrl::fromLocalFile(samplesFolder(programFolder)));
}

bool ListHasFile(const FileListModel &list, const QString &path)
{
    for (int row = 1; row <= list.count(); ++row)
        if (list.text(row) == path)
            return true;
    return false;
}
