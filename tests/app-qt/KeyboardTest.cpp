// The window from the keyboard: Tab goes through the controls in the order the eye reads them,
// Enter and Space press the focused button, and the focus shows as a dark frame.
#include "AppFixture.h"
#include "app/qt/FileListView.h"
#include "app/qt/PushButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {
// Every control that can take the focus from the keyboard now, ordered by its place in the window:
// top to bottom, then left to right.
QStringList visualOrder(const Form1 &window)
{
    // Only named controls are collected, so unnamed helper children never enter the expected
    // order. Disabled or hidden controls are skipped because Tab cannot reach them.
    QList<QWidget *> controls;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (!control->objectName().isEmpty() && (control->focusPolicy() & Qt::TabFocus) && control->isEnabled()
            && control->isVisible())
            controls.append(control);
    }
    // The sort key is the (y, x) pair of the top-left corner in window coordinates. A control at
    // y=10, x=200 therefore comes before one at y=20, x=5. mapTo crosses the nesting, so controls
    // inside frames compare on the same footing as those placed directly on the window.
    const auto place = [&](const QWidget *control) {
        const QPoint p = control->mapTo(&window, QPoint(0, 0));
        return std::make_pair(p.y(), p.x());
    };
    std::sort(controls.begin(), controls.end(), [&](auto *a, auto *b) { return place(a) < place(b); });
    QStringList names;
    for (const QWidget *control : controls)
        names << control->objectName();
    return names;
}

// Joining the names into one std::string lets a failing EXPECT_EQ print both orders as readable
// text, side by side.
std::string words(const QStringList &names)
{
    return names.join(QLatin1Char(' ')).toStdString();
}

// The focus after each press of key (Tab or Shift+Tab), from the list view round to it again.
QStringList focusRound(Form1 &window, Qt::KeyboardModifiers modifiers)
{
    // Every round starts from the list view, so the list view is always the first name of the
    // result. The loop stops as soon as the focus comes back to it.
    window.ListView1->setFocus(Qt::OtherFocusReason);
    QStringList names{window.focusWidget()->objectName()};
    // The limit of 20 presses ends the loop if Tab never leads back to the list view. The marker
    // appended after the loop then makes the comparison fail with a visible reason.
    for (int press = 0; press < 20; ++press) {
        // The key goes to whichever widget holds the focus now, as a real key press would. With
        // ShiftModifier the same Key_Tab moves backwards.
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab, modifiers);
        if (window.focusWidget() == window.ListView1)
            return names;
        names << window.focusWidget()->objectName();
    }
    return names << "(no way back to ListView1)";
}
} // namespace

class KeyboardTest : public AppFixture
{
protected:
    // The window is shown and activated because focusWidget, hasFocus and key delivery depend on
    // the window being visible and active.
    std::unique_ptr<Form1> shownWindow()
    {
        auto window = startWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
};

TEST_F(KeyboardTest, TabFollowsTheVisualOrderWithTheSelectedOptionAsTheGroupsStop)
{
    // Only the selected radio button of the exclusive pair is a Tab stop. The round is therefore
    // checked once for each stored choice, and the count check below requires exactly one of
    // Option1 and Option2 in the expected order.
    for (const bool secondOption : {false, true}) {
        SCOPED_TRACE(secondOption ? "Option2 selected" : "Option1 selected");
        // Both keys are written before the window is created, so the window picks the choice up at
        // startup.
        store("Option1", secondOption ? "False" : "True");
        store("Option2", secondOption ? "True" : "False");
        auto window = shownWindow();

        const QStringList expected = visualOrder(*window);
        EXPECT_EQ(expected.count(QStringLiteral("Option1")) + expected.count(QStringLiteral("Option2")), 1)
            << expected.join(' ').toStdString();
        EXPECT_EQ(words(focusRound(*window, Qt::NoModifier)), words(expected));

        // Shift+Tab visits the same controls in reverse but still starts at the list view.
        // Reversing everything after the first name turns [ListView1, PushButton2, PushButton9]
        // into [ListView1, PushButton9, PushButton2], which must equal the forward order.
        QStringList backwards = focusRound(*window, Qt::ShiftModifier);
        std::reverse(backwards.begin() + 1, backwards.end());
        EXPECT_EQ(words(backwards), words(expected)) << "Shift+Tab, reversed";
    }
}

TEST_F(KeyboardTest, TheWholeRoundWhenTheFirstOptionIsSelected)
{
    auto window = shownWindow();
    // The round is spelled out by name, so a layout change that moves controls is caught even when
    // visualOrder agrees with the new tab order.
    const QStringList expected = {"ListView1", "PushButton1", "PushButton4", "PushButton6", "PushButton7",
                                  "Option1",   "Text1",       "PushButton9", "PushButton2"};
    EXPECT_EQ(words(focusRound(*window, Qt::NoModifier)), words(expected));
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButton)
{
    auto window = shownWindow();
    // Each button is paired with the kind of dialog its click opens, so the recorded dialog proves
    // the key pressed that button and no other.
    const std::pair<PushButton *, ScriptedDialogs::Shown::Kind> buttons[] = {
        {window->PushButton1, ScriptedDialogs::Shown::OpenFiles},
        {window->PushButton9, ScriptedDialogs::Shown::PickFolder},
    };
    // Return, the keypad's Enter (which carries the keypad modifier) and Space.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto &[key, modifiers] : keys) {
        for (const auto &[button, dialog] : buttons) {
            SCOPED_TRACE(button->objectName().toStdString() + " key " + std::to_string(key));
            // The record is cleared for every key and button, so the size check counts only this
            // one press.
            dialogs.shown.clear();
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, key, modifiers);
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_EQ(dialogs.shown.front().kind, dialog);
        }
    }
    // Enter elsewhere presses nothing.
    dialogs.shown.clear();
    // Return typed in the folder text box must not reach any push button.
    window->Text1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Text1, Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(KeyboardTest, TheFocusedButtonShowsADarkFrameOnTheWhiteWindow)
{
    auto window = shownWindow();
    // darkOnEdge samples the middle of each of the four edges, moved inward by inset pixels. All
    // four samples must be darker than gray level 0x40. For a 100×30 control with inset 3, the
    // points are (50,3), (50,26), (3,15) and (96,15).
    const auto darkOnEdge = [](QWidget *control, int inset) {
        const QImage picture = control->grab().toImage();
        const QPoint points[] = {{control->width() / 2, inset},
                                 {control->width() / 2, control->height() - 1 - inset},
                                 {inset, control->height() / 2},
                                 {control->width() - 1 - inset, control->height() / 2}};
        return std::all_of(std::begin(points), std::end(points),
                           [&](const QPoint &p) { return qGray(picture.pixel(p)) < 0x40; });
    };
    for (QWidget *control : std::initializer_list<QWidget *>{window->PushButton4, window->Option1}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The radio button's frame is looked for at its outer edge, the push button's 3 pixels
        // inside its border.
        const int inset = control == window->Option1 ? 0 : 3;
        // Giving the focus to the list view first guarantees that the control starts without it,
        // so the first check sees the unfocused look.
        window->ListView1->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(darkOnEdge(control, inset)) << "a frame without the focus";
        control->setFocus(Qt::TabFocusReason);
        // This is asserted because without real focus the dark-frame check would prove nothing.
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(darkOnEdge(control, inset)) << "no dark frame with the focus";
    }
}
