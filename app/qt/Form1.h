#pragma once

#include "app/qt/HomePage.h"
#include "helpers/MousePointer.h"

#include <QCursor>
#include <QString>
#include <QWidget>

class QFrame;
class QMimeData;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QtConversionRun;
class FileListModel;
class FileListView;
class ProgressBar;
class PushButton;

// The main window. It owns every control and the window-level state; its handlers are thin and
// call into the plain classes of helpers/, filelist/ and conversion/.
//
// The handlers are split by subsystem across three source files:
//   app/Form1.cpp            construction, start-up, pointers, output location, shut-down
//   app/Form1FileList.cpp    the file list and every way of filling it
//   app/Form1Conversion.cpp  the conversion run
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // ---- Controls (object names are these names) ----
    FileListView *ListView1 = nullptr;
    FileListModel *FileList = nullptr; // the rows ListView1 shows
    ProgressBar *ProgressBar1 = nullptr;
    PushButton *PushButton1 = nullptr; // "Add PCX File(s)"
    PushButton *PushButton4 = nullptr; // "Add All PCX File(s) In Folder"
    PushButton *PushButton2 = nullptr; // "Start Converting"
    PushButton *PushButton6 = nullptr; // "Clear List"
    PushButton *PushButton7 = nullptr; // "Load Sample/Example Files"
    QGroupBox *Frame1 = nullptr;       // "Save Option"
    QFrame *Frame4 = nullptr;          // holds Text1 and PushButton9
    QLineEdit *Text1 = nullptr;        // output folder
    PushButton *PushButton9 = nullptr; // "..."
    QRadioButton *Option1 = nullptr;   // "Save results to this folder:"
    QRadioButton *Option2 = nullptr;   // "Save results in folder of original file"

    // ---- Window-level state ----
    bool IsConverting = false;
    int DragSourceRow = 0; // 1-based row a held-button drag carries; 0 = none
    bool ListButtonDown = false;
    QString LastFolderDot; // start folder of the "..." picker, reloaded at every click
    QString LastFolder;    // start folder of the folder-scan picker

    // ---- Pointer ----
    MousePointer mousePointer() const { return mousePointer_; }
    void setMousePointer(MousePointer pointer);
    // Busy while a folder is added or a run converts: the busy pointer shows, the other pointers
    // wait, and deleting, clearing and moving rows do nothing.
    bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    QCursor MouseIcon; // the custom pointer picture (the hand), when one was loaded

    // ---- Start-up (app/Form1.cpp) ----
    void Form_Load();
    DrawOneToHundred HomePageDraw = DrawFromSystemRandom; // tests replace the draw

    // ---- Pointer and output-location handlers (app/Form1.cpp) ----
    void Form_MouseMove();
    void Frame1_MouseMove();
    void Frame4_MouseMove();
    void PushButton_MouseMove(); // every push button's pointer-move handler
    void Option1_Click();
    void Option2_Click();
    void Text1_Change();
    void PushButton9_Click();

    // ---- File list handlers (app/Form1FileList.cpp) ----
    void PushButton1_Click();
    void PushButton4_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void ListView1_KeyDown(int key, Qt::KeyboardModifiers shift);
    void ListView1_DblClick();
    void ListView1_ItemClick(int row);
    void ListView1_MouseDown(Qt::MouseButton button);
    void ListView1_MouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void ListView1_MouseUp(Qt::MouseButton button);
    Qt::DropAction ListView1_OLEDragOver(const QMimeData *mime, Qt::DropAction proposed, Qt::DropActions possible);
    void ListView1_OLEDragDrop(const QMimeData *mime);

    // ---- Conversion handler (app/Form1Conversion.cpp) ----
    void PushButton2_Click();
    QtConversionRun *Conversion = nullptr; // the run behind "Start Converting" and its stop (emits finished())

protected:
    void closeEvent(QCloseEvent *event) override; // Form_Unload
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override; // the frames' pointer moves

private:
    void showPointerUnlessBusy(MousePointer pointer);
    void keepTabStopOnSelectedOption();
    void storeOutputOptions();

    // Each defined in the source file of its subsystem; called once by the constructor.
    void connectFileListHandlers();
    void connectConversionHandlers();

    void createControls();
    void placeControls();
    void connectWindowHandlers();

    MousePointer mousePointer_ = MousePointer::Default;
    bool busy_ = false;
    bool restoringOptions_ = false; // start-up restores the options without storing them again
};
