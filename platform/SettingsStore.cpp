#include "platform/SettingsStore.h"

#include "core/Failure.h"

#include <QSettings>

#include <cmath>

namespace {
const QString applicationName = QStringLiteral("Kavrintel");
const QString sectionName = QStringLiteral("Valdremo");

QString settingPath(const QString &key)
{
    return sectionName + QLatin1Char('/') + key;
}
} // namespace

QString ReadSetting(const QString &key, const QString &defaultValue)
{
    QSettings store(QSettings::UserScope, applicationName);
    const QVariant value = store.value(settingPath(key));
    if (!value.isValid())
        return defaultValue;
    return value.toString();
}

void WriteSetting(const QString &key, const QString &value)
{
    QSettings store(QSettings::UserScope, applicationName);
    store.setValue(settingPath(key), value);
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Failure(QStringLiteral("Could not write the setting %1 to %2").arg(key, store.fileName()).toStdString());
}

QString SettingTextOf(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool SettingToBool(const QString &text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    // toDouble also reads "inf" and "nan", which are no numbers a user would store.
    if (!isNumber || !std::isfinite(number))
        throw Failure("Type mismatch", ErrorNumber::TypeMismatch);
    return number != 0.0;
}
