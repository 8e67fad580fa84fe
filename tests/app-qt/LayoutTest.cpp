// The main window's layout: every control inside its container and covering no other, every
// caption readable, a fixed size, centred on the screen (the tab order: KeyboardTest).
#include "AppFixture.h"
#include "app/qt/FileListView.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {
// Which control lies in which: the window's structure, which the handlers and skins rely on.
const std::pair<const char *, const char *> containers[] = {
    {"ListView1", "Form1"},   {"ProgressBar1", "Form1"}, {"PushButton1", "Form1"},  {"PushButton4", "Form1"},
    {"PushButton2", "Form1"}, {"PushButton6", "Form1"},  {"PushButton7", "Form1"},  {"Frame1", "Form1"},
    {"Frame4", "Frame1"},     {"Text1", "Frame4"},       {"PushButton9", "Frame4"}, {"Option1", "Frame1"},
    {"Option2", "Frame1"},
};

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

// The places themselves are the window's design (Form1::placeControls); what must hold whatever
// they are: every control inside its container, none covering another. The design lets the first
// option's box reach 3 pixels into the folder frame's top border, where neither draws anything, so
// an overlap counts from 4 pixels on.
TEST_F(LayoutTest, EveryControlLiesInsideItsContainerAndCoversNoOther)
{
    Form1 window;
    QList<QWidget *> placed;
    for (const auto &[name, container] : containers) {
        SCOPED_TRACE(name);
        auto control = window.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(container));
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << "outside its container";
        for (const QWidget *other : std::as_const(placed))
            if (other->parentWidget() == control->parentWidget()) {
                const QRect common = other->geometry() & control->geometry();
                EXPECT_TRUE(common.isEmpty() || std::min(common.width(), common.height()) <= 3)
                    << "overlaps " << other->objectName().toStdString();
            }
        placed.append(control);
    }
}

// A caption wider than its control is cut off on the screen.
TEST_F(LayoutTest, EveryCaptionFitsItsControl)
{
    Form1 window;
    for (const auto &[name, container] : containers) {
        auto control = window.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        const QString caption = captionOf(control);
        if (caption.isEmpty())
            continue;
        // A radio button's text starts after its indicator.
        const QStyle *style = control->style();
        const int indicator = qobject_cast<QRadioButton *>(control)
            ? style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control)
                + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control)
            : 0;
        EXPECT_LE(control->fontMetrics().horizontalAdvance(caption) + indicator, control->width())
            << name << ": \"" << caption.toStdString() << "\"";
    }
}

TEST_F(LayoutTest, StartsWithTheFirstOptionChosenAndAnEmptyProgressBar)
{
    Form1 window;
    EXPECT_TRUE(window.Option1->isChecked());
    EXPECT_FALSE(window.Option2->isChecked());
    EXPECT_EQ(window.ProgressBar1->value(), window.ProgressBar1->minimum());
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_TRUE(window.Frame4->isEnabled());
}

TEST_F(LayoutTest, FixedSizeWithoutMaximiseButton)
{
    Form1 window;
    EXPECT_EQ(window.minimumSize(), window.size());
    EXPECT_EQ(window.maximumSize(), window.size());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.isWindow());
}

TEST_F(LayoutTest, OpensCentredOnTheScreen)
{
    Form1 window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2);
}
