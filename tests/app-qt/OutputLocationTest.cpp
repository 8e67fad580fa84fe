// The "Save Option" frame: the two options, the folder text box and the "..." button.
#include "AppFixture.h"
#include "app/qt/PushButton.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {
// The title the folder picker is expected to show.
const QString pickerTitle = QStringLiteral("Please select folder:");
}

class OutputLocationTest : public AppFixture
{
protected:
    // Each test gets a fresh window from the fixture. TearDown destroys it before the fixture's
    // own teardown runs.
    void SetUp() override
    {
        AppFixture::SetUp();
        window = startWindow();
    }
    void TearDown() override
    {
        window.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<Form1> window;
};

TEST_F(OutputLocationTest, OptionClicksStoreBothKeysAndSwitchTheFolderFrame)
{
    // The text is set first so the test can check that switching options never alters it.
    window->Text1->setText(QStringLiteral("/out/"));

    // click() runs the handlers as a user click would. Both keys must be stored, not only the key
    // of the option clicked.
    window->Option2->click();
    EXPECT_FALSE(window->Option1->isChecked());
    EXPECT_EQ(stored("Option1"), QStringLiteral("False"));
    EXPECT_EQ(stored("Option2"), QStringLiteral("True"));
    // Option2 disables the whole folder frame. In Qt, disabling a parent disables its children, so
    // the text box and the "..." button follow.
    EXPECT_FALSE(window->Frame4->isEnabled());
    EXPECT_FALSE(window->Text1->isEnabled());
    EXPECT_FALSE(window->PushButton9->isEnabled());
    EXPECT_EQ(window->Text1->text(), QStringLiteral("/out/"));

    window->Option1->click();
    EXPECT_EQ(stored("Option1"), QStringLiteral("True"));
    EXPECT_EQ(stored("Option2"), QStringLiteral("False"));
    EXPECT_TRUE(window->Text1->isEnabled());
    EXPECT_TRUE(window->PushButton9->isEnabled());
    EXPECT_EQ(window->Text1->text(), QStringLiteral("/out/"));
    // Neither option click may open a dialog.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OutputLocationTest, ChoiceSurvivesARestart)
{
    window->Option2->click();
    // Destroying the window and starting a new one over the same settings acts as a restart.
    window.reset();
    auto restarted = startWindow();
    EXPECT_TRUE(restarted->Option2->isChecked());
    EXPECT_FALSE(restarted->Option1->isChecked());
    EXPECT_FALSE(restarted->Frame4->isEnabled());
}

TEST_F(OutputLocationTest, EveryChangeOfTheFolderTextIsStoredIncludingEmpty)
{
    // Clearing counts as a change, so the empty text is stored too, as an empty string.
    window->Text1->clear();
    EXPECT_EQ(stored("Text1"), QString());
    // keyClicks types one character at a time, so every intermediate text passes through the
    // change handler. Commas, semicolons and equals signs must survive in the stored value
    // unchanged.
    QTest::keyClicks(window->Text1, QStringLiteral("/mnt/a, b;c=d/"));
    EXPECT_EQ(stored("Text1"), QStringLiteral("/mnt/a, b;c=d/"));
    QTest::keyClick(window->Text1, Qt::Key_Backspace);
    EXPECT_EQ(stored("Text1"), QStringLiteral("/mnt/a, b;c=d"));
    // insert adds at the cursor, which sits after the typed text. Non-ASCII characters must come
    // back from the settings unchanged.
    window->Text1->insert(QStringLiteral("/Grüße 写真"));
    EXPECT_EQ(stored("Text1"), QStringLiteral("/mnt/a, b;c=d/Grüße 写真"));

    window->Text1->clear();
    window.reset();
    // An emptied folder text is restored empty, not replaced by a default.
    EXPECT_EQ(startWindow()->Text1->text(), QString());
}

TEST_F(OutputLocationTest, CancelledPickerChangesNothing)
{
    // The picker must start from LastFolderDot, which differs here from the text typed in the box.
    store("LastFolderDot", QStringLiteral("/data/last"));
    window->Text1->setText(QStringLiteral("/typed/"));
    // The scripted picker answers with an empty string, which the handler treats as cancelled.
    // That is why nothing below changes.
    dialogs.pickFolderAnswers.enqueue(QString());

    window->PushButton9->click();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::PickFolder);
    EXPECT_EQ(dialogs.shown[0].text, pickerTitle);
    EXPECT_EQ(dialogs.shown[0].start, QStringLiteral("/data/last"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("/typed/"));
    EXPECT_EQ(stored("Text1"), QStringLiteral("/typed/"));
    EXPECT_EQ(stored("LastFolderDot"), QStringLiteral("/data/last"));
}

// One row of the parameter table: the picker's answer, the expected LastFolderDot and the expected
// Text1.
struct PickedFolder {
    QString dialogAnswer, lastFolderDot, text1;
};

// Google Test prints a parameter through PrintTo. The answer alone is enough to tell the cases
// apart.
void PrintTo(const PickedFolder &c, std::ostream *os)
{
    *os << '"' << c.dialogAnswer.toStdString() << '"';
}

class PickedFolderTest : public OutputLocationTest, public ::testing::WithParamInterface<PickedFolder>
{};

TEST_P(PickedFolderTest, ChosenFolderGetsExactlyOneTrailingSeparator)
{
    dialogs.pickFolderAnswers.enqueue(GetParam().dialogAnswer);
    window->PushButton9->click();
    EXPECT_EQ(window->LastFolderDot, GetParam().lastFolderDot);
    EXPECT_EQ(stored("LastFolderDot"), GetParam().lastFolderDot);
    EXPECT_EQ(window->Text1->text(), GetParam().text1);
    EXPECT_EQ(stored("Text1"), GetParam().text1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// LastFolderDot keeps the answer without a trailing separator, and Text1 gets exactly one.
// "/data/out/" gives "/data/out" and "/data/out/", while the root "/" stays "/" in both.
INSTANTIATE_TEST_SUITE_P(
    Folders, PickedFolderTest,
    ::testing::Values(PickedFolder{"/data/out", "/data/out", "/data/out/"},
                      PickedFolder{"/data/out/", "/data/out", "/data/out/"}, PickedFolder{"/", "/", "/"},
                      PickedFolder{"/home/ana/Bilder ü", "/home/ana/Bilder ü", "/home/ana/Bilder ü/"}));

TEST_F(OutputLocationTest, PickerOpensWhereTheButtonLastChoseNotWhereTextWasTyped)
{
    // Only one answer is queued. The first picker opens with an empty start folder because nothing
    // has been chosen yet.
    dialogs.pickFolderAnswers.enqueue(QStringLiteral("/chosen"));
    window->PushButton9->click();
    window->Text1->setText(QStringLiteral("/typed/elsewhere/"));
    window->PushButton9->click(); // cancelled: no answer scripted

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].start, QString());
    EXPECT_EQ(dialogs.shown[1].start, QStringLiteral("/chosen"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("/typed/elsewhere/"));
}

TEST_F(OutputLocationTest, FailingWriteIsReportedAndTheHandlerGoesOn)
{
    // From here on, writes to the settings store fail.
    breakSettingsStore();
    dialogs.pickFolderAnswers.enqueue(QStringLiteral("/data/out"));

    window->PushButton9->click();

    // LastFolderDot's write fails under the trap (label 104); Text1 is still set, and its change
    // handler, which has no trap, shows its own failure as a plain message.
    EXPECT_EQ(window->Text1->text(), QStringLiteral("/data/out/"));
    // The window's LastFolderDot member is set even though storing it failed.
    EXPECT_EQ(window->LastFolderDot, QStringLiteral("/data/out"));
    const auto messages = dialogs.messages();
    // Exactly two messages, in this order: the error report from the button's handler, then the
    // plain message from Text1's change handler.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Application Error"));
    EXPECT_TRUE(
        messages[0].text.contains(QStringLiteral("\r\nin Ostrivo2021/08/31.Form1.PushButton9_Click at line 104\r\r")));
    EXPECT_EQ(messages[1].caption, QStringLiteral("Valdremo"));
    EXPECT_EQ(messages[1].icon, Dialogs::Icon::None);
    EXPECT_FALSE(messages[1].text.contains(QStringLiteral("at line")));
}

TEST_F(OutputLocationTest, FailingOptionWriteShowsAPlainMessageNotTheReport)
{
    // A failed write during an option click shows only the plain message, and the click still
    // checks the option and disables the frame.
    breakSettingsStore();
    window->Option2->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].caption, QStringLiteral("Valdremo"));
    EXPECT_TRUE(window->Option2->isChecked());
    EXPECT_FALSE(window->Frame4->isEnabled());
}
