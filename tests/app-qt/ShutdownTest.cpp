// Form_Unload: closing the window ends the program's event loop at once, also from inside a
// long operation's own loop.
#include "AppFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int notEnded = 99;

// Runs the application's event loop the way main() does; a safety timer ends it if closing doesn't.
int runEventLoop(const std::function<void()> &whileRunning)
{
    QTimer::singleShot(0, whileRunning);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(notEnded); });
    safety.start(5000);
    return QCoreApplication::exec();
}
} // namespace

class ShutdownTest : public AppFixture
{};

TEST_F(ShutdownTest, ClosingTheWindowEndsTheProgram)
{
    auto window = startWindow();
    window->show();
    EXPECT_EQ(runEventLoop([&] { window->close(); }), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty()); // no question, nothing saved
}

TEST_F(ShutdownTest, ClosingDuringALongOperationEndsItsLoopToo)
{
    auto window = startWindow();
    window->show();
    bool innerLoopEnded = false;
    const int code = runEventLoop([&] {
        QEventLoop longOperation; // stands for a handler that keeps the window responsive while it works
        QTimer::singleShot(0, [&] { window->close(); });
        longOperation.exec();
        innerLoopEnded = true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(innerLoopEnded);
}
