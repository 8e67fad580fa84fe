/*
 * Returns the TEMP environment variable when it is non-empty, otherwise Qt's temporary path.
 */
#include "platform/TempFolder.h"

#include <QDir>

QString TemporaryFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TEMP");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::tempPath();
}
