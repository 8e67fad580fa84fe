#include "conversion/ConverterPayload.h"

#include "core/Failure.h"
#include "platform/PrivateInstall.h"

#include <QDir>
#include <QFile>

#ifdef VALDREMO_CONVERTER_PAYLOAD
// The generated resource lives in a static library; referencing its initialiser keeps it linked.
static void initConverterPayloadResource()
{
    Q_INIT_RESOURCE(converter_payload);
}
#endif

namespace {
const QString ConverterBaseName = QStringLiteral("pcx2png");
}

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
        throw Failure("Resource not found: CUSTOM 101 (the converter)", ErrorNumber::PathNotFound);
    return block;
}

QString folderPath()
{
    return QDir(TemporaryFolder()).filePath(PrivateFolderName());
}

std::unique_ptr<PrivateExecutable> install(const QByteArray &block)
{
    const PrivateFolder folder(TemporaryFolder(), PrivateFolderName());
    RemoveLeftoverExecutables(folder, ConverterBaseName);
    return std::make_unique<PrivateExecutable>(folder, ConverterBaseName, block);
}

} // namespace ConverterPayload
