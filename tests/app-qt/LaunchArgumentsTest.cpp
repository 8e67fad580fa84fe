// valdremo FILE|FOLDER...: what the arguments name, and that they fill the list as a drop would.
#include "app/qt/LaunchArguments.h"

#include "AppFixture.h"
#include "app/qt/ErrorReport.h"
#include "core/DroppedItems.h"
#include "core/EventLoopYield.h"
#include "filelist/FileListModel.h"
#include "helpers/Utf8Lists.h"
#include "support/TempTree.h"

#include <QCoreApplication>

namespace {

using Request = LaunchArguments::Request;

TEST(ParseLaunchArguments, PathsAreTakenAgainstTheCurrentFolderAndMissingOnesSkipped)
{
    // The files must exist on disk, because missing paths are skipped. tree.root() serves as the
    // current folder that relative arguments are resolved against.
    TempTree tree;
    const QString a = tree.file("a.pcx"), dash = tree.file("-dash.pcx"), inner = tree.file("sub/b.pcx");
    const QString sub = tree.at("sub");
    struct Case {
        QStringList arguments;
        QStringList items;
        int complaints;
    };
    // Each case lists the arguments, the resolved items in order and the number of complaints. For
    // example, "./sub/../a.pcx" normalises to the same a as "a.pcx", and "sub//b.pcx" to inner.
    // The empty argument counts as one of the missing names.
    const Case cases[] = {
        {{"a.pcx"}, {a}, 0},
        {{"./sub/../a.pcx", "sub/", "sub//b.pcx"}, {a, sub, inner}, 0},
        {{a, "sub"}, {a, sub}, 0},                       // absolute paths as they are
        {{"missing.pcx", "a.pcx", "", "gone/"}, {a}, 3}, // each missing one skipped on its own line
        {{"--", "-dash.pcx", "--help"}, {dash}, 1},      // after "--" everything is a name
        {{}, {}, 0},
    };
    for (const Case &c : cases) {
        const LaunchArguments got = ParseLaunchArguments(c.arguments, tree.root());
        const QString label = c.arguments.join(' ');
        // Every case here, including the empty argument list, must come out as a request to open
        // items.
        EXPECT_EQ(got.request, Request::OpenItems) << label.toStdString();
        EXPECT_EQ(got.items, c.items) << label.toStdString();
        EXPECT_EQ(got.complaints.size(), c.complaints) << label.toStdString();
    }
    const LaunchArguments missing = ParseLaunchArguments({"nope.pcx"}, tree.root());
    EXPECT_EQ(missing.complaints, QStringList{"valdremo: nope.pcx: no such file or folder, skipped"});
}

TEST(ParseLaunchArguments, Options)
{
    // Options decide the request, even when a file is named before them, as in {"x.pcx",
    // "--version"}. Both an unknown short option and "--size 3" give a usage error.
    const struct {
        QStringList arguments;
        Request request;
    } cases[] = {
        {{"--help"}, Request::Help},       {{"-h"}, Request::Help},
        {{"--version"}, Request::Version}, {{"x.pcx", "--version"}, Request::Version},
        {{"-q"}, Request::UsageError},     {{"--size", "3"}, Request::UsageError},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseLaunchArguments(c.arguments, QDir::tempPath()).request, c.request)
            << c.arguments.join(' ').toStdString();
    EXPECT_EQ(ParseLaunchArguments({"-q"}, QDir::tempPath()).complaints,
              QStringList{"valdremo: unknown option '-q' (see valdremo --help)"});
}

// collect runs one way of adding with a fresh EventLoopYield and gathers every batch passed to the
// row callback, in order. Two ways of adding can then be compared as flat lists.
QStringList collect(const std::function<void(EventLoopYield &, const AddRows &)> &add)
{
    QStringList rows;
    EventLoopYield yield;
    add(yield, [&](const std::vector<std::string> &more) { rows += QtList(more); });
    return rows;
}

TEST(AddLaunchItems, FillsTheListAsADropWouldButListsEachFileOnce)
{
    TempTree tree;
    const QString a = tree.file("a.txt"); // any extension, as a drop
    const QString photo = tree.file("pics/photo.pcx");
    tree.file("pics/~skipped.pcx");
    const QString deep = tree.file("pics/deeper/deep.pcx");
    const QString pics = tree.at("pics");

    // Without repetitions the list is exactly what the drop gives.
    const QStringList plain = {a, pics};
    // With no name repeated, the launch path must produce exactly the rows the drop path gives for
    // the same list.
    EXPECT_EQ(collect([&](EventLoopYield &y, const AddRows &add) { AddLaunchItems(plain, y, add); }),
              collect([&](EventLoopYield &y, const AddRows &add) {
                  AddDroppedItems(Utf8List(plain), y, add, ReportApplicationError);
              }));

    // A file named twice, and named and also found in a folder, is listed once, at its first place.
    const QStringList rows = collect([&](EventLoopYield &y, const AddRows &add) {
        // The result must be photo, a, then deep. The repeated a and photo are dropped, photo is
        // not listed again when found inside pics, and ~skipped.pcx does not appear, so the folder
        // contributes only deep.
        AddLaunchItems({photo, a, pics, a, photo}, y, add);
    });
    EXPECT_EQ(rows.size(), 3) << rows.join(", ").toStdString();
    EXPECT_EQ(rows.mid(0, 2), QStringList({photo, a}));
    EXPECT_EQ(rows.value(2), deep);
}

class LaunchIntoWindow : public AppFixture
{};

TEST_F(LaunchIntoWindow, ItemsArriveOnceTheEventLoopRuns)
{
    TempTree tree;
    const QString a = tree.file("a.pcx");
    const QString inFolder = tree.file("folder/b.pcx");
    const auto window = startWindow();
    window->show();

    // The way main() does it: parse, load, show, then queue.
    const LaunchArguments launch = ParseLaunchArguments({"a.pcx", "folder", "missing.pcx"}, tree.root());
    // The adding is queued rather than done here, which is why the list must still be empty right
    // after this call.
    AddLaunchItemsOnceRunning(*window, launch.items);
    EXPECT_EQ(window->FileList->count(), 0);
    QCoreApplication::processEvents();
    // missing.pcx was already left out by ParseLaunchArguments, so there are two rows: a, then the
    // folder's b.pcx. Rows are numbered from 1.
    ASSERT_EQ(window->FileList->count(), 2);
    EXPECT_EQ(window->FileList->text(1), a);
    EXPECT_EQ(window->FileList->text(2), inFolder);
}

} // namespace
