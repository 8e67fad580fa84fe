// An input the user may not read is refused with the system's reason (POSIX permission bits; run
// again as an unprivileged user, since root reads every file).
#include "ConvertHelper.h"
#include "PermissionTests.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(InputAsNobody, NoReadPermission)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    ::chmod(dir.file("in.pcx").c_str(), 0);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    EXPECT_EQ(r.code, ExitCode::InputUnreadable);
    EXPECT_EQ(r.message, "cannot open: Permission denied");
}

} // namespace
