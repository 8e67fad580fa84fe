/*
 * Installs the converter bytes as a private executable named from ConverterBaseName and wraps it
 * in a PrivateConverter.
 */
#include "core/InstalledConverter.h"

#include "platform/posix/PrivateConverter.h"

std::unique_ptr<InstalledConverter> InstallConverter(std::string_view payload)
{
    const QByteArray block(payload.data(), qsizetype(payload.size()));
    return std::make_unique<PrivateConverter>(InstallPrivateExecutable(QString::fromLatin1(ConverterBaseName), block));
}
