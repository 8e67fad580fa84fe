/*
 * Builds and replays the sample record. SampleRecord lists the Samples folder in natural order and
 * joins the full paths with "|"; AddSampleFiles splits a record back, builds it again when it is
 * empty or names a missing file, and appends the files the list does not hold yet.
 */
#include "core/SampleFiles.h"

#include "core/FileList.h"
#include "core/FileProbes.h"
#include "core/FolderListing.h"
#include "core/NaturalOrder.h"
#include "core/PathHelpers.h"

#include <algorithm>
#include <vector>

namespace {
// Splits at every "|": "a|b" gives two entries, "a||b" gives an empty one in the middle, "a|" ends
// with an empty one, and empty text gives none.
std::vector<std::string> entriesOf(std::string_view record)
{
    std::vector<std::string> entries;
    if (record.empty())
        return entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = record.find('|', start);
        entries.emplace_back(
            record.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            return entries;
        start = bar + 1;
    }
}
} // namespace

std::string SamplesFolder(std::string_view programFolder)
{
    const char separator = separatorOf(nativePathStyle());
    return std::string(programFolder) + separator + "Samples" + separator;
}

std::string SampleRecord(std::string_view programFolder)
{
    const std::string folder = SamplesFolder(programFolder);
    std::vector<std::string> names = GetFilesInFolder(folder, "*.*");
    SortNaturally(names);
    std::string record;
    for (const std::string &name : names) {
        if (!record.empty())
            record += '|';
        record += folder + name;
    }
    return record;
}

SampleLoad AddSampleFiles(FileList &list, std::string_view record, std::string_view programFolder)
{
    SampleLoad load;
    std::vector<std::string> entries = entriesOf(record);
    // A single missing file makes the whole record stale, not just that entry.
    const bool stale = entries.empty()
        || std::any_of(entries.begin(), entries.end(), [](const std::string &e) { return !FileExists(e); });
    if (stale) {
        load.rerecorded = true;
        load.record = SampleRecord(programFolder);
        entries = entriesOf(load.record);
    }
    for (const std::string &entry : entries)
        if (FileExists(entry) && !ListHasFile(list, entry)) {
            list.append(entry);
            ++load.added;
        }
    return load;
}
