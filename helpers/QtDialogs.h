#pragma once

#include "helpers/Dialogs.h"

#include <memory>

class QFileDialog;
class QMessageBox;

// The real dialogs: Qt's message box, input dialog, file dialog and folder dialog, and QDesktopServices.
class QtDialogs final : public Dialogs
{
public:
    Answer message(QWidget *owner, const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    void messageWithDetails(QWidget *owner, const QString &text, const QString &details,
                            const QString &caption) override;
    QString input(QWidget *owner, const QString &prompt, const QString &title, const QString &defaultAnswer) override;
    QStringList openFiles(QWidget *owner, const QString &title, const QString &filter) override;
    QString pickFolder(QWidget *owner, const QString &title, const QString &startFolder) override;
    void openExternally(const QUrl &url) override;
};

// The dialog QtDialogs::openFiles shows, built but not yet shown (tests look at what it lists).
std::unique_ptr<QFileDialog> makeOpenFilesDialog(QWidget *owner, const QString &title, const QString &filter);

// The box QtDialogs::messageWithDetails shows, built but not yet shown (tests read its details).
std::unique_ptr<QMessageBox> makeDetailedMessageBox(QWidget *owner, const QString &text, const QString &details,
                                                    const QString &caption);

// Qt widgets break lines at LF only; CR LF and a lone CR become LF for display.
QString displayLineBreaks(const QString &text);
