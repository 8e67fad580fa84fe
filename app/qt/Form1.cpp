#include "app/qt/Form1.h"

#include "app/qt/CursorFile.h"
#include "app/qt/ErrorReport.h"
#include "app/qt/FileListView.h"
#include "app/qt/OptionButton.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"
#include "app/qt/Skin.h"
#include "app/qt/Twips.h"
#include "app/qt/UntrappedFailure.h"
#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/PathHelpers.h"
#include "core/ProgramFolder.h"
#include "filelist/FileListModel.h"
#include "filelist/SampleFiles.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/FolderPicker.h"
#include "platform/DesktopFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>

namespace {
constexpr const char *formLoadTag = "Ostrivo2021/08/31.Form1.Form_Load";
constexpr const char *pushButton9Tag = "Ostrivo2021/08/31.Form1.PushButton9_Click";

// The client area: 8040 x 6705 twips.
constexpr int clientWidthTwips = 8040;
constexpr int clientHeightTwips = 6705;
constexpr int listColumnWidthTwips = 7000;

QFont arialBold(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QFont windowFont()
{
    return arialBold(9);
}
QFont pushButtonFont()
{
    return arialBold(11.25);
}

// The window and Frame1 fill their backgrounds; Frame4 and the option buttons are drawn
// transparent over Frame1, so they show the same white (and the style's frame shading) without
// leaving rectangles of their own.
void paintWhite(QWidget *widget, bool fillsBackground)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(fillsBackground);
}

// Auto-exclusive option buttons refuse to be cleared by setChecked(false); a stored "False"
// still has to clear one.
void setOptionSelected(QRadioButton *option, bool selected)
{
    if (selected) {
        option->setChecked(true);
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}
} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // Fixed single border: no maximise button, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixels(clientWidthTwips), TwipsToPixels(clientHeightTwips));
    setFont(windowFont());
    setMouseTracking(true);

    createControls();
    placeControls();
    connectWindowHandlers();
    connectFileListHandlers();
    connectConversionHandlers();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Form1::~Form1() = default;

void Form1::createControls()
{
    FileList = new FileListModel(this);
    ListView1 = new FileListView(this);
    ListView1->setModel(FileList);
    ListView1->setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to "
                                         "right and out of window to reveal full names."));
    ProgressBar1 = new ProgressBar(this);
    PushButton1 = new PushButton(QStringLiteral("Add PCX File(s)"), this);
    PushButton4 = new PushButton(QStringLiteral("Add All PCX File(s) In Folder"), this);
    PushButton2 = new PushButton(QStringLiteral("Start Converting"), this);
    PushButton6 = new PushButton(QStringLiteral("Clear List"), this);
    PushButton7 = new PushButton(QStringLiteral("Load Sample/Example Files"), this);
    Frame1 = new QGroupBox(QStringLiteral("Save Option"), this);
    Frame4 = new QFrame(Frame1);
    Frame4->setFrameStyle(QFrame::Box | QFrame::Sunken); // etched, like a frame without caption
    Text1 = new QLineEdit(Frame4);
    PushButton9 = new PushButton(QStringLiteral("..."), Frame4);
    Option1 = new OptionButton(QStringLiteral("Save results to this folder:"), Frame1);
    Option2 = new OptionButton(QStringLiteral("Save results in folder of original file"), Frame1);
    Option1->setChecked(true);

    const std::pair<QWidget *, const char *> names[] = {
        {ListView1, "ListView1"},     {ProgressBar1, "ProgressBar1"},
        {PushButton1, "PushButton1"}, {PushButton4, "PushButton4"},
        {PushButton2, "PushButton2"}, {PushButton6, "PushButton6"},
        {PushButton7, "PushButton7"}, {Frame1, "Frame1"},
        {Frame4, "Frame4"},           {Text1, "Text1"},
        {PushButton9, "PushButton9"}, {Option1, "Option1"},
        {Option2, "Option2"},
    };
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));

    for (PushButton *button : {PushButton1, PushButton4, PushButton2, PushButton6, PushButton7, PushButton9})
        button->setFont(pushButtonFont());
    paintWhite(this, true);
    paintWhite(Frame1, true);
    for (QWidget *white : std::initializer_list<QWidget *>{Frame4, Option1, Option2})
        paintWhite(white, false);
    Frame1->setMouseTracking(true);
    Frame4->setMouseTracking(true);
    Frame1->installEventFilter(this);
    Frame4->installEventFilter(this);
}

