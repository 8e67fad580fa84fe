// Form_Load: first start, restoring the stored choices, the hand pointer, the home page and the skin.
#include "AppFixture.h"
#include "app/qt/FileListView.h"
#include "app/qt/MakerContact.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"
#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <optional>

namespace {
// The routine tag expected in error reports raised by the load handler.
const QString formLoadTag = QStringLiteral("Ostrivo2021/08/31.Form1.Form_Load");

QList<int> reportedLabels(const ScriptedDialogs &dialogs)
{
    QList<int> labels;
    for (const auto &shown : dialogs.messages()) {
        EXPECT_EQ(shown.caption, QStringLiteral("Application Error"));
        const qsizetype at = shown.text.indexOf(QStringLiteral(" at line "));
        labels.append(shown.text.mid(at + 9, 3).toInt());
    }
    return labels;
}
} // namespace

class StartupTest : public AppFixture
{};

TEST_F(StartupTest, FirstStartShowsDesktopAndFolderOptionAndStoresTheFolderAtOnce)
{
    auto window = startWindow();

    // desktopWithSlash comes from the fixture: the desktop folder with one trailing separator.
    EXPECT_EQ(window->Text1->text(), desktopWithSlash());
    // Unlike the options, the default folder is written to the settings during the first start.
    EXPECT_EQ(stored("Text1"), desktopWithSlash());
    EXPECT_TRUE(window->Option1->isChecked());
    EXPECT_FALSE(window->Option2->isChecked());
    EXPECT_TRUE(window->Frame4->isEnabled());
    // The options are written only when the user first uses them.
    EXPECT_EQ(stored("Option1"), missing);
    EXPECT_EQ(stored("Option2"), missing);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Valdremo"));
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Valdremo"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->FileList->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("PCX File(s)"));
    // The list's single column starts at a fixed width of 467.
    EXPECT_EQ(window->ListView1->columnWidth(0), 467);
    EXPECT_EQ(window->FileList->count(), 0);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
}

TEST_F(StartupTest, StoredFolderIsRestoredEvenWhenEmpty)
{
    // An empty stored folder counts as present. It wins over the desktop default and is not
    // rewritten.
    store("Text1", QStringLiteral("/srv/out put/"));
    EXPECT_EQ(startWindow()->Text1->text(), QStringLiteral("/srv/out put/"));

    store("Text1", QString());
    auto window = startWindow();
    EXPECT_EQ(window->Text1->text(), QString());
    EXPECT_EQ(stored("Text1"), QString());
}

TEST_F(StartupTest, WithoutDesktopFolderTheHomeFolderIsTheDefault)
{
    // With no Desktop folder under the test home, the default falls back to the home folder with a
    // trailing separator.
    QDir(home.path() + QStringLiteral("/Desktop")).removeRecursively();
    EXPECT_EQ(startWindow()->Text1->text(), home.path() + QStringLiteral("/"));
}

// One case of the table: the two stored texts (nullopt when the key is absent), which option each
// should show selected, and the labels of the expected error reports.
struct StoredOptions {
    std::optional<QString> option1, option2;
    bool option1Selected, option2Selected;
    QList<int> reportLabels;
};

void PrintTo(const StoredOptions &c, std::ostream *os)
{
    // Absent values print as absent and present ones quoted, so a stored empty string is told
    // apart from a missing key.
    const auto shown = [](const std::optional<QString> &v) {
        return v ? '"' + v->toStdString() + '"' : std::string("absent");
    };
    *os << "Option1 " << shown(c.option1) << ", Option2 " << shown(c.option2);
}

class StoredOptionsTest : public AppFixture, public ::testing::WithParamInterface<StoredOptions>
{};

TEST_P(StoredOptionsTest, RestoresTheOptionsAndTheFrameWithoutWritingThem)
{
    const StoredOptions &c = GetParam();
    // A key is written only when the case gives a value for it.
    if (c.option1)
        store("Option1", *c.option1);
    if (c.option2)
        store("Option2", *c.option2);

    auto window = startWindow();

    EXPECT_EQ(window->Option1->isChecked(), c.option1Selected);
    EXPECT_EQ(window->Option2->isChecked(), c.option2Selected);
    // The frame, the text box and the button follow Option1. When neither option ends up selected,
    // they are disabled.
    EXPECT_EQ(window->Frame4->isEnabled(), c.option1Selected);
    EXPECT_EQ(window->Text1->isEnabled(), c.option1Selected);
    EXPECT_EQ(window->PushButton9->isEnabled(), c.option1Selected);
    EXPECT_EQ(reportedLabels(dialogs), c.reportLabels);
    // Loading must leave the stored texts unchanged, and absent keys stay absent.
    EXPECT_EQ(stored("Option1"), c.option1.value_or(missing));
    EXPECT_EQ(stored("Option2"), c.option2.value_or(missing));
}

