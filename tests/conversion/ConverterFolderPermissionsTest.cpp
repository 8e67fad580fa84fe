/*
 * Checks that a conversion run refuses each unsafe setup of the private converter folder and
 * converts nothing. Each FolderSetup prepares the folder under the temporary environment and
 * plants a script that appends to a marker file if it is ever executed. Everything under the
 * temporary path is snapshotted, and then QtConversionRun converts three generated PCX files
 * through the fake window. The test then expects no marker, an unchanged snapshot, and one closing
 * message that names every input as not started, with the case's reason. Whatever duringRun
 * returns is held for exactly the length of the run.
 */
#include "ConversionTestSupport.h"
#include "conversion/ConverterPayload.h"
#include "conversion/QtConversionRun.h"
#include "platform/PrivateInstall.h"
#include "support/PcxFixture.h"
#include "support/RecordedReports.h"
#include "support/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The embedded converter's resource, registered by the library; a case unregisters it for a while.
int qInitResources_converter_payload();
// Used by the ResourceMissing case to unregister the payload; the deleter it returns re-registers
// the payload through the declaration above.
int qCleanupResources_converter_payload();

namespace {

// Every entry below root, links not followed: type, owner, mode, size, link target and content.
QStringList snapshotOf(const QString &root)
{
    QStringList lines;
    // Hidden and system entries are included, so nothing planted under the root escapes the
    // comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat rather than stat, so a symbolic link is recorded as itself, with its target
        // appended, instead of as whatever it points to.
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        QString line = QStringLiteral("%1 uid=%2 mode=%3 size=%4")
                           .arg(path)
                           .arg(info.st_uid)
                           .arg(info.st_mode, 0, 8)
                           .arg(qint64(info.st_size));
        if (S_ISLNK(info.st_mode))
            line += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
        else if (S_ISREG(info.st_mode)) {
            QFile file(path);
            // A file that cannot be opened still gets a line, just without a hash, so it still
            // takes part in the comparison.
            if (file.open(QIODevice::ReadOnly))
                line += QStringLiteral(" sha=")
                    + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
        lines.append(line);
    }
    // Sorting makes the comparison independent of the order in which the iterator visits entries.
    lines.sort();
    return lines;
}

void writeScript(const QString &path, const QString &marker)
{
    // The script appends the word "ran" to the marker, so any execution leaves a file behind; mode
    // 0755 lets it be executed directly.
    ASSERT_TRUE(PcxFixture::writeFile(path, QStringLiteral("#!/bin/sh\necho ran >> '%1'\n").arg(marker).toUtf8()));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
}

// How the private converter folder is set up before the run; each set-up plants a script that
// would leave the marker if it ever ran.
struct FolderSetup {
    const char *name;
    std::function<void(const QString &temp, const QString &folder, const QString &marker)> prepare;
    // A case with this set is skipped unless the effective uid is 0, because only root can give a
    // file to another owner.
    bool needsRoot = false;
    const char *reasonPart = ""; // in the reason given for every file
    // Holds a condition for as long as the run lasts (nullptr: none).
    std::function<std::shared_ptr<void>()> duringRun = [] { return std::shared_ptr<void>(); };
};

// Google Test calls this to print a parameter in its output, so a failing case shows its name
// instead of raw bytes.
void PrintTo(const FolderSetup &setup, std::ostream *out)
{
    *out << setup.name;
}

class ConverterFolderAsNobody : public ::testing::TestWithParam<FolderSetup>
{
protected:
    // The constructor body runs after every member exists; the fake window keeps a reference to
    // `window`, which is declared before `run` and therefore destroyed after it.
    ConverterFolderAsNobody()
    {
        run = std::make_unique<QtConversionRun>(std::make_unique<FakeConversionWindow>(window), reports.reporter(),
                                                std::unique_ptr<TickSource>(new ManualTicks));
    }
    TempEnvironment temp;
    ScriptedDialogs dialogs;
    RecordedReports reports;
    QTemporaryDir in;
    FakeConversionWindow::State window;
    std::unique_ptr<QtConversionRun> run;
};

TEST_P(ConverterFolderAsNobody, NothingRunsAndNothingInsideIsChangedAndEveryFileIsNamed)
{
    const FolderSetup &setup = GetParam();
    if (setup.needsRoot && geteuid() != 0)
        GTEST_SKIP() << "a folder of another user can be set up only by root; runs in CI, which runs as root";

    ConverterPayload::read(); // registered once; the missing-resource case unregisters it below
    const QString folder = QDir(temp.path()).filePath(PrivateFolderName());
    // The markers live in their own temporary folder outside temp.path(), so creating the marker
    // would not itself change the snapshot.
    QTemporaryDir markers;
    const QString marker = markers.filePath(QStringLiteral("ran"));
    setup.prepare(temp.path(), folder, marker);
    // The snapshot is taken after the case's preparation and before any input exists, so it holds
    // only the prepared folder and what lies behind it.
    const QStringList before = snapshotOf(temp.path());

    QStringList inputs;
    // Three distinct 5x4 gradients, one per value of i, become the window's rows.
    for (int i = 0; i < 3; ++i) {
        inputs.append(in.filePath(QStringLiteral("photo%1.pcx").arg(i)));
        ASSERT_TRUE(PcxFixture::writeFile(inputs.last(), PcxFixture::encode24(PcxFixture::gradient(5, 4, i))));
    }
    window.rows = inputs;

    {
        // The inner block ends the condition, by restoring the size limit or re-registering the
        // resource, before any check runs.
        const std::shared_ptr<void> condition = setup.duringRun();
        // The spy exists before start(), so a finished signal emitted during start() is caught by
        // the isEmpty check rather than missed by wait().
        QSignalSpy finished(run.get(), &QtConversionRun::finished);
        run->start();
        ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000));
    }

    EXPECT_FALSE(QFileInfo::exists(marker)) << "a planted program ran";
    EXPECT_EQ(snapshotOf(temp.path()), before) << "something in or behind the refused folder changed";
    // A single message means the run reported once, at its end, and not once per file.
    ASSERT_EQ(window.messages.size(), 1);
    const QString message = window.messages.first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Done.\n\n3 of 3 files could not be converted:\n")))
        << message.toStdString();
    for (const QString &input : inputs) {
        EXPECT_TRUE(
            message.contains(QStringLiteral("\n") + input + QStringLiteral(": the converter could not be started (")))
            << message.toStdString();
        // The default output place is beside the input, so this is where a PNG would have
        // appeared.
        EXPECT_FALSE(QFileInfo::exists(in.filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".png"))));
    }
    EXPECT_TRUE(message.contains(QLatin1String(setup.reasonPart))) << message.toStdString();
    EXPECT_FALSE(window.converting);
}

