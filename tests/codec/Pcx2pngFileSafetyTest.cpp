// The real pcx2png reads only what it was asked to: no blocking on special inputs.
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <linux/magic.h>
#include <random>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<uint8_t> tinyPcx()
{
    PcxFields s;
    s.planes = 3;
    s.width = 2;
    s.height = 2;
    return buildPcx(s, std::vector<uint8_t>(12, 0x33));
}

const std::vector<uint8_t> OldContent{'o', 'l', 'd'};

TEST(Pcx2pngInput, SpecialFilesAreRefusedWithoutWaitingForThem)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.pcx").c_str(), 0644), 0);  // nobody ever writes to it
    ASSERT_EQ(::symlink("fifo.pcx", dir.file("link.pcx").c_str()), 0);
    writeFile(dir.file("good.pcx"), tinyPcx());
    for (const std::string name : {"fifo.pcx", "link.pcx"}) {
        const ProcessRun r = runPcx2png({dir.file(name), dir.file("good.pcx")});
        EXPECT_EQ(r.signal, 0) << name << (r.signal == SIGALRM ? ": pcx2png hung" : "");
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_EQ(r.err, "pcx2png: " + dir.file(name) + ": not a regular file\n");
        EXPECT_TRUE(decodePngFile(dir.file("good.png")).ok) << "the next input is still converted";
        ::unlink(dir.file("good.png").c_str());
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"fifo.pcx", "good.pcx", "link.pcx"}));
}

}  // namespace