void Form1::placeControls()
{
    ListView1->setGeometry(TwipsRect(120, 120, 7800, 2535));
    ProgressBar1->setGeometry(TwipsRect(120, 6180, 7800, 405));
    PushButton1->setGeometry(TwipsRect(120, 2750, 3840, 405));
    PushButton4->setGeometry(TwipsRect(4080, 2750, 3840, 405));
    PushButton2->setGeometry(TwipsRect(120, 5660, 7800, 405));
    PushButton6->setGeometry(TwipsRect(120, 3260, 3840, 405));
    PushButton7->setGeometry(TwipsRect(4080, 3260, 3840, 405));
    Frame1->setGeometry(TwipsRect(120, 3720, 7800, 1815));
    Frame4->setGeometry(TwipsRect(480, 510, 6840, 810));
    Text1->setGeometry(TwipsRect(240, 300, 5670, 345));
    PushButton9->setGeometry(TwipsRect(6000, 300, 600, 345));
    Option1->setGeometry(TwipsRect(240, 300, 3615, 255));
    Option2->setGeometry(TwipsRect(240, 1410, 3615, 255));

    // Tab goes as the eye reads the window: top to bottom, left to right within a row. The two
    // options are one group and one tab stop, the selected one (keepTabStopOnSelectedOption). The
    // bar and the frames take no focus and drop out of the chain.
    QWidget *const order[] = {ListView1, PushButton1, PushButton4, PushButton6, PushButton7, Frame1,      Option1,
                              Option2,   Frame4,      Text1,       PushButton9, PushButton2, ProgressBar1};
    QWidget *previous = nullptr;
    for (QWidget *control : order) {
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
}

void Form1::connectWindowHandlers()
{
    for (PushButton *button : {PushButton1, PushButton4, PushButton2, PushButton6, PushButton7, PushButton9})
        connect(button, &PushButton::mouseMoved, this, [this] { RunWithoutTrap([this] { PushButton_MouseMove(); }); });
    // The option handlers run when an option becomes selected, by the user or by code; start-up's
    // restore of the stored choice writes nothing back.
    connect(Option1, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected && !restoringOptions_)
            RunWithoutTrap([this] { Option1_Click(); });
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected && !restoringOptions_)
            RunWithoutTrap([this] { Option2_Click(); });
    });
    for (QRadioButton *option : {Option1, Option2})
        connect(option, &QRadioButton::toggled, this, [this] { keepTabStopOnSelectedOption(); });
    keepTabStopOnSelectedOption();
    connect(Text1, &QLineEdit::textChanged, this, [this] { RunWithoutTrap([this] { Text1_Change(); }); });
    connect(PushButton9, &PushButton::clicked, this, [this] { PushButton9_Click(); });
}

