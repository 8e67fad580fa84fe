#pragma once

#include "Dialogs.h"
#include "core/FileList.h"

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class ConversionRun;
class MainWindowRunView;
class Win32ConverterProcess;
class WindowEventLoop;

// The list view's notifications (commctrl.h), named here without including it before windows.h.
struct tagLVDISPINFOW;
struct tagNMLVGETINFOTIPW;

// Form1 as a native window: the controls at their design places (twips at the window's DPI), the
// list of input files, the output options kept in the registry, and the conversion run.
class MainWindow : private FileListObserver
{
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    // Creates the window centred on the primary monitor and runs start-up; the items (files or
    // folders, UTF-8) are listed as if dropped.
    bool create(HINSTANCE instance, const std::vector<std::string> &startItems);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK progressProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layout();
    void makeFonts();
    void formLoad();

    void reportFailure(const std::string &tag, const std::string &description, int label);
    void addRows(const std::vector<std::string> &rows);
    std::vector<std::string> rows() const;
    std::string rowText(int index) const; // index from 0
    void addDropped(const std::vector<std::string> &items);
    // The list view is virtual (LVS_OWNERDATA): it asks for each row's text as it paints it.
    void showRowText(tagLVDISPINFOW &info);
    void showRowTip(tagNMLVGETINFOTIPW &tip) const;
    void recordSamples();

    // FileListObserver: the list view follows the rows.
    void rowsAppended() override;
    void rowRemoved() override;
    void rowsChanged(int first, int last) override;
    void cleared() override;

    void addFilesClicked();    // PushButton1
    void addFolderClicked();   // PushButton4
    void startConverting();    // PushButton2 (stops a run under way)
    void stopConverting();     // Esc
    void endConverting();      // the window closes during a run
    void clearList();          // PushButton6
    void loadSamples();        // PushButton7
    void chooseOutputFolder(); // PushButton9
    void optionClicked();
    void keepTabStopOnSelectedOption();
    void removeRow(int index);
    void dragRowOver(POINT inWindow); // the row drag: trade places with the row under the pointer

    void setBusy(bool busy);
    void setProgress(int value, const std::wstring &text);
    std::wstring text1() const;

    HWND window_ = nullptr;
    HWND list_ = nullptr, progress_ = nullptr, frame1_ = nullptr, frame4_ = nullptr, text1_ = nullptr;
    HWND option1_ = nullptr, option2_ = nullptr, tooltip_ = nullptr;
    HWND button1_ = nullptr, button2_ = nullptr, button4_ = nullptr, button6_ = nullptr, button7_ = nullptr,
         button9_ = nullptr;
    HFONT windowFont_ = nullptr, buttonFont_ = nullptr;
    HBRUSH background_ = nullptr;
    HCURSOR hand_ = nullptr;
    HCURSOR dragPointer_ = nullptr;
    int dpi_ = 96;
    bool skinned_ = false;
    bool busy_ = false;
    bool isConverting_ = false;
    bool loading_ = false;
    int dragRow_ = -1;         // the 0-based row a drag with the button held carries; -1 when none
    FileList rows_;            // what the list view shows
    Win32Dialogs dialogs_;     // the list handlers' questions, modal to the window
    std::wstring shownText_;   // the text of the row the list view asked for last
    HWND lastFocus_ = nullptr; // the control that had the focus when the window was last active
    int progressValue_ = 0;
    std::wstring progressText_ = L"Progress Bar";
    std::wstring programFolder_;
    std::vector<std::string> startItems_;

    // The run behind "Start Converting", made at its first click; the run goes before what it uses.
    friend class MainWindowRunView;
    std::unique_ptr<MainWindowRunView> runView_;
    std::unique_ptr<WindowEventLoop> runLoop_;
    std::unique_ptr<Win32ConverterProcess> converterProcess_;
    std::unique_ptr<ConversionRun> run_;
};
