#pragma once

#include <memory>
#include <string>
#include <string_view>

// The converter written out for one run as a file of that run's own in the user's private place,
// checked byte for byte against what the program carries and held so that nothing else can
// replace it; the only program a run ever launches. Dropping it removes the file.
class InstalledConverter
{
public:
    virtual ~InstalledConverter() = default;

    // What a launch names to run exactly this file (UTF-8).
    virtual std::string launchPath() const = 0;
};

// Writes payload (the converter's bytes) into the private place of this system and checks it:
// Linux, a folder only the user can change inside the temporary folder, the file run through its
// open descriptor; Windows, a new file under %TEMP% held by a handle that denies writing and
// deleting to everyone else. Throws Failure when the place is refused or the file cannot be
// written or checked; nothing is then left to run.
std::unique_ptr<InstalledConverter> InstallConverter(std::string_view payload);
