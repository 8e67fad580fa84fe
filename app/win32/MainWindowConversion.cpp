// "Start Converting": the core's run over this window, the window's message loop and the Windows
// converter process; during a run the button stops it, as Esc does.
#include "Dialogs.h"
#include "MainWindow.h"
#include "core/ConversionRun.h"
#include "core/ConversionWindow.h"
#include "core/Failure.h"
#include "platform/win32/ConverterResource.h"
#include "platform/win32/Win32ConverterProcess.h"
#include "platform/win32/WindowEventLoop.h"

#include <commctrl.h>

// The window as the run sees it: the list's rows, the output options, the bar, the button.
class MainWindowRunView final : public ConversionWindow, private ProgressDisplay
{
public:
    explicit MainWindowRunView(MainWindow &window) : w_(window) {}

    bool isConverting() const override { return w_.isConverting_; }
    void setConverting(bool converting) override { w_.isConverting_ = converting; }
    int rowCount() const override { return w_.rows_.count(); }
    std::string rowText(int row) const override
    {
        if (row < 1 || row > rowCount())
            throw Failure("Invalid row: " + std::to_string(row));
        return w_.rowText(row - 1);
    }
    OutputPlace outputPlace() const override
    {
        if (SendMessageW(w_.option1_, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return OutputPlace::IntoFolder;
        return SendMessageW(w_.option2_, BM_GETCHECK, 0, 0) == BST_CHECKED ? OutputPlace::BesideInput
                                                                           : OutputPlace::NotChosen;
    }
    std::string outputFolder() const override { return Utf8(w_.text1()); }
    void setBusy(bool busy) override { w_.setBusy(busy); }
    ProgressDisplay &progressBar() override { return *this; }
    // PushButton2 stops the run while it goes on; "Clear List" does nothing during a run (the list
    // is busy), so it looks disabled. Adding rows and the output options still work.
    void setRunUnderWay(bool underWay) override
    {
        SetWindowTextW(w_.button2_, underWay ? L"Stop Converting" : L"Start Converting");
        EnableWindow(w_.button6_, !underWay);
    }
    void showMessage(const std::string &text) override { ShowMessage(w_.window_, Wide(text)); }
    void showClosingMessage(const std::string &text, const std::string &details) override
    {
        ShowClosingMessage(w_.window_, Wide(text), Wide(details));
    }

private:
    int value() const override { return w_.progressValue_; }
    void setValue(int value) override { w_.setProgress(value, w_.progressText_); }
    std::string text() const override { return Utf8(w_.progressText_); }
    void setText(const std::string &text) override { w_.setProgress(w_.progressValue_, Wide(text)); }

    MainWindow &w_;
};

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

void MainWindow::startConverting()
{
    if (!run_) {
        runView_ = std::make_unique<MainWindowRunView>(*this);
        runLoop_ = std::make_unique<WindowEventLoop>();
        converterProcess_ = std::make_unique<Win32ConverterProcess>(*runLoop_);
        run_ = std::make_unique<ConversionRun>(
            *runView_, [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); }, *runLoop_,
            *converterProcess_, ConverterSource{&ReadConverterResource, &InstallConverter});
    }
    // The run goes on from the message loop; this handler returns once it has started.
    if (run_->isRunning())
        run_->stop();
    else
        run_->start();
}

void MainWindow::stopConverting()
{
    if (run_ && run_->isRunning())
        run_->stop();
}

void MainWindow::endConverting()
{
    // The converter is ended (it leaves no partial PNG) and this run's converter file deleted.
    if (run_)
        run_->abort();
}
