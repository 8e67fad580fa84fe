#pragma once

#include "core/InstalledConverter.h"
#include "platform/PrivateInstall.h"

#include <memory>

// The file name the converter is installed under (plus this run's own suffix).
inline constexpr const char *ConverterBaseName = "pcx2png";

// The Linux install of the converter: a PrivateExecutable in the user's private folder, launched
// through its open descriptor (the process service keeps that descriptor open for the child).
class PrivateConverter final : public InstalledConverter
{
public:
    explicit PrivateConverter(std::unique_ptr<PrivateExecutable> file) : file_(std::move(file)) {}

    std::string launchPath() const override { return file_->launchPath().toStdString(); }
    const PrivateExecutable &file() const { return *file_; }

private:
    std::unique_ptr<PrivateExecutable> file_;
};
