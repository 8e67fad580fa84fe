#include "core/FolderFiles.h"

#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FileProbes.h"
#include "core/FolderListing.h"
#include "core/NaturalOrder.h"
#include "core/PathHelpers.h"

namespace {
constexpr int hiddenArchive = FileAttribute::Hidden | FileAttribute::Archive; // 34
} // namespace

void AddFilesOfFolders(const std::vector<std::string> &folders, std::string_view pattern, EventLoopYield &yield,
                       const AddRows &addRows, ErrorTrap *trap)
{
    ErrorTrap quiet; // without the caller's trap a failing step just ends the current item
    ErrorTrap &steps = trap ? *trap : quiet;
    const char separator = separatorOf(nativePathStyle());
    std::vector<std::string> pending;
    const auto handOver = [&] {
        if (!yield.due())
            return;
        if (!pending.empty()) {
            addRows(pending);
            pending.clear();
        }
        yield.now();
    };

    for (const std::string &entry : folders) {
        handOver();
        if (yield.stopped())
            return;
        std::string folder;
        steps.run(120, [&] { folder = entry.substr(0, entry.size() - 1); });
        std::vector<std::string> names;
        if (!steps.run(122, [&] { names = GetFilesInFolder(folder, pattern); }))
            continue;
        SortNaturally(names); // as a file manager lists them, the same on every system
        const std::string prefix = folder + separator;
        int sinceCheck = 0;
        for (const std::string &name : names) {
            if (++sinceCheck == 512) { // a folder of many thousand files still lets the window breathe
                sinceCheck = 0;
                handOver();
                if (yield.stopped())
                    return;
            }
            if (name.starts_with('~'))
                continue;
            const std::string path = prefix + name;
            // GetFilesInFolder has just made the open test on every name it gives.
            // Only a name that may carry the hidden bit can have the value 34; the others spare
            // reading the attributes.
            const bool mayBeHidden = NameMayBeHidden(name);
            if (steps.test(132, [&] { return !mayBeHidden || FileAttributesOf(path) != hiddenArchive; }))
                pending.push_back(CleanBackslashes(path));
        }
    }
    if (!pending.empty())
        addRows(pending);
}
