/*
 * Builds the main window's controls as children of the window, binds the list view to its
 * file-list model, and then runs the file-list and conversion wiring in that order. The pointer
 * setter only records the chosen pointer, closing accepts the event, mouse moves pass on to
 * QWidget, and the named event handlers have empty bodies.
 */
#include "app/Form1.h"

#include "app/ProgressBar.h"
#include "app/PushButton.h"
#include "filelist/FileListModel.h"
#include "filelist/FileListView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

// Skeleton: the full window lands with the main-window work.
Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    FileList = new FileListModel(this);
    ListView1 = new FileListView(this);
    // The model is created first so that the view has rows to show as soon as it is bound.
    ListView1->setModel(FileList);
    ProgressBar1 = new ProgressBar(this);
    PushButton1 = new PushButton(QStringLiteral("Add PCX File(s)"), this);
    PushButton4 = new PushButton(QStringLiteral("Add All PCX File(s) In Folder"), this);
    PushButton2 = new PushButton(QStringLiteral("Start Converting"), this);
    PushButton6 = new PushButton(QStringLiteral("Clear List"), this);
    PushButton7 = new PushButton(QStringLiteral("Load Sample/Example Files"), this);
    Frame1 = new QGroupBox(QStringLiteral("Save Option"), this);
    // Frame4 is a child of Frame1, and Text1 and PushButton9 are children of Frame4, so enabling
    // or hiding a frame also reaches the controls it holds.
    Frame4 = new QFrame(Frame1);
    Text1 = new QLineEdit(Frame4);
    PushButton9 = new PushButton(QStringLiteral("..."), Frame4);
    Option1 = new QRadioButton(QStringLiteral("Save results to this folder:"), Frame1);
    Option2 = new QRadioButton(QStringLiteral("Save results in folder of original file"), Frame1);
    // Both connect steps run last, after every control they could refer to exists.
    connectFileListHandlers();
    connectConversionHandlers();
}

Form1::~Form1() = default;

void Form1::setMousePointer(MousePointer pointer)
{
    // Only stores the value; no cursor is set here.
    mousePointer_ = pointer;
}

void Form1::Form_Load() {}
void Form1::Form_MouseMove() {}
void Form1::Frame1_MouseMove() {}
void Form1::Frame4_MouseMove() {}
void Form1::PushButton_MouseMove() {}
void Form1::Option1_Click() {}
void Form1::Option2_Click() {}
void Form1::Text1_Change() {}
void Form1::PushButton9_Click() {}

void Form1::closeEvent(QCloseEvent *event)
{
    // Accepting the event lets the window close.
    event->accept();
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}
