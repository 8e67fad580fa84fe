// The file list's handlers: adding files, folders, drops and samples; removing and moving rows.
#include "Dialogs.h"
#include "MainWindow.h"
#include "RegistrySettings.h"
#include "core/DroppedItems.h"
#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FileProbes.h"
#include "core/FolderFiles.h"
#include "core/FolderScan.h"
#include "core/PathHelpers.h"

#include <cwchar>

#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>

void MainWindow::addRows(const std::vector<std::string> &rows)
{
    int index = ListView_GetItemCount(list_);
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    for (const std::string &row : rows) {
        std::wstring text = Wide(row);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index++;
        item.pszText = text.data();
        ListView_InsertItem(list_, &item);
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::string MainWindow::rowText(int index) const
{
    std::wstring text(32768, L'\0');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = int(text.size());
    const LRESULT n = SendMessageW(list_, LVM_GETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    text.resize(std::size_t(n));
    return Utf8(text);
}

std::vector<std::string> MainWindow::rows() const
{
    std::vector<std::string> all;
    const int n = ListView_GetItemCount(list_);
    for (int i = 0; i < n; ++i)
        all.push_back(rowText(i));
    return all;
}

void MainWindow::addDropped(const std::vector<std::string> &items)
{
    EventLoopYield yield;
    const bool wasBusy = busy_;
    setBusy(true);
    AddDroppedItems(
        items, yield, [this](const std::vector<std::string> &batch) { addRows(batch); },
        [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    setBusy(wasBusy);
}

void MainWindow::addFilesClicked()
{
    // A buffer far beyond one path; when the picked names still overflow it, the dialog says so.
    std::vector<wchar_t> names(65536, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = L"PCX Files (*.pcx)\0*.pcx\0";
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = DWORD(names.size());
    dialog.lpstrTitle = L"Add File(s) - Hold Ctrl to select multiple files";
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            ShowMessage(window_,
                        L"You've selected too many files to add.\r\rPlease try adding via the \"Add All\" "
                        L"button.");
        return;
    }
    // One name: the full path. Several: the folder, then each name, each ended by a zero.
    std::vector<std::string> picked;
    const std::wstring first(names.data());
    const wchar_t *next = names.data() + first.size() + 1;
    if (*next == L'\0') {
        picked.push_back(Utf8(first));
    } else {
        for (; *next; next += wcslen(next) + 1)
            picked.push_back(CleanBackslashes(Utf8(first + L"\\" + next)));
    }
    addRows(picked);
}

void MainWindow::addFolderClicked()
{
    ErrorTrap trap("Ostrivo2021/08/31.Form1.PushButton4_Click",
                   [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    std::wstring extension = L"pcx";
    bool answered = false;
    trap.run(100, [&] {
        extension = ReadSetting(L"Extension", L"pcx");
        answered = InputBox(window_,
                            L"Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all "
                            L"doc files, etc.)",
                            ApplicationTitle, extension);
        if (answered && !extension.empty())
            WriteSetting(L"Extension", extension);
    });
    if (!answered || extension.empty())
        return;
    std::wstring last;
    std::wstring chosen;
    trap.run(104, [&] {
        last = ReadSetting(L"LastFolder", L"");
        chosen = BrowseForFolder(window_, L"Please select folder:", last);
    });
    if (chosen.empty())
        return;
    trap.run(108, [&] { WriteSetting(L"LastFolder", chosen); });
    setBusy(true);
    EventLoopYield yield;
    std::vector<std::string> folders{WithOneTrailingSeparator(Utf8(chosen))};
    trap.run(116, [&] {
        GetSubDirectories2016(folders, true, yield,
                              [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    });
    AddFilesOfFolders(
        folders, "*." + Utf8(extension), yield, [this](const std::vector<std::string> &batch) { addRows(batch); },
        &trap);
    setBusy(false);
}

void MainWindow::clearList()
{
    if (!busy_)
        ListView_DeleteAllItems(list_);
}

void MainWindow::removeRow(int index)
{
    if (!busy_ && index >= 0)
        ListView_DeleteItem(list_, index);
}

void MainWindow::moveRow(int from, int to)
{
    const int n = ListView_GetItemCount(list_);
    if (from < 0 || from >= n || to == from)
        return;
    if (to < 0 || to >= n)
        to = n - 1;
    std::wstring text = Wide(rowText(from));
    ListView_DeleteItem(list_, from);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = to;
    item.pszText = text.data();
    ListView_InsertItem(list_, &item);
}

void MainWindow::loadSamples()
{
    const std::string samples = Utf8(programFolder_) + "\\Samples\\";
    if (!IsFolder(samples)) {
        ShowMessage(window_, L"The sample files are missing.");
        return;
    }
    EventLoopYield yield;
    AddFilesOfFolders(
        {samples}, "*.pcx", yield, [this](const std::vector<std::string> &batch) { addRows(batch); }, nullptr);
}
