#include "conversion/ConverterPayload.h"

#include "ConversionTestSupport.h"
#include "platform/Failure.h"
#include "platform/PrivateFolder.h"
#include "platform/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>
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

TEST_F(ConverterPayloadTest, ResourceIsTheConverterBuiltFromThisTreeAndRuns)
{
    const QByteArray block = ConverterPayload::read();
    ASSERT_GT(block.size(), 1000);
    EXPECT_TRUE(block.startsWith("\x7f" "ELF"));

    const QString path = ConverterPayload::install(block);
    QProcess process;
    process.start(path, {QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    ConverterPayload::remove(path);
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
    const QString path = ConverterPayload::install(block);
    EXPECT_EQ(path, ConverterPayload::installPath());
    EXPECT_EQ(path, QDir(folder()).filePath(QStringLiteral("pcx2png")));
    EXPECT_EQ(statOf(folder()).st_mode & 0777, 0700u);
    EXPECT_EQ(statOf(path).st_mode & 0777, 0700u);
    EXPECT_EQ(contentOf(path), block);

    ConverterPayload::remove(path);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ConverterPayloadTest, FileAlreadyThereIsKeptOnlyWhenByteIdentical)
{
    const QByteArray block = ConverterPayload::read();
    const QString path = ConverterPayload::install(block);

    // Identical, even read-only: used as it is (same file), and made runnable again.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0400), 0);
    const ino_t before = statOf(path).st_ino;
    EXPECT_EQ(ConverterPayload::install(block), path);
    EXPECT_EQ(statOf(path).st_ino, before);
    EXPECT_EQ(statOf(path).st_mode & 0777, 0700u);

    // Anything else under the name is replaced, a read-only impostor of the same size too.
    QByteArray impostor = block;
    impostor[impostor.size() / 2] = char(impostor[impostor.size() / 2] ^ 0x55);
    ASSERT_TRUE(QFile::remove(path));
    writeFile(path, impostor);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0500), 0);
    ConverterPayload::install(block);
    EXPECT_EQ(contentOf(path), block);

    ASSERT_TRUE(QFile::remove(path));
    writeFile(path, "#!/bin/sh\necho run\n");
    ConverterPayload::install(block);
    EXPECT_EQ(contentOf(path), block);

    // A link under the name is replaced, never followed: what it points at stays untouched.
    const QString victim = QDir(temp.path()).filePath(QStringLiteral("victim"));
    writeFile(victim, "precious");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(victim, path));
    ConverterPayload::install(block);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(path), block);
    EXPECT_EQ(contentOf(victim), QByteArray("precious"));

    // Read-only or not, the end of a run removes it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0400), 0);
    ConverterPayload::remove(path);
    EXPECT_FALSE(QFileInfo::exists(path));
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
    ConverterPayload::remove(ConverterPayload::install(block));
    EXPECT_EQ(statOf(folder()).st_mode & 0777, 0700u);

    // Someone else's folder (only root can set that up here).
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a folder's owner needs root";
    ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 12345, 12345), 0);
    EXPECT_THROW(ConverterPayload::install(block), Failure);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("pcx2png"))));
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
