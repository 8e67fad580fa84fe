// The window's pointer: arrow over the surface and the frames, the hand over push buttons, and a
// busy pointer that no pointer move replaces.
#include "AppFixture.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QRadioButton>

namespace {
// A pointer move with no button held, delivered the way Qt delivers it (bubbling to the parents).
void moveOver(QWidget *widget)
{
    // The point is the widget's centre in its own coordinates, paired with the matching global
    // position. sendEvent delivers synchronously, so the pointer state can be checked right after
    // the call.
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
} // namespace

class PointerTest : public AppFixture
{
protected:
    // The window is shown so that its widgets are visible and mapToGlobal gives real screen
    // positions.
    void SetUp() override
    {
        AppFixture::SetUp();
        window = startWindow();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<Form1> window;
};

TEST_F(PointerTest, ButtonsShowTheCustomPointerAndEverythingElseTheArrow)
{
    // Between buttons, a move over the window's surface resets the pointer to the default, so each
    // button has to set the custom pointer itself.
    for (PushButton *button : {window->PushButton1, window->PushButton4, window->PushButton2, window->PushButton6,
                               window->PushButton7, window->PushButton9}) {
        moveOver(window.get());
        EXPECT_EQ(window->mousePointer(), MousePointer::Default);
        moveOver(button);
        EXPECT_EQ(window->mousePointer(), MousePointer::Custom) << button->objectName().toStdString();
    }
    // Each frame check follows a move over PushButton9, so a reset to the arrow is actually
    // observable.
    moveOver(window->Frame4);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    moveOver(window->PushButton9);
    moveOver(window->Frame1);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    moveOver(window->PushButton9);
    moveOver(window->Option2); // the option's move reaches its frame
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
}

TEST_F(PointerTest, BusyPointerIsNeverReplacedByPointerMoves)
{
    window->setBusy(true);
    EXPECT_TRUE(window->isBusy());
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);

    for (QWidget *over :
         std::initializer_list<QWidget *>{window->PushButton1, window->PushButton9, window->Frame1, window->Frame4,
                                          window->Option1, window->ProgressBar1, window.get()})
        moveOver(over);
    // Calling the move handlers directly covers them even where event delivery would not reach
    // them.
    window->Form_MouseMove();
    window->Frame1_MouseMove();
    window->Frame4_MouseMove();
    window->PushButton_MouseMove();

    EXPECT_EQ(window->mousePointer(), MousePointer::Busy);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);

    // Leaving the busy state drops back to the default pointer, and pointer moves take effect
    // again.
    window->setBusy(false);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    moveOver(window->PushButton2);
    EXPECT_EQ(window->mousePointer(), MousePointer::Custom);
}

TEST_F(PointerTest, PointerStateSetsTheWindowCursor)
{
    // MouseIcon is the custom pointer's cursor. Setting it to a standard shape lets shape() be
    // compared directly for each of the three states below.
    window->MouseIcon = QCursor(Qt::PointingHandCursor);
    window->setMousePointer(MousePointer::Custom);
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    window->setMousePointer(MousePointer::Busy);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    window->setMousePointer(MousePointer::Default);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}