// Texts match case-insensitively, as "fALSE" shows. A text that fails is reported at label 138 for
// Option1 and 140 for Option2 and leaves that option as it was. Option1 starts checked, so "yes"
// keeps it selected. "False" with "maybe" unchecks Option1, and the failing Option2 stays
// unchecked, so neither ends up selected.
INSTANTIATE_TEST_SUITE_P(
    EveryCombination, StoredOptionsTest,
    ::testing::Values(StoredOptions{std::nullopt, std::nullopt, true, false, {}},
                      StoredOptions{QStringLiteral("True"), QStringLiteral("False"), true, false, {}},
                      StoredOptions{QStringLiteral("False"), QStringLiteral("True"), false, true, {}},
                      StoredOptions{QStringLiteral("fALSE"), QStringLiteral("tRUE"), false, true, {}},
                      StoredOptions{QStringLiteral("False"), std::nullopt, false, false, {}},
                      StoredOptions{QStringLiteral("False"), QStringLiteral("False"), false, false, {}},
                      // Both true: the options exclude each other and the later one wins.
                      StoredOptions{QStringLiteral("True"), QStringLiteral("TRUE"), false, true, {}},
                      StoredOptions{std::nullopt, QStringLiteral("True"), false, true, {}},
                      // Numbers: zero is false, any other number true.
                      StoredOptions{QStringLiteral("0"), QStringLiteral("-1"), false, true, {}},
                      StoredOptions{QStringLiteral("2.5"), QStringLiteral("0"), true, false, {}},
                      // Texts that are neither fail at their label and leave the option as it was.
                      StoredOptions{QStringLiteral("yes"), std::nullopt, true, false, {138}},
                      StoredOptions{QString(), QString(), true, false, {138, 140}},
                      StoredOptions{QStringLiteral("False"), QStringLiteral("maybe"), false, false, {140}},
                      StoredOptions{QStringLiteral("nan"), QStringLiteral("True"), false, true, {138}}));

TEST_F(StartupTest, StoredYesIsReportedAtLabel138ByteForByte)
{
    // The whole text is compared, including its "\r\n" and "\r\r" separators and the support
    // address appended at the end.
    store("Option1", QStringLiteral("yes"));
    startWindow();
    ASSERT_EQ(dialogs.messages().size(), 1);
    const auto report = dialogs.messages().first();
    EXPECT_EQ(report.text,
              QStringLiteral("Type mismatch\r\nin Ostrivo2021/08/31.Form1.Form_Load at line 138\r\r"
                             "Please email screenshot of this message to ")
                  + QString::fromLatin1(MakerContact::SupportEmail));
    EXPECT_EQ(report.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(report.buttons, Dialogs::Buttons::Ok);
}

TEST_F(StartupTest, HomePageOpensOnlyOnTheLuckyDraw)
{
    // Every draw other than 7 opens nothing. 6 and 8 sit on either side of it, and 1 and 100 are
    // the ends of the range.
    for (int draw : {1, 6, 8, 100}) {
        Form1 window;
        // HomePageDraw replaces the random draw, so each outcome is reached deterministically.
        // Form_Load is called directly on a window built without startWindow.
        window.HomePageDraw = [draw] { return draw; };
        window.Form_Load();
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());

    Form1 window;
    window.HomePageDraw = [] { return 7; };
    window.Form_Load();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::OpenExternally);
    EXPECT_EQ(dialogs.shown[0].text, QString::fromLatin1(MakerContact::HomePage));
}

TEST_F(StartupTest, SystemDrawStaysWithinOneToHundred)
{
    // 2000 draws, each of which must lie within 1..100 inclusive.
    for (int i = 0; i < 2000; ++i) {
        const int draw = DrawFromSystemRandom();
        ASSERT_GE(draw, 1);
        ASSERT_LE(draw, 100);
    }
}

// ---- The hand pointer ----

