#include "filelist/FolderFiles.h"

#include "core/PathHelpers.h"
#include "helpers/ErrorTrap.h"
#include "platform/EventLoopYield.h"
#include "platform/FileProbes.h"
#include "platform/FolderListing.h"

namespace {
constexpr int hiddenArchive = FileAttribute::Hidden | FileAttribute::Archive; // 34

} // namespace

void AddFilesOfFolders(const QStringList &folders, const QString &pattern, EventLoopYield &yield,
                       const AddRows &addRows, ErrorTrap *trap)
{
    ErrorTrap quiet; // without the caller's trap a failing step just ends the current item
    ErrorTrap &steps = trap ? *trap : quiet;
    const QChar separator = QLatin1Char(separatorOf(nativePathStyle()));
    QStringList pending;
    const auto handOver = [&] {
        if (!yield.due())
            return;
        if (!pending.isEmpty()) {
            addRows(pending);
            pending.clear();
        }
        yield.now();
    };

    for (const QString &entry : folders) {
        handOver();
        if (yield.stopped())
            return;
        QString folder;
        steps.run(120, [&] { folder = entry.left(entry.size() - 1); });
        QStringList names;
        if (!steps.run(122, [&] { names = GetFilesInFolder(folder, pattern); }))
            continue;
        int sinceCheck = 0;
        for (const QString &name : std::as_const(names)) {
            if (++sinceCheck == 512) { // a folder of many thousand files still lets the window breathe
                sinceCheck = 0;
                handOver();
                if (yield.stopped())
                    return;
            }
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = folder + separator + name;
            // GetFilesInFolder has just made the open test on every name it gives.
            // Only a name that begins with "." carries the hidden bit, so only such a name can have
            // the value 34; the others spare reading the attributes.
            const bool mayBeHidden = name.startsWith(QLatin1Char('.'));
            if (steps.test(132, [&] { return !mayBeHidden || FileAttributesOf(path) != hiddenArchive; }))
                pending.append(QString::fromStdString(CleanBackslashes(path.toStdString())));
        }
    }
    if (!pending.isEmpty())
        addRows(pending);
}
