// The 100,000-file benchmark: adding a generated tree by folder scan and by a drop, timed until
// the rows are in the list and the list has painted, with the longest pause of the event loop
// meanwhile. Disabled in the normal test run; bench/filelist-bench.sh runs it and prints the figures.
#include "AppFixture.h"
#include "app/qt/FileListView.h"
#include "filelist/FileListModel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// The fallback applies when the variable is unset or not a whole number; a set value of 0 is used
// as 0.
int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// top folders × sub-folders × files; plus one text file per leaf, which the scan for "pcx" skips.
QString makeTree(const QString &root, int tops, int subs, int files)
{
    QElapsedTimer clock;
    clock.start();
    for (int t = 0; t < tops; ++t)
        for (int s = 0; s < subs; ++s) {
            // Leaves are root/setNN/rollNN with two-digit zero-padded numbers, e.g. set03/roll07,
            // and files are img plus five digits, e.g. img00042.pcx.
            const QString leaf = QStringLiteral("%1/set%2/roll%3")
                                     .arg(root)
                                     .arg(t, 2, 10, QLatin1Char('0'))
                                     .arg(s, 2, 10, QLatin1Char('0'));
            QDir().mkpath(leaf);
            for (int f = 0; f < files; ++f) {
                QFile file(QStringLiteral("%1/img%2.pcx").arg(leaf).arg(f, 5, 10, QLatin1Char('0')));
                // Opening for writing creates an empty file, closed when file goes out of scope;
                // only names and count matter here.
                file.open(QIODevice::WriteOnly);
            }
            // One notes.txt per leaf, tops × subs extra files, which everyFile counts and the
            // "pcx" scan leaves out.
            QFile note(leaf + QStringLiteral("/notes.txt"));
            note.open(QIODevice::WriteOnly);
        }
    std::printf("tree: %d folders, %d .pcx files, made in %.1f s\n", tops * subs, tops * subs * files,
                clock.elapsed() / 1000.0);
    return root;
}

// Counts how long the event loop was kept waiting while the work ran.
class PauseMeter
{
public:
    // A 1 ms timer whose timeouts record the gap since the previous one; the longest gap is the
    // longest stretch the event loop could not run timers. It starts at construction, so a meter
    // is built just before the timed work.
    PauseMeter()
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The first timeout has no previous one and only starts the clock.
            if (last_.isValid())
                longest_ = std::max(longest_, last_.elapsed());
            last_.start();
            ++turns_;
        });
        timer_.start();
    }
    qint64 longestMs() const { return longest_; }
    int turns() const { return turns_; }

private:
    QTimer timer_;
    QElapsedTimer last_;
    qint64 longest_ = 0;
    int turns_ = 0;
};

class FileListBench : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // With the defaults, expected = 10 × 10 × 1000 = 100,000 and everyFile = 100,000 + 100 =
        // 100,100.
        const int tops = envInt("BENCH_TOPS", 10), subs = envInt("BENCH_SUBS", 10), files = envInt("BENCH_FILES", 1000);
        expected = tops * subs * files;
        everyFile = expected + tops * subs;
        const QString given = qEnvironmentVariable("BENCH_TREE");
        // With BENCH_TREE set, no tree is made; the BENCH_* counts still set the expected numbers,
        // so they must describe that tree.
        root = given.isEmpty() ? makeTree(scratch.path(), tops, subs, files) : given;
    }

    std::unique_ptr<Form1> shownWindow()
    {
        // Shown and its events processed before any timing starts, so the first paint is not
        // counted.
        auto window = std::make_unique<Form1>();
        window->resize(560, 480);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    void report(const char *what, qint64 addMs, qint64 totalMs, const PauseMeter &meter, int rows)
    {
        std::printf("%-12s rows %d  added in %.3f s  shown after %.3f s  longest event-loop pause %lld ms "
                    "(%d turns)\n",
                    what, rows, addMs / 1000.0, totalMs / 1000.0, static_cast<long long>(meter.longestMs()),
                    meter.turns());
        std::fflush(stdout);
    }

    QTemporaryDir scratch;
    QString root;
    int expected = 0;
    int everyFile = 0; // with the text notes, which a drop takes too
};

TEST_F(FileListBench, DISABLED_HundredThousandFiles)
{
    const int rounds = envInt("BENCH_ROUNDS", 3);
    for (int round = 1; round <= rounds; ++round) {
        std::printf("-- round %d\n", round);
        {
            auto window = shownWindow();
            // Queued answers for the extension prompt and the folder picker that the handler asks,
            // in that order.
            dialogs.inputAnswers.enqueue(QStringLiteral("pcx"));
            dialogs.pickFolderAnswers.enqueue(root);
            PauseMeter meter;
            QElapsedTimer clock;
            clock.start();
            window->PushButton4_Click();
            // The scan handler returns only after adding, so "added" is its duration; the forced
            // repaint then gives "shown".
            const qint64 added = clock.elapsed();
            window->ListView1->viewport()->repaint();
            QCoreApplication::processEvents();
            report("folder scan", added, clock.elapsed(), meter, window->FileList->count());
            EXPECT_EQ(window->FileList->count(), expected);
        }
        {
            auto window = shownWindow();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(root)});
            QWidget *viewport = window->ListView1->viewport();
            PauseMeter meter;
            QElapsedTimer clock;
            clock.start();
            const QPoint at = viewport->rect().center();
            // Enter, move and drop go in the order a real drag delivers them, all at the
            // viewport's centre with a copy action.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &drop);
            // A drop keeps adding while the event loop runs, so events are processed in slices of
            // up to 5 ms until every file is listed or 60 s pass; the count check then shows a
            // timeout.
            while (window->FileList->count() < everyFile && clock.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 added = clock.elapsed();
            viewport->repaint();
            QCoreApplication::processEvents();
            report("drop", added, clock.elapsed(), meter, window->FileList->count());
            EXPECT_EQ(window->FileList->count(), everyFile);
        }
    }
}

} // namespace
