#pragma once

#include "app/qt/Form1.h"
#include "platform/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A window test's world: a temporary settings store, scripted dialogs, an empty program folder of
// its own and a home folder with a Desktop folder, so nothing of the real user is read or touched.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programFolder.isValid());
        ASSERT_TRUE(home.isValid());
        SetProgramFolderOverride(programFolder.path());
        savedHome = qgetenv("HOME");
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        QDir(home.path()).mkpath(QStringLiteral("Desktop"));
    }

    void TearDown() override
    {
        SetProgramFolderOverride(QString());
        qputenv("HOME", savedHome);
        if (savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    // The window after its start-up; the home page is never drawn.
    std::unique_ptr<Form1> startWindow()
    {
        auto window = std::make_unique<Form1>();
        window->HomePageDraw = [] { return 1; };
        window->Form_Load();
        return window;
    }

    static constexpr const char *missing = "<missing>";
    static QString stored(const char *key)
    {
        QSettings store(QSettings::UserScope, QStringLiteral("Kavrintel"));
        return store.value(QStringLiteral("Valdremo/") + QLatin1String(key), QString::fromLatin1(missing)).toString();
    }
    static void store(const char *key, const QString &value)
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("Kavrintel"));
        settings.setValue(QStringLiteral("Valdremo/") + QLatin1String(key), value);
    }

    // Makes every later write to the store fail: its folder would have to lie inside a file.
    void breakSettingsStore()
    {
        const QString blocker = home.path() + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker + QStringLiteral("/settings"));
    }

    QString desktopWithSlash() const { return home.path() + QStringLiteral("/Desktop/"); }

    TempSettings settings;
    ScriptedDialogs dialogs;
    QTemporaryDir programFolder;
    QTemporaryDir home;

private:
    QByteArray savedHome;
    QByteArray savedConfigHome;
};
