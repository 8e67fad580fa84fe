// Times the conversion run headless: the real run class, the real embedded converter, real
// processes. For the same files it also times the converter alone (one process per file, spawned
// and awaited directly), so the difference is what the run adds per file.
//
//   conversion_bench [--repeat N] OUTPUT_FOLDER INPUT.pcx...
#include "conversion/ConverterPayload.h"
#include "conversion/QtConversionRun.h"
#include "core/ConversionWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// The process environment, passed unchanged to every converter spawned in converterAloneMs.
extern char **environ;

namespace {

// Keeps the last value and text it was given, so the run can report progress with no screen
// attached.
class NullBar final : public ProgressDisplay
{
public:
    int value() const override { return value_; }
    void setValue(int value) override { value_ = value; }
    std::string text() const override { return text_; }
    void setText(const std::string &text) override { text_ = text; }

private:
    int value_ = 0;
    std::string text_;
};

// A headless window for the run: its rows are the input paths, output always goes into one folder,
// busy and under-way calls do nothing, and each message only replaces lastMessage, so after a run
// it holds the last one shown.
class BenchWindow final : public ConversionWindow
{
public:
    BenchWindow(QStringList rows, QString folder) : rows_(std::move(rows)), folder_(std::move(folder)) {}
    bool isConverting() const override { return converting_; }
    void setConverting(bool converting) override { converting_ = converting; }
    int rowCount() const override { return int(rows_.size()); }
    // Rows are numbered from 1: row 1 reads rows_.at(0), and at() throws for a row outside
    // 1..rowCount().
    std::string rowText(int row) const override { return rows_.at(row - 1).toStdString(); }
    OutputPlace outputPlace() const override { return OutputPlace::IntoFolder; }
    std::string outputFolder() const override { return folder_.toStdString(); }
    void setBusy(bool) override {}
    ProgressDisplay &progressBar() override { return bar_; }
    void setRunUnderWay(bool) override {}
    void showMessage(const std::string &text) override { lastMessage = QString::fromStdString(text); }
    // A closing message is kept like any other; its second argument is dropped.
    void showClosingMessage(const std::string &text, const std::string &) override { showMessage(text); }
    QString lastMessage;

private:
    QStringList rows_;
    QString folder_;
    bool converting_ = false;
    NullBar bar_;
};

// Sorts a copy and takes the element at size/2, so an even count gives the upper middle value: for
// 4 times, index 2, the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The converter alone: spawn, wait, next; no event loop, no progress, nothing else.
double converterAloneMs(const QString &converter, const QStringList &inputs, const QString &folder)
{
    // The timer spans every spawn, wait and removal, so the result is the whole loop, not a
    // per-file figure.
    QElapsedTimer timer;
    timer.start();
    for (const QString &input : inputs) {
        const QByteArray program = QFile::encodeName(converter);
        // Each input gets its own output name from the hash of its path, so outputs of different
        // inputs do not overwrite one another within a pass.
        const QByteArray output = QFile::encodeName(folder + QStringLiteral("/alone-") + QString::number(qHash(input))
                                                    + QStringLiteral(".png"));
        const QByteArray in = QFile::encodeName(input);
        char *argv[] = {const_cast<char *>(program.constData()),
                        const_cast<char *>("-out"),
                        const_cast<char *>("png"),
                        const_cast<char *>("-o"),
                        const_cast<char *>(output.constData()),
                        const_cast<char *>(in.constData()),
                        nullptr};
        pid_t pid = 0;
        // The program is started by its path alone, with no search of PATH; a spawn failure ends
        // the pass with -1 instead of a time.
        if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", program.constData());
            return -1;
        }
        int status = 0;
        // The exit status is not inspected; only the elapsed time is kept, and the output is
        // removed at once.
        waitpid(pid, &status, 0);
        QFile::remove(QString::fromLocal8Bit(output));
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double runMs(const QStringList &inputs, const QString &folder, QString *message)
{
    // The run takes ownership of the window; view stays valid as long as run is alive, which is
    // why lastMessage is read before this function returns.
    auto window = std::make_unique<BenchWindow>(inputs, folder);
    BenchWindow *view = window.get();
    // A failure the run traps is printed; the figures of such a run mean nothing.
    const auto printFailure = [](const std::string &tag, const std::string &description, int label) {
        std::fprintf(stderr, "%s at line %d: %s\n", tag.c_str(), label, description.c_str());
    };
    QtConversionRun run(std::move(window), printFailure);
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(&run, &QtConversionRun::finished, &loop, &QEventLoop::quit);
    run.start();
    // A run that ends inside start() has already emitted finished, so the loop is entered only
    // while the run is still going, and it cannot wait for a signal that came too early.
    if (run.isRunning())
        loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *message = view->lastMessage;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 5;
    // --repeat is recognised only as the first argument; a non-numeric count reads as 0 and is
    // raised to 1.
    if (args.size() >= 2 && args[0] == QStringLiteral("--repeat")) {
        repeat = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: conversion_bench [--repeat N] OUTPUT_FOLDER INPUT.pcx...\n");
        return 1;
    }
    const QString folder = args.takeFirst();
    const QStringList inputs = args;

    std::vector<double> alone, whole;
    QString message;
    for (int i = 0; i < repeat; ++i) {
        // The same converter the run writes out (each run removes it again at its end).
        const auto converter = ConverterPayload::install(ConverterPayload::read());
        alone.push_back(converterAloneMs(converter->path(), inputs, folder));
        whole.push_back(runMs(inputs, folder, &message));
    }
    // Only the last run's message is checked; earlier runs share its inputs and folder.
    if (message != QStringLiteral("Done.")) {
        std::fprintf(stderr, "the run did not succeed:\n%s\n", qPrintable(message));
        return 2;
    }
    const double n = inputs.size();
    const double a = median(alone), w = median(whole);
    // Overhead per file is (run median minus converter median) over the file count: 1200 ms and
    // 1000 ms for 50 files print 4.00 ms/file. The label comes from BENCH_LABEL, "files" when
    // unset.
    std::printf("%-28s %6d files  run %9.1f ms  converter alone %9.1f ms  overhead %6.2f ms/file  (median of %d)\n",
                qPrintable(qEnvironmentVariable("BENCH_LABEL", QStringLiteral("files"))), int(n), w, a, (w - a) / n,
                repeat);
    return 0;
}
