#pragma once

#include "core/Dialogs.h"

#include <QString>

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// The real dialogs on Linux: Qt's message box, input dialog, file dialog and folder dialog, and
// QDesktopServices; each modal to the active window.
class QtDialogs final : public Dialogs
{
public:
    Answer message(const std::string &text, const std::string &caption, Buttons buttons, Icon icon) override;
    void messageWithDetails(const std::string &text, const std::string &details, const std::string &caption) override;
    std::string input(const std::string &prompt, const std::string &title, const std::string &defaultAnswer) override;
    std::vector<std::string> openFiles(const std::string &title, const std::string &filter) override;
    std::string pickFolder(const std::string &title, const std::string &startFolder) override;
    void openExternally(const std::string &target) override;
};

// The dialog QtDialogs::openFiles shows, built but not yet shown (tests look at what it lists).
std::unique_ptr<QFileDialog> makeOpenFilesDialog(QWidget *owner, const QString &title, const QString &filter);

// The box QtDialogs::messageWithDetails shows, built but not yet shown (tests read its details).
std::unique_ptr<QMessageBox> makeDetailedMessageBox(QWidget *owner, const QString &text, const QString &details,
                                                    const QString &caption);

// Qt widgets break lines at LF only; CR LF and a lone CR become LF for display.
QString displayLineBreaks(const QString &text);
