#include "conversion/ConverterPayload.h"

#include "ConversionTestSupport.h"
#include "core/Failure.h"
#include "platform/PrivateInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct stat statOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ConverterPayloadTest : public ::testing::Test
{
protected:
    TempEnvironment temp;
    QString folder() const { return QDir(temp.path()).filePath(PrivateFolderName()); }
};

// Runs the installed converter as a conversion run does; the exit code, or -1 when it did not run.
int runInstalled(const PrivateExecutable &converter, const QStringList &arguments)
{
    QProcess process;
    converter.launchPreparation()(process);
    process.start(converter.launchPath(), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

TEST_F(ConverterPayloadTest, ResourceIsTheConverterBuiltFromThisTreeAndRuns)
{
    const QByteArray block = ConverterPayload::read();
    ASSERT_GT(block.size(), 1000);
    EXPECT_TRUE(block.startsWith("\x7f"
                                 "ELF"));

    const auto converter = ConverterPayload::install(block);
    EXPECT_EQ(runInstalled(*converter, {QStringLiteral("--version")}), 0);
}

TEST_F(ConverterPayloadTest, TheProgramItselfCarriesTheResource)
{
    // The test program links the same library; the executable beside it must carry the bytes too.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../valdremo"));
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "valdremo is not built beside the tests";
    EXPECT_TRUE(contentOf(program).contains(ConverterPayload::read()));
}

TEST_F(ConverterPayloadTest, InstallsIntoAPrivateFolderOfTheUserAsAnExecutableCopy)
{
    const QByteArray block = ConverterPayload::read();
    auto converter = ConverterPayload::install(block);
    const QString path = converter->path();
    EXPECT_EQ(ConverterPayload::folderPath(), folder());
    EXPECT_EQ(QFileInfo(path).path(), folder());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("pcx2png-")));
    EXPECT_EQ(statOf(folder()).st_mode & 0777, 0700u);
    EXPECT_EQ(statOf(path).st_mode & 0777, 0700u);
    EXPECT_EQ(contentOf(path), block);

    converter.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

// Every install writes a file of its own, so runs never share one or remove another's; what was
// in the folder before (an old converter, anything planted) is neither used nor touched.
TEST_F(ConverterPayloadTest, EachInstallHasItsOwnFileAndLeavesOthersAlone)
{
    const QByteArray block = ConverterPayload::read();
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString old = QDir(folder()).filePath(QStringLiteral("pcx2png"));
    writeFile(old, "#!/bin/sh\nexit 42\n");
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0500), 0);

    auto first = ConverterPayload::install(block);
    auto second = ConverterPayload::install(block);
    EXPECT_NE(first->path(), second->path());
    EXPECT_NE(first->launchPath(), second->launchPath());
    const QString firstPath = first->path();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_EQ(contentOf(second->path()), block);
    EXPECT_EQ(runInstalled(*second, {QStringLiteral("--version")}), 0);
    EXPECT_EQ(contentOf(old), QByteArray("#!/bin/sh\nexit 42\n"));
    EXPECT_EQ(statOf(old).st_mode & 0777, 0500u);
}

// A run that was killed leaves its file; the next install removes it, but never the file of a
// process still running, nor anything not named like a converter of a run.
TEST_F(ConverterPayloadTest, InstallRemovesWhatKilledRunsLeftBehind)
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString leftover = QDir(folder()).filePath(QStringLiteral("pcx2png-%1-1").arg(ended));
    const QStringList kept = {QStringLiteral("pcx2png-1-7"), // process 1 runs
                              QStringLiteral("pcx2png-%1-1x").arg(ended), QStringLiteral("pcx2png"),
                              QStringLiteral("other-%1-1").arg(ended)};
    writeFile(leftover, "old");
    for (const QString &name : kept)
        writeFile(QDir(folder()).filePath(name), "keep");

    // A leftover under this very process's number (a run before it had the same number) cannot be
    // told from a live one: it stays, and the install takes the next free name.
    const QString ownNumber = QDir(folder()).filePath(QStringLiteral("pcx2png-%1-%2"));
    for (int n = 1; n <= 200; ++n) // ahead of this process's count when the test runs early
        writeFile(ownNumber.arg(getpid()).arg(n), "keep");

    const auto converter = ConverterPayload::install(ConverterPayload::read());
    EXPECT_EQ(contentOf(converter->path()), ConverterPayload::read());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    for (const QString &name : kept)
        EXPECT_EQ(contentOf(QDir(folder()).filePath(name)), QByteArray("keep")) << name.toStdString();
    EXPECT_EQ(contentOf(ownNumber.arg(getpid()).arg(1)), QByteArray("keep"));
}

// A launch runs the file that was written and checked, even when its name now holds something else.
TEST_F(ConverterPayloadTest, LaunchRunsTheCheckedFileWhateverItsNameNowHolds)
{
    const auto converter = ConverterPayload::install(ConverterPayload::read());
    QTemporaryDir markers;
    const QString marker = markers.filePath(QStringLiteral("ran"));
    const QString impostor = converter->path() + QStringLiteral(".new");
    writeFile(impostor, QStringLiteral("#!/bin/sh\ntouch '%1'\nexit 42\n").arg(marker).toUtf8());
    ASSERT_EQ(::chmod(QFile::encodeName(impostor).constData(), 0700), 0);
    ASSERT_EQ(::rename(QFile::encodeName(impostor).constData(), QFile::encodeName(converter->path()).constData()), 0);

    EXPECT_EQ(runInstalled(*converter, {QStringLiteral("--version")}), 0);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(ConverterPayloadTest, UnsafePrivateFolderIsRefused)
{
    const QByteArray block = ConverterPayload::read();

    // A link in its place (someone else could have made it point anywhere).
    QDir(temp.path()).mkdir(QStringLiteral("elsewhere"));
    const QString elsewhere = QDir(temp.path()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    EXPECT_THROW(ConverterPayload::install(block), Failure);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    ASSERT_TRUE(QFile::remove(folder()));

    // A plain file in its place.
    writeFile(folder(), "not a folder");
    EXPECT_THROW(ConverterPayload::install(block), Failure);
    ASSERT_TRUE(QFile::remove(folder()));

    // Our own folder with wider access is narrowed.
    ASSERT_TRUE(QDir(temp.path()).mkdir(PrivateFolderName()));
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    ConverterPayload::install(block).reset();
    EXPECT_EQ(statOf(folder()).st_mode & 0777, 0700u);
    EXPECT_TRUE(QDir(folder()).isEmpty());

    // Someone else's folder (only root can set that up here).
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a folder's owner needs root";
    ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 12345, 12345), 0);
    EXPECT_THROW(ConverterPayload::install(block), Failure);
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

TEST(TemporaryFolder, IsTempWhenSetAndNotEmptyOtherwiseTheSystemOne)
{
    const QByteArray old = qgetenv("TEMP");
    const bool had = qEnvironmentVariableIsSet("TEMP");
    qputenv("TEMP", "/some/where");
    EXPECT_EQ(TemporaryFolder(), QStringLiteral("/some/where"));
    qputenv("TEMP", "");
    EXPECT_EQ(TemporaryFolder(), QDir::tempPath());
    qunsetenv("TEMP");
    EXPECT_EQ(TemporaryFolder(), QDir::tempPath());
    if (had)
        qputenv("TEMP", old);
}

} // namespace
