/*
 * Implements the core's dialogs with Qt widgets. Each dialog is modal to the active window, and
 * text arrives and leaves as UTF-8 std::string. Message and prompt text pass through
 * displayLineBreaks before they are shown. The two builder functions let tests inspect a dialog
 * without showing it.
 */
#include "helpers/QtDialogs.h"

#include "helpers/Utf8Lists.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace {
QString qt(const std::string &text)
{
    return QString::fromStdString(text);
}

QWidget *owner()
{
    // May be null when no window of the application is active; the dialog then has no parent.
    return QApplication::activeWindow();
}
} // namespace

QString displayLineBreaks(const QString &text)
{
    QString shown = text;
    // CR LF is replaced first. A lone-CR pass run first would turn each CR LF into two line
    // breaks. For example, "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Dialogs::Answer QtDialogs::message(const std::string &text, const std::string &caption, Buttons buttons, Icon icon)
{
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, qt(caption),
                    displayLineBreaks(qt(text)),
                    buttons == Buttons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, owner());
    // Plain text, so markup-like characters in messages are shown as typed rather than read as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    const int result = box.exec();
    // An Ok box answers Ok however it was closed, including by Escape or the window's close
    // button.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // For Yes/No, anything but Yes, such as Escape, counts as No.
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::unique_ptr<QMessageBox> makeDetailedMessageBox(QWidget *owner, const QString &text, const QString &details,
                                                    const QString &caption)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, displayLineBreaks(text), QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    // With empty details no details button is added, and the box looks like a plain message.
    if (!details.isEmpty())
        box->setDetailedText(displayLineBreaks(details));
    return box;
}

void QtDialogs::messageWithDetails(const std::string &text, const std::string &details, const std::string &caption)
{
    makeDetailedMessageBox(owner(), qt(text), qt(details), qt(caption))->exec();
}

std::string QtDialogs::input(const std::string &prompt, const std::string &title, const std::string &defaultAnswer)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(owner(), qt(title), displayLineBreaks(qt(prompt)), QLineEdit::Normal,
                                                 qt(defaultAnswer), &accepted);
    // A cancelled prompt returns empty text, the same as an accepted empty answer.
    return accepted ? answer.toStdString() : std::string();
}

std::unique_ptr<QFileDialog> makeOpenFilesDialog(QWidget *owner, const QString &title, const QString &filter)
{
    auto dialog = std::make_unique<QFileDialog>(owner, title, QString(), filter);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog matches name filters without regard to letter case, so "*.pcx" also shows
    // the ".PCX" names of DOS-era files; a desktop's native dialog may not.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    return dialog;
}

std::vector<std::string> QtDialogs::openFiles(const std::string &title, const std::string &filter)
{
    const auto dialog = makeOpenFilesDialog(owner(), qt(title), qt(filter));
    // A cancelled dialog yields an empty list.
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return Utf8List(dialog->selectedFiles());
}

std::string QtDialogs::pickFolder(const std::string &title, const std::string &startFolder)
{
    // Cancelling returns empty text, which BrowseForFolder passes on as a cancel.
    return QFileDialog::getExistingDirectory(owner(), qt(title), qt(startFolder), QFileDialog::ShowDirsOnly)
        .toStdString();
}

void QtDialogs::openExternally(const std::string &target)
{
    // Text that IsWebAddress does not accept is treated as a local file path.
    QDesktopServices::openUrl(IsWebAddress(target) ? QUrl(qt(target)) : QUrl::fromLocalFile(qt(target)));
}
