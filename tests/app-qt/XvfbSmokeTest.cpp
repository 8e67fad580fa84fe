// Starts the real program on a virtual X display and looks at its window from outside.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The program is built next to the tests' folder: <build>/valdremo and <build>/tests/test_app.
QString programPath()
{
    // A non-empty VALDREMO_PROGRAM wins; otherwise the program is looked for one folder above the
    // test binary's own folder, so the working directory does not matter.
    const QString fromEnvironment = qEnvironmentVariable("VALDREMO_PROGRAM");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../valdremo")).absoluteFilePath();
}

// Returns N from the first line shaped "  Field: N" (leading blanks allowed, N may be negative),
// or -1 when no such line exists; for example "  Width: 536" gives 536. The start-of-line anchor
// keeps "Width" from matching inside a longer field name, and escaping makes every character of
// the field match literally.
int valueOf(const QString &report, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
} // namespace

TEST(XvfbSmokeTest, ProgramOpensItsWindowTitledValdremoAtItsFixedSize)
{
    // Any one of the four X tools missing from PATH skips the test instead of failing it.
    for (const char *tool : {"xvfb-run", "Xvfb", "xwininfo", "xauth"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString program = programPath();
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    // A home of its own, and a browser opener that opens nothing, so the real user's settings
    // and desktop are never touched.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QDir(home.path()).mkpath(QStringLiteral("Desktop"));
    QDir(home.path()).mkpath(QStringLiteral("bin"));
    // Each stub is an owner-executable shell script that exits 0 at once; PATH below puts this bin
    // folder first, so these shadow any real openers.
    for (const char *opener : {"xdg-open", "x-www-browser"}) {
        QFile stub(home.path() + QStringLiteral("/bin/") + QLatin1String(opener));
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\nexit 0\n");
        stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these two variables Qt cannot be steered to Wayland or to a platform the caller
    // forced, so the program draws on the virtual display that xvfb-run provides.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    // "true" is the shell command that exits 0, so anything launched through BROWSER does nothing.
    environment.insert(QStringLiteral("BROWSER"), QStringLiteral("true"));
    environment.insert(QStringLiteral("PATH"),
                       home.path() + QStringLiteral("/bin:") + environment.value(QStringLiteral("PATH")));
    // Handing the path over through the environment lets the script quote it as
    // "$VALDREMO_PROGRAM", so a path with blanks survives.
    environment.insert(QStringLiteral("VALDREMO_PROGRAM"), program);

    // Starts the program in the background and polls up to 150 times, 0.1 s apart (about 15 s),
    // for a window named Valdremo. It then runs xwininfo once more to print the report, keeps that
    // exit status, and kills the program either way.
    const QString script =
        QStringLiteral("\"$VALDREMO_PROGRAM\" & pid=$!\n"
                       "for i in $(seq 1 150); do xwininfo -name Valdremo >/dev/null 2>&1 && break; sleep 0.1; done\n"
                       "xwininfo -name Valdremo; status=$?\n"
                       "kill $pid; wait $pid 2>/dev/null\n"
                       "exit $status\n");
    QProcess xvfb;
    xvfb.setProcessEnvironment(environment);
    // -a picks a free display number; -s passes the server one 1024 x 768 screen at depth 24,
    // which the centring checks below depend on.
    xvfb.start(QStringLiteral("xvfb-run"),
               {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                QStringLiteral("sh"), QStringLiteral("-c"), script});
    // Sixty seconds covers the 15 s poll plus server start-up.
    ASSERT_TRUE(xvfb.waitForFinished(60000)) << "the virtual display did not finish";
    const QString report = QString::fromLocal8Bit(xvfb.readAllStandardOutput());
    // A non-zero exit means the last xwininfo found no such window; both outputs go into the
    // failure message.
    ASSERT_EQ(xvfb.exitCode(), 0) << report.toStdString() << xvfb.readAllStandardError().toStdString();

    // xwininfo prints the window's name in double quotes.
    EXPECT_TRUE(report.contains(QStringLiteral("\"Valdremo\""))) << report.toStdString();
    EXPECT_EQ(valueOf(report, QStringLiteral("Width")), 536);
    EXPECT_EQ(valueOf(report, QStringLiteral("Height")), 447);
    // Opened centred on the 1024 x 768 screen.
    EXPECT_NEAR(valueOf(report, QStringLiteral("Absolute upper-left X")), (1024 - 536) / 2, 2);
    EXPECT_NEAR(valueOf(report, QStringLiteral("Absolute upper-left Y")), (768 - 447) / 2, 2);

    // The first start stored the output folder in the program's own settings below that home.
    QSettings stored(home.path() + QStringLiteral("/.config/Kavrintel.conf"), QSettings::IniFormat);
    // Text1 under group Valdremo holds the Desktop folder created above, with one trailing slash.
    EXPECT_EQ(stored.value(QStringLiteral("Valdremo/Text1")).toString(), home.path() + QStringLiteral("/Desktop/"));
}