void plantFolderOfAnotherUser(const QString &folder, const QString &marker, mode_t mode)
{
    // Needs root: the file is given to uid and gid 65534 first, then the folder, and the mode is
    // applied last.
    ASSERT_TRUE(QDir().mkdir(folder));
    writeScript(QDir(folder).filePath(QStringLiteral("pcx2png")), marker);
    ASSERT_EQ(::chown(QFile::encodeName(QDir(folder).filePath(QStringLiteral("pcx2png"))).constData(), 65534, 65534),
              0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
}

// Sets a file-size limit far below the converter's size for as long as it lives; writing past it
// fails (with the signal it would raise ignored).
class SmallFileSizeLimit
{
public:
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
    // process; only the soft limit is lowered, to 4096 bytes.
    SmallFileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Restores the limit first and the handler second, the reverse of the order in which they were
    // changed.
    ~SmallFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Each row gives the name, the preparation, whether root is needed, the expected reason text and,
// optionally, a condition held during the run.
const FolderSetup setups[] = {
    {"FolderIsALinkToAnotherFolder",
     [](const QString &temp, const QString &folder, const QString &marker) {
         const QString elsewhere = QDir(temp).filePath(QStringLiteral("elsewhere"));
         ASSERT_TRUE(QDir().mkdir(elsewhere));
         writeScript(QDir(elsewhere).filePath(QStringLiteral("pcx2png")), marker);
         // The private folder's name becomes a link to a folder holding the planted script.
         ASSERT_TRUE(QFile::link(elsewhere, folder));
     },
     false, "symbolic link"},
    {"FolderOfAnotherUserOpenToAll",
     [](const QString &, const QString &folder, const QString &marker) {
         plantFolderOfAnotherUser(folder, marker, 0777);
     },
     true, "another user"},
    {"FolderOfAnotherUserReadableByAll",
     [](const QString &, const QString &folder, const QString &marker) {
         plantFolderOfAnotherUser(folder, marker, 0755);
     },
     true, "another user"},
    {"RegularFileInPlaceOfTheFolder",
     [](const QString &, const QString &folder, const QString &marker) { writeScript(folder, marker); }, false,
     "not a folder"},
    {"ConverterCannotBeWritten",
     [](const QString &, const QString &folder, const QString &marker) {
         // This preparation is the same as in ResourceMissing, a 0700 folder of the test's own
         // holding an old pcx2png, so only the condition held during the run differs between the
         // two cases.
         ASSERT_TRUE(QDir().mkdir(folder));
         ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
         writeScript(QDir(folder).filePath(QStringLiteral("pcx2png")), marker);
     },
     false, "Cannot write", [] { return std::shared_ptr<void>(std::make_shared<SmallFileSizeLimit>()); }},
    {"ResourceMissing",
     [](const QString &, const QString &folder, const QString &marker) {
         ASSERT_TRUE(QDir().mkdir(folder));
         ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
         writeScript(QDir(folder).filePath(QStringLiteral("pcx2png")), marker);
     },
     false, "Resource not found",
     [] {
         qCleanupResources_converter_payload();
         // A shared_ptr built from nullptr with a deleter still owns something, so the deleter
         // runs when the last copy goes at the end of the run block.
         return std::shared_ptr<void>(nullptr, [](void *) { qInitResources_converter_payload(); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Setups, ConverterFolderAsNobody, ::testing::ValuesIn(setups),
                         [](const ::testing::TestParamInfo<FolderSetup> &info) {
                             // Test names come from each case's name field, for example
                             // Setups/ConverterFolderAsNobody.ResourceMissing/....
                             return std::string(info.param.name);
                         });

} // namespace
