/*
 * Holds the rows in a vector and brackets each change with the observer's before and after calls,
 * using a do-nothing observer when none is set.
 */
#include "core/FileList.h"

#include <algorithm>

namespace {
FileListObserver quiet;
}

void FileList::append(std::string path)
{
    FileListObserver &observer = observer_ ? *observer_ : quiet;
    // Rows count from 1, so with 3 rows the observer hears that row 4 to 4 will come.
    observer.rowsAboutToBeAppended(count() + 1, count() + 1);
    rows_.push_back(std::move(path));
    observer.rowsAppended();
}

void FileList::append(const std::vector<std::string> &paths)
{
    if (paths.empty())
        return;
    FileListObserver &observer = observer_ ? *observer_ : quiet;
    observer.rowsAboutToBeAppended(count() + 1, count() + int(paths.size()));
    rows_.insert(rows_.end(), paths.begin(), paths.end());
    observer.rowsAppended();
}

void FileList::setText(int row, std::string text)
{
    // at() throws for a row outside 1..count() before the observer hears of any change.
    rows_.at(std::size_t(row - 1)) = std::move(text);
    if (observer_)
        observer_->rowsChanged(row, row);
}

void FileList::remove(int row)
{
    if (row < 1 || row > count())
        return;
    FileListObserver &observer = observer_ ? *observer_ : quiet;
    observer.rowAboutToBeRemoved(row);
    rows_.erase(rows_.begin() + (row - 1));
    observer.rowRemoved();
}

void FileList::move(int from, int to)
{
    if (from < 1 || from > count() || to < 1 || to > count() || from == to)
        return;
    // The span covers rows min to max; from 2 to 4 in A,B,C,D rotates B to the end giving A,C,D,B,
    // and from 4 to 2 rotates D to the front giving A,D,B,C.
    const auto first = rows_.begin() + (std::min(from, to) - 1);
    const auto last = rows_.begin() + std::max(from, to);
    if (from < to)
        std::rotate(first, first + 1, last);
    else
        std::rotate(first, last - 1, last);
    if (observer_)
        observer_->rowsChanged(std::min(from, to), std::max(from, to));
}

void FileList::clear()
{
    FileListObserver &observer = observer_ ? *observer_ : quiet;
    observer.aboutToClear();
    rows_.clear();
    observer.cleared();
}

bool ListHasFile(const FileList &list, std::string_view path)
{
    return std::find(list.rows().begin(), list.rows().end(), path) != list.rows().end();
}
