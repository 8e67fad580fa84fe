// An input the user may not read is refused with the system's reason (POSIX permission bits; run
// again as an unprivileged user, since root reads every file).
#include "ConvertHelper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(InputPermissions, NoReadPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    ::chmod(dir.file("in.pcx").c_str(), 0);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    EXPECT_EQ(r.code, ExitCode::InputUnreadable);
    EXPECT_EQ(r.message, "cannot open: Permission denied");
}

} // namespace
