#include "conversion/ConverterPayload.h"

#include "platform/Failure.h"
#include "platform/PathHelpers.h"
#include "platform/ExecutableFile.h"
#include "platform/OwnFiles.h"
#include "platform/PrivateFolder.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef VALDREMO_CONVERTER_PAYLOAD
// The generated resource lives in a static library; referencing its initialiser keeps it linked.
static void initConverterPayloadResource()
{
    Q_INIT_RESOURCE(converter_payload);
}
#endif

namespace {
const QString ConverterBaseName = QStringLiteral("pcx2png");

bool holdsExactly(const QString &path, const QByteArray &block)
{
    if (!IsOwnRegularFile(path) || QFileInfo(path).size() != block.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == block;
}
} // namespace

namespace ConverterPayload {

QString resourcePath()
{
    return QStringLiteral(":/CUSTOM/101");
}

QByteArray read()
{
#ifdef VALDREMO_CONVERTER_PAYLOAD
    static const bool initialised = (initConverterPayloadResource(), true);
    Q_UNUSED(initialised);
#endif
    QFile resource(resourcePath());
    QByteArray block;
    if (resource.open(QIODevice::ReadOnly))
        block = resource.readAll();
    if (block.isEmpty())
        throw Failure(QStringLiteral("Resource not found: CUSTOM 101 (the converter)"), Failure::PathNotFound);
    return block;
}

QString installPath()
{
    return QDir(QDir(TemporaryFolder()).filePath(PrivateFolderName())).filePath(ExecutableFileName(ConverterBaseName));
}

QString install(const QByteArray &block)
{
    const QString folder = EnsurePrivateFolder(TemporaryFolder(), PrivateFolderName());
    const QString path = QDir(folder).filePath(ExecutableFileName(ConverterBaseName));
    // Only a file of ours with exactly the embedded bytes is run as it is; anything else found
    // under the name is replaced.
    if (!holdsExactly(path, block))
        ReplaceFileAtomically(block, path);
    MakeOwnerExecutable(path);
    return path;
}

void remove(const QString &path)
{
    RemoveFile(path);
}

} // namespace ConverterPayload
