#include "ScratchSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// The store takes its folder from XDG_CONFIG_HOME once, at its first use in the process, so every
// scratch store of this process shares one fresh folder, removed when the process ends.
struct ScratchConfigFolder {
    std::string path;
    ScratchConfigFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "valdremo-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        path = pattern;
    }
    ~ScratchConfigFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string &scratchConfigFolder()
{
    static const ScratchConfigFolder folder;
    return folder.path;
}
} // namespace

ScratchSettings::ScratchSettings() : place_(scratchConfigFolder() + "/Kavrintel.conf")
{
    std::filesystem::remove(place_);
}

ScratchSettings::~ScratchSettings()
{
    std::error_code ignored;
    std::filesystem::remove(place_, ignored);
}

std::string ScratchSettings::location() const
{
    return place_;
}
