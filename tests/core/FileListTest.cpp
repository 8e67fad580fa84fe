// The batch of rows both windows show, and what it tells the view that follows it.
#include "core/FileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Writes down every notification, so a test sees that each change was announced before and after.
class RecordingObserver final : public FileListObserver
{
public:
    // Each notification reads the list's count when it arrives, so "removed", "appended" and
    // "cleared" show the count after the change, while "clear?" shows it before.
    explicit RecordingObserver(const FileList &list) : list_(list) {}
    std::vector<std::string> seen;

    // Carries the one-based first and last numbers the new rows will take.
    void rowsAboutToBeAppended(int first, int last) override { note("append?", first, last); }
    void rowsAppended() override { note("appended", list_.count(), 0); }
    void rowAboutToBeRemoved(int row) override { note("remove?", row, 0); }
    void rowRemoved() override { note("removed", list_.count(), 0); }
    void rowsChanged(int first, int last) override { note("changed", first, last); }
    void aboutToClear() override { note("clear?", list_.count(), 0); }
    void cleared() override { note("cleared", list_.count(), 0); }

private:
    void note(const char *what, int a, int b)
    {
        seen.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    const FileList &list_;
};

TEST(FileList, RowsAreNumberedFromOneAndEveryChangeIsAnnounced)
{
    FileList list;
    RecordingObserver observer(list);
    list.setObserver(&observer);

    list.append("/a");
    // With "/a" at row 1, these three take rows 2 to 4, announced as a single "append? 2 4" pair.
    list.append(Rows{"/b", "/a", "/c"}); // the same path may stand twice
    // An empty batch sends neither notification.
    list.append(Rows{});                 // nothing to announce
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.text(1), "/a");
    EXPECT_EQ(list.text(4), "/c");

    list.remove(2);
    // An out-of-range remove sends no notification either.
    list.remove(9); // no such row: nothing happens
    EXPECT_EQ(list.rows(), Rows({"/a", "/a", "/c"}));
    // Changing one row is announced as the range 3 to 3.
    list.setText(3, "/d");
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(observer.seen,
              Rows({"append? 1 1", "appended 1 0", "append? 2 4", "appended 4 0", "remove? 2 0", "removed 3 0",
                    "changed 3 3", "clear? 3 0", "cleared 0 0"}));
}

TEST(FileList, MovingARowClosesUpTheRowsBetween)
{
    struct Case {
        int from, to;
        Rows after;
    };
    // The row is taken out and put at the target number, and the rows between shift by one. For
    // example, 1 to 4 moves "/a" behind "/d". Moving a row onto itself, or naming row 0 or row 6
    // of five, changes nothing.
    const Case cases[] = {
        {1, 4, {"/b", "/c", "/d", "/a", "/e"}}, {5, 2, {"/a", "/e", "/b", "/c", "/d"}},
        {3, 3, {"/a", "/b", "/c", "/d", "/e"}}, {0, 2, {"/a", "/b", "/c", "/d", "/e"}}, // no such row
        {2, 6, {"/a", "/b", "/c", "/d", "/e"}},
    };
    for (const Case &c : cases) {
        FileList list;
        list.append(Rows{"/a", "/b", "/c", "/d", "/e"});
        list.move(c.from, c.to);
        EXPECT_EQ(list.rows(), c.after) << c.from << " to " << c.to;
    }
}

TEST(FileList, ListHasFileComparesExactly)
{
    FileList list;
    list.append(Rows{"/Samples/A.pcx", "/x/b.pcx"});
    EXPECT_TRUE(ListHasFile(list, "/Samples/A.pcx"));
    EXPECT_FALSE(ListHasFile(list, "/samples/a.pcx")); // letter case counts
    // A trailing blank makes a different path, and an empty list holds no path at all.
    EXPECT_FALSE(ListHasFile(list, "/x/b.pcx "));
    EXPECT_FALSE(ListHasFile(FileList(), "/x/b.pcx"));
}

} // namespace
