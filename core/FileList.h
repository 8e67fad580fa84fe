#pragma once

#include <string>
#include <string_view>
#include <vector>

// Told of every change to a FileList, before and after, so a window's view can follow it
// (Qt's model signals, the row count of a virtual list-view control). Rows are 1-based.
class FileListObserver
{
public:
    virtual ~FileListObserver() = default;
    virtual void rowsAboutToBeAppended(int /*first*/, int /*last*/) {}
    virtual void rowsAppended() {}
    virtual void rowAboutToBeRemoved(int /*row*/) {}
    virtual void rowRemoved() {}
    virtual void rowsChanged(int /*first*/, int /*last*/) {}
    virtual void aboutToClear() {}
    virtual void cleared() {}
};

// The batch: one row per input file, each holding a full path (UTF-8) and nothing else. Rows are
// numbered from 1 and converted in that order; a new row always goes after the last. The same
// path may stand in several rows.
class FileList
{
public:
    int count() const { return int(rows_.size()); }
    const std::string &text(int row) const { return rows_.at(std::size_t(row - 1)); } // row from 1 to count()
    const std::vector<std::string> &rows() const { return rows_; }

    void append(std::string path);
    void append(const std::vector<std::string> &paths); // one notification for many rows
    void setText(int row, std::string text);
    void remove(int row);        // row from 1 to count(); the rows after it move up
    void move(int from, int to); // the row at from goes to position to; the rows between close up
    void clear();

    // The one observer told of changes (the window's view); nullptr for none.
    void setObserver(FileListObserver *observer) { observer_ = observer; }

private:
    std::vector<std::string> rows_;
    FileListObserver *observer_ = nullptr;
};

// True when some row's text equals path exactly (letter case counts).
bool ListHasFile(const FileList &list, std::string_view path);
