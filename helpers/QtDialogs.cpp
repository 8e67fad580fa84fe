#include "helpers/QtDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

QString displayLineBreaks(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Dialogs::Answer QtDialogs::message(QWidget *owner, const QString &text, const QString &caption, Buttons buttons,
                                   Icon icon)
{
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                    displayLineBreaks(text),
                    buttons == Buttons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    const int result = box.exec();
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::unique_ptr<QMessageBox> makeDetailedMessageBox(QWidget *owner, const QString &text, const QString &details,
                                                    const QString &caption)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, displayLineBreaks(text), QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    if (!details.isEmpty())
        box->setDetailedText(displayLineBreaks(details));
    return box;
}

void QtDialogs::messageWithDetails(QWidget *owner, const QString &text, const QString &details, const QString &caption)
{
    makeDetailedMessageBox(owner, text, details, caption)->exec();
}

QString QtDialogs::input(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultAnswer)
{
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(owner, title, displayLineBreaks(prompt), QLineEdit::Normal, defaultAnswer, &accepted);
    return accepted ? answer : QString();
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

QStringList QtDialogs::openFiles(QWidget *owner, const QString &title, const QString &filter)
{
    const auto dialog = makeOpenFilesDialog(owner, title, filter);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

QString QtDialogs::pickFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(owner, title, startFolder, QFileDialog::ShowDirsOnly);
}

void QtDialogs::openExternally(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
