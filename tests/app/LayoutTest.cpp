// The main window as the control inventory lays it out.
#include "AppFixture.h"
#include "app/FileListView.h"
#include "app/ProgressBar.h"
#include "app/PushButton.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

namespace {
// Expected name, parent's object name, geometry relative to that parent, and caption of one
// control; a null caption means the caption is not checked.
struct Placed {
    const char *name;
    const char *container;
    QRect geometry; // pixels: twips / 15
    const char *caption;
};

// Each geometry is relative to its container: Text1 at (16, 20) lies inside Frame4, which itself
// sits at (32, 34) inside Frame1.
const Placed inventory[] = {
    {"ListView1", "Form1", {8, 8, 520, 169}, nullptr},
    {"ProgressBar1", "Form1", {8, 412, 520, 27}, nullptr},
    {"PushButton1", "Form1", {8, 183, 256, 27}, "Add PCX File(s)"},
    {"PushButton4", "Form1", {272, 183, 256, 27}, "Add All PCX File(s) In Folder"},
    {"PushButton2", "Form1", {8, 377, 520, 27}, "Start Converting"},
    {"PushButton6", "Form1", {8, 217, 256, 27}, "Clear List"},
    {"PushButton7", "Form1", {272, 217, 256, 27}, "Load Sample/Example Files"},
    {"Frame1", "Form1", {8, 248, 520, 121}, "Save Option"},
    {"Frame4", "Frame1", {32, 34, 456, 54}, nullptr},
    {"Text1", "Frame4", {16, 20, 378, 23}, nullptr},
    {"PushButton9", "Frame4", {400, 20, 40, 23}, "..."},
    {"Option1", "Frame1", {16, 20, 241, 17}, "Save results to this folder:"},
    {"Option2", "Frame1", {16, 94, 241, 17}, "Save results in folder of original file"},
};

// Push and radio buttons report their text and group boxes their title; any other control gives an
// empty caption.
QString captionOf(const QWidget *control)
{
    if (auto button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    return {};
}
} // namespace

class LayoutTest : public AppFixture
{};

// findChild searches the whole tree, so nested controls are found by name, and their parentWidget
// shows which container holds each one.
TEST_F(LayoutTest, EveryControlSitsInItsContainerAtItsPlaceWithItsCaption)
{
    Form1 window;
    EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
    for (const Placed &p : inventory) {
        SCOPED_TRACE(p.name);
        auto control = window.findChild<QWidget *>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(p.container));
        EXPECT_EQ(control->geometry(), p.geometry);
        if (p.caption) {
            EXPECT_EQ(captionOf(control), QString::fromLatin1(p.caption));
        }
    }
}

TEST_F(LayoutTest, DesignTimeState)
{
    Form1 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(window.ListView1->toolTip(),
              QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to right and "
                             "out of window to reveal full names."));
    // The progress bar carries a text of its own and starts at 0 in the range 0 to 100.
    EXPECT_EQ(window.ProgressBar1->text(), QStringLiteral("Progress Bar"));
    EXPECT_EQ(window.ProgressBar1->minimum(), 0);
    EXPECT_EQ(window.ProgressBar1->maximum(), 100);
    EXPECT_EQ(window.ProgressBar1->value(), 0);
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_FALSE(window.Option2->isChecked());
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_TRUE(window.Frame4->isEnabled());
}

TEST_F(LayoutTest, FixedSizeWithoutMaximiseButton)
{
    Form1 window;
    // Worked: the 520-wide list plus 8 pixels each side gives 536; the progress bar's bottom at
    // 412 + 27 = 439 plus 8 gives 447.
    EXPECT_EQ(window.size(), QSize(536, 447));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), QSize(536, 447));
    EXPECT_EQ(window.maximumSize(), QSize(536, 447));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.isWindow());
}

TEST_F(LayoutTest, OpensCentredOnTheScreen)
{
    Form1 window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The centres' Manhattan distance may be at most 2, allowing for integer halving of odd
    // differences.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(LayoutTest, FontsAreBoldArial)
{
    Form1 window;
    EXPECT_EQ(window.font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(window.font().bold());
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 9.0);
    EXPECT_DOUBLE_EQ(window.Text1->font().pointSizeF(), 9.0);
    EXPECT_DOUBLE_EQ(window.Option2->font().pointSizeF(), 9.0);
    for (QWidget *button :
         std::initializer_list<QWidget *>{window.PushButton1, window.PushButton4, window.PushButton2,
                                          window.PushButton6, window.PushButton7, window.PushButton9}) {
        EXPECT_EQ(button->font().family(), QStringLiteral("Arial"));
        EXPECT_TRUE(button->font().bold());
        // Push buttons use 11.25 points while the window and the other controls checked use 9.
        EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 11.25);
    }
}

TEST_F(LayoutTest, TabOrderFollowsTheInventory)
{
    Form1 window;
    const QStringList expected = {"ListView1",   "PushButton1", "PushButton4", "PushButton2", "PushButton6",
                                  "PushButton7", "Text1",       "PushButton9", "Option1",     "Option2"};
    QStringList order;
    // The focus chain is circular, so the walk starts at ListView1 and stops on returning to it,
    // keeping only widgets that accept Tab focus; the frames and the progress bar drop out that
    // way.
    QWidget *w = window.ListView1;
    do {
        // A bit test, because policies such as StrongFocus include TabFocus.
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != window.ListView1);
    // Children Qt adds of its own (the list's header and scroll bars) take no tab focus.
    EXPECT_EQ(order, expected);
}
