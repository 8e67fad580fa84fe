#include "ScratchSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// The store takes its folder from XDG_CONFIG_HOME once, at its first use in the process, so every
// scratch store of this process shares one fresh folder and empties it when done.
const std::string &scratchConfigFolder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "valdremo-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        return pattern;
    }();
    return folder;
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
