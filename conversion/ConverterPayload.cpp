/*
 * Reads the embedded converter from the program's Qt resources as one byte block and hands it to
 * the private install. A missing or empty resource becomes a Failure, which the run shows as the
 * reason for each file.
 */
#include "conversion/ConverterPayload.h"

#include "core/Failure.h"
#include "platform/PrivateInstall.h"
#include "platform/posix/PrivateConverter.h"

#include <QDir>
#include <QFile>

#ifdef VALDREMO_CONVERTER_PAYLOAD
// The generated resource lives in a static library; referencing its initialiser keeps it linked.
static void initConverterPayloadResource()
{
    Q_INIT_RESOURCE(converter_payload);
}
#endif

namespace ConverterPayload {

QString resourcePath()
{
    return QStringLiteral(":/CUSTOM/101");
}

QByteArray read()
{
#ifdef VALDREMO_CONVERTER_PAYLOAD
    // The function-local static runs the resource initialiser once, on the first read.
    static const bool initialised = (initConverterPayloadResource(), true);
    Q_UNUSED(initialised);
#endif
    QFile resource(resourcePath());
    QByteArray block;
    if (resource.open(QIODevice::ReadOnly))
        block = resource.readAll();
    // A resource that cannot be opened and one that is empty are both treated as missing.
    if (block.isEmpty())
        throw Failure("Resource not found: CUSTOM 101 (the converter)", ErrorNumber::PathNotFound);
    return block;
}

std::string readBytes()
{
    const QByteArray block = read();
    return std::string(block.constData(), std::size_t(block.size()));
}

QString folderPath()
{
    // Only joins the folder names; nothing is checked or created.
    return QDir(TemporaryFolder()).filePath(PrivateFolderName());
}

std::unique_ptr<PrivateExecutable> install(const QByteArray &block)
{
    return InstallPrivateExecutable(QString::fromLatin1(ConverterBaseName), block);
}

} // namespace ConverterPayload
