#pragma once

#include <string>

// Points the per-user settings store at an empty place of its own for its lifetime, so a test never
// reads or changes the real user's settings (tests/core/<system>/ScratchSettings.cpp).
class ScratchSettings
{
public:
    ScratchSettings();
    ~ScratchSettings();
    ScratchSettings(const ScratchSettings &) = delete;
    ScratchSettings &operator=(const ScratchSettings &) = delete;

    // Where the store keeps its values now, for reading them back past the store: the file on
    // Linux, the registry key (below HKEY_CURRENT_USER) on Windows.
    std::string location() const;

private:
    std::string place_;
};
