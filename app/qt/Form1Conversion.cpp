#include "app/qt/ErrorReport.h"
#include "app/qt/Form1.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"
#include "conversion/QtConversionRun.h"
#include "core/ConversionWindow.h"
#include "core/Failure.h"
#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>

namespace {

const QString StartCaption = QStringLiteral("Start Converting");
const QString StopCaption = QStringLiteral("Stop Converting");

class BarDisplay final : public ProgressDisplay
{
public:
    explicit BarDisplay(ProgressBar *bar) : bar_(bar) {}
    int value() const override { return bar_->value(); }
    void setValue(int value) override { bar_->setValue(value); }
    std::string text() const override { return bar_->text().toStdString(); }
    void setText(const std::string &text) override { bar_->setText(QString::fromStdString(text)); }

private:
    ProgressBar *bar_;
};

// Form1 as the conversion run sees it. The run is a child of the window and, when destroyed with
// it, only stops its converter without calling back here.
class Form1ConversionWindow final : public ConversionWindow
{
public:
    explicit Form1ConversionWindow(Form1 *window) : window_(window), bar_(window->ProgressBar1) {}

    bool isConverting() const override { return window_->IsConverting; }
    void setConverting(bool converting) override { window_->IsConverting = converting; }
    int rowCount() const override { return window_->FileList->count(); }
    std::string rowText(int row) const override
    {
        if (row < 1 || row > window_->FileList->count())
            throw Failure("Invalid row: " + std::to_string(row));
        return window_->FileList->text(row).toStdString();
    }
    // Option1 sends the PNGs into the folder in Text1, Option2 beside each input.
    OutputPlace outputPlace() const override
    {
        if (window_->Option1->isChecked())
            return OutputPlace::IntoFolder;
        return window_->Option2->isChecked() ? OutputPlace::BesideInput : OutputPlace::NotChosen;
    }
    std::string outputFolder() const override { return window_->Text1->text().toStdString(); }
    void setBusy(bool busy) override { window_->setBusy(busy); }
    ProgressDisplay &progressBar() override { return bar_; }
    // PushButton2 stops the run while it goes on; "Clear List" does nothing during a run (the list
    // is busy), so it looks disabled. Adding rows and the output options still work, and stay enabled.
    void setRunUnderWay(bool underWay) override
    {
        window_->PushButton2->setText(underWay ? StopCaption : StartCaption);
        window_->PushButton6->setEnabled(!underWay);
    }
    void showMessage(const std::string &text) override
    {
        dialogs().message(window_, QString::fromStdString(text), ApplicationTitle(), Dialogs::Buttons::Ok,
                          Dialogs::Icon::None);
    }
    void showClosingMessage(const std::string &text, const std::string &details) override
    {
        dialogs().messageWithDetails(window_, QString::fromStdString(text), QString::fromStdString(details),
                                     ApplicationTitle());
    }

private:
    Form1 *window_;
    BarDisplay bar_;
};

} // namespace

void Form1::connectConversionHandlers()
{
    Conversion =
        new QtConversionRun(std::make_unique<Form1ConversionWindow>(this), ReportApplicationError, nullptr, this);
    connect(PushButton2, &QAbstractButton::clicked, this, &Form1::PushButton2_Click);
    // Esc stops a run under way, wherever the focus is in the window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Conversion->isRunning())
            Conversion->stop();
    });
}

void Form1::PushButton2_Click()
{
    // During a run the button reads "Stop Converting" and stops it; otherwise the run starts and
    // goes on from the event loop, and this handler returns once it has started.
    if (Conversion->isRunning()) {
        Conversion->stop();
        return;
    }
    Conversion->start();
}