TEST_F(StartupTest, HandCursorBesideTheProgramBecomesTheCustomPointer)
{
    // The cursor file is taken from the source tree, found through VALDREMO_SOURCE_DIR, and copied
    // into the program folder, where startup looks for it.
    const QString shipped =
        qEnvironmentVariable("VALDREMO_SOURCE_DIR") + QStringLiteral("/resources/beside/HAND-M.CUR");
    ASSERT_TRUE(QFile::copy(shipped, programFolder.path() + QStringLiteral("/HAND-M.CUR"))) << shipped.toStdString();

    auto window = startWindow();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The file loads as a 32×32 bitmap cursor.
    EXPECT_EQ(window->MouseIcon.shape(), Qt::BitmapCursor);
    EXPECT_EQ(window->MouseIcon.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(window->MouseIcon.hotSpot(), QPoint(6, 0)); // the tip of the pointing finger
    // Loading the picture does not show it yet.
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);

    // Only a move over a push button switches to the custom pointer, which then shows the loaded
    // bitmap.
    window->PushButton_MouseMove();
    EXPECT_EQ(window->mousePointer(), MousePointer::Custom);
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(StartupTest, WithoutHandCursorTheCustomPointerIsTheArrow)
{
    auto window = startWindow();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // Without the file the custom pointer is still selected, but it looks like the arrow.
    window->PushButton_MouseMove();
    EXPECT_EQ(window->mousePointer(), MousePointer::Custom);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(StartupTest, CursorFileThatIsNoPictureIsReportedAtLabel104AndStartUpGoesOn)
{
    // The file has the expected name but contains plain text, so loading it as a picture fails.
    QFile bad(programFolder.path() + QStringLiteral("/HAND-M.CUR"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a cursor");
    bad.close();

    auto window = startWindow();
    EXPECT_EQ(reportedLabels(dialogs), QList<int>{104});
    EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("\r\nin ") + formLoadTag
                                                    + QStringLiteral(" at line 104\r\r")));
    // After the failure MouseIcon stays the arrow and the pointer stays at the default.
    EXPECT_EQ(window->MouseIcon.shape(), Qt::ArrowCursor);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Valdremo")); // later steps still ran
    EXPECT_EQ(window->Text1->text(), desktopWithSlash());
}

// ---- The skin ----

TEST_F(StartupTest, WithoutSkinTheWindowFramesAndOptionsStayWhite)
{
    // Without a skin file, the window, both frames and both options keep a white background, and
    // no style sheet is set.
    auto window = startWindow();
    for (QWidget *white : std::initializer_list<QWidget *>{window.get(), window->Frame1, window->Frame4,
                                                           window->Option1, window->Option2})
        EXPECT_EQ(white->palette().color(QPalette::Window), QColor(Qt::white)) << white->objectName().toStdString();
    EXPECT_TRUE(window->styleSheet().isEmpty());
}

TEST_F(StartupTest, SkinFileSwitchesToButtonFaceAndAppliesTheStyleSheet)
{
    // The text of x/o.cjs under the program folder must become the window's style sheet unchanged.
    // Its presence also switches these backgrounds to the application palette's button colour.
    const QByteArray sheet = "QPushButton#PushButton2 { color: #123456; }\n";
    QDir(programFolder.path()).mkpath(QStringLiteral("x"));
    QFile skin(programFolder.path() + QStringLiteral("/x/o.cjs"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    skin.write(sheet);
    skin.close();

    auto window = startWindow();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The expected background is the application palette's Button colour.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (QWidget *painted : std::initializer_list<QWidget *>{window.get(), window->Frame1, window->Frame4,
                                                             window->Option1, window->Option2})
        EXPECT_EQ(painted->palette().color(QPalette::Window), buttonFace) << painted->objectName().toStdString();
    EXPECT_EQ(window->styleSheet(), QString::fromUtf8(sheet));
    // The list is a scroll area (a QFrame underneath) but no frame of the skin's kind.
    EXPECT_FALSE(window->ListView1->autoFillBackground());
}

TEST_F(StartupTest, ShippedExampleSkinIsAValidStyleSheet)
{
    // The example skin shipped in the source tree, copied to the place where startup looks for the
    // skin file.
    const QString example = qEnvironmentVariable("VALDREMO_SOURCE_DIR") + QStringLiteral("/resources/skins/slate.qss");
    QDir(programFolder.path()).mkpath(QStringLiteral("x"));
    ASSERT_TRUE(QFile::copy(example, programFolder.path() + QStringLiteral("/x/o.cjs")));
    auto window = startWindow();
    // The window is shown so that Qt applies the style sheet to its widgets before their palettes
    // are read.
    window->show();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(window->styleSheet().isEmpty());
    // A style sheet that Qt cannot parse leaves the button's palette untouched.
    EXPECT_EQ(window->PushButton1->palette().color(QPalette::ButtonText), QColor(0xff, 0xff, 0xff));
}
