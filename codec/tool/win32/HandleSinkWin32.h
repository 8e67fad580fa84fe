#pragma once

#include "codec/BufferedSink.h"

#include <string>

#include <windows.h>

// Writes through a buffer to an open Windows handle, which it does not own.
class HandleSink final : public BufferedSink
{
public:
    HandleSink(HANDLE handle, std::string name) : BufferedSink(std::move(name)), handle_(handle) {}

private:
    void writeAll(const uint8_t *data, std::size_t size) override;

    HANDLE handle_;
};
