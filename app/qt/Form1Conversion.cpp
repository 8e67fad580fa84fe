#include "app/qt/ErrorReport.h"
#include "app/qt/Form1.h"
#include "app/qt/ProgressBar.h"
#include "app/qt/PushButton.h"
#include "conversion/ConversionRun.h"
#include "conversion/ConversionWindow.h"
#include "conversion/ProgressDisplay.h"
#include "core/Failure.h"
#include "filelist/FileListModel.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

class BarDisplay final : public ProgressDisplay
{
public:
    explicit BarDisplay(ProgressBar *bar) : bar_(bar) {}
    int value() const override { return bar_->value(); }
    void setValue(int value) override { bar_->setValue(value); }
    QString text() const override { return bar_->text(); }
    void setText(const QString &text) override { bar_->setText(text); }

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
    QString rowText(int row) const override
    {
        if (row < 1 || row > window_->FileList->count())
            throw Failure(QStringLiteral("Invalid row: %1").arg(row).toStdString());
        return window_->FileList->text(row);
    }
    // Option1 sends the PNGs into the folder in Text1, Option2 beside each input.
    OutputPlace outputPlace() const override
    {
        if (window_->Option1->isChecked())
            return OutputPlace::IntoFolder;
        return window_->Option2->isChecked() ? OutputPlace::BesideInput : OutputPlace::NotChosen;
    }
    QString outputFolder() const override { return window_->Text1->text(); }
    void setBusy(bool busy) override { window_->setBusy(busy); }
    ProgressDisplay &progressBar() override { return bar_; }
    void showMessage(const QString &text) override
    {
        dialogs().message(window_, text, ApplicationTitle(), Dialogs::Buttons::Ok, Dialogs::Icon::None);
    }

private:
    Form1 *window_;
    BarDisplay bar_;
};

} // namespace

void Form1::connectConversionHandlers()
{
    Conversion =
        new ConversionRun(std::make_unique<Form1ConversionWindow>(this), ReportApplicationError, nullptr, this);
    connect(PushButton2, &QAbstractButton::clicked, this, &Form1::PushButton2_Click);
}

void Form1::PushButton2_Click()
{
    // The run goes on from the event loop; this handler returns once it has started.
    Conversion->start();
}