// Tab reaches the option group at its selected option; with neither selected the group is no tab
// stop, as in the Windows window, where keyboard focus on an option selects it. A click still
// focuses either.
void Form1::keepTabStopOnSelectedOption()
{
    for (QRadioButton *option : {Option1, Option2})
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void Form1::setBusy(bool busy)
{
    busy_ = busy;
    setMousePointer(busy ? MousePointer::Busy : MousePointer::Default);
}

void Form1::setMousePointer(MousePointer pointer)
{
    mousePointer_ = pointer;
    switch (pointer) {
    case MousePointer::Busy:
        setCursor(Qt::WaitCursor);
        break;
    case MousePointer::Custom:
        setCursor(MouseIcon);
        break;
    case MousePointer::Default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void Form1::Form_Load()
{
    ErrorTrap trap(formLoadTag, ReportApplicationError);

    trap.run(100, [&] { ApplySkin(this); });

    const QString cursorPath = BesideProgram(QString::fromUtf8(Folders::HandPointerFile));
    if (trap.test(102, [&] { return QFileInfo(cursorPath).lastModified().isValid(); }))
        trap.run(104, [&] { MouseIcon = LoadCursorFile(cursorPath); });

    trap.run(106, [&] { OpenHomePageAtRandom(HomePageDraw); });

    // The sample files are recorded while no record is stored; the second look finds it filled
    // unless the first stored an empty record.
    for (const int label : {108, 128}) {
        if (trap.test(label, [] { return ReadSetting(QStringLiteral("Snapshot"), QString()).isEmpty(); }))
            trap.run(label, [] { RecordSampleFiles(); });
    }

    trap.run(130, [&] { setWindowTitle(QString::fromLatin1(ProductName)); });
    trap.run(130, [&] {
        setWindowIcon(QIcon(QStringLiteral(":/icons/valdremo.png")));
        SetApplicationTitle();
    });

    trap.run(132, [&] { FileList->setHeaderText(QStringLiteral("PCX File(s)")); });
    trap.run(134, [&] { ListView1->setColumnWidth(0, TwipsToPixels(listColumnWidthTwips)); });

    // Setting the text runs Text1_Change, which stores it: after the first start the setting exists.
    trap.run(136, [&] { Text1->setText(ReadSetting(QStringLiteral("Text1"), GetDesktopFolder())); });

    restoringOptions_ = true;
    trap.run(138, [&] { setOptionSelected(Option1, SettingToBool(ReadSetting(QStringLiteral("Option1"), "1"))); });
    trap.run(140, [&] { setOptionSelected(Option2, SettingToBool(ReadSetting(QStringLiteral("Option2"), "0"))); });
    restoringOptions_ = false;

    if (trap.test(142, [&] { return Option1->isChecked(); }))
        trap.run(144, [&] { Frame4->setEnabled(true); });
    else
        trap.run(146, [&] { Frame4->setEnabled(false); });
}

// ---- Pointer handlers: a busy pointer is never replaced ----

void Form1::showPointerUnlessBusy(MousePointer pointer)
{
    if (!isBusy())
        setMousePointer(pointer);
}

void Form1::Form_MouseMove()
{
    showPointerUnlessBusy(MousePointer::Default);
}
void Form1::Frame1_MouseMove()
{
    showPointerUnlessBusy(MousePointer::Default);
}
void Form1::Frame4_MouseMove()
{
    showPointerUnlessBusy(MousePointer::Default);
}
void Form1::PushButton_MouseMove()
{
    showPointerUnlessBusy(MousePointer::Custom);
}

// ---- Output location ----

// Both option handlers store both choices and set the folder frame from Option1.
void Form1::storeOutputOptions()
{
    // The folder frame follows the selection even when the store cannot be written.
    const auto keepFrameInStep = qScopeGuard([this] { Frame4->setEnabled(Option1->isChecked()); });
    WriteSetting(QStringLiteral("Option1"), SettingTextOf(Option1->isChecked()));
    WriteSetting(QStringLiteral("Option2"), SettingTextOf(Option2->isChecked()));
}

void Form1::Option1_Click()
{
    storeOutputOptions();
}
void Form1::Option2_Click()
{
    storeOutputOptions();
}

void Form1::Text1_Change()
{
    WriteSetting(QStringLiteral("Text1"), Text1->text());
}

void Form1::PushButton9_Click()
{
    ErrorTrap trap(pushButton9Tag, ReportApplicationError);
    QString chosen;

    trap.run(100, [&] { LastFolderDot = ReadSetting(QStringLiteral("LastFolderDot"), QString()); });
    trap.run(100, [&] { chosen = BrowseForFolder(this, QStringLiteral("Please select folder:"), LastFolderDot); });
    if (trap.test(102, [&] { return chosen.isEmpty(); }))
        return;

    trap.run(104, [&] { LastFolderDot = chosen; });
    trap.run(104, [&] { WriteSetting(QStringLiteral("LastFolderDot"), LastFolderDot); });
    // A root such as "/" already ends with its separator and is taken as it is.
    if (trap.test(104, [&] { return !EndsWithSeparator(chosen.toStdString()); }))
        trap.run(106, [&] { Text1->setText(chosen + QDir::separator()); });
    else
        trap.run(108, [&] { Text1->setText(chosen); });
}

// ---- Shut-down ----

// Form_Unload: closing the window ends the program at once, whatever else is open or running.
void Form1::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A folder scan or drop in progress yields to nested event processing; it stops at its next
    // yield so control gets back to the main loop, which exit() then ends.
    EventLoopYield::stopAll();
    QCoreApplication::exit(0);
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    RunWithoutTrap([this] { Form_MouseMove(); });
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == Frame1)
            RunWithoutTrap([this] { Frame1_MouseMove(); });
        else if (watched == Frame4)
            RunWithoutTrap([this] { Frame4_MouseMove(); });
    }
    return QWidget::eventFilter(watched, event);
}
