// The file list's handlers: adding files, folders, drops and samples; removing and moving rows.
#include "Dialogs.h"
#include "MainWindow.h"
#include "RegistrySettings.h"
#include "core/DroppedItems.h"
#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FolderFiles.h"
#include "core/FolderScan.h"
#include "core/MiddleElision.h"
#include "core/PathHelpers.h"
#include "core/RowDrag.h"
#include "core/SampleFiles.h"
#include "core/TextScramble.h"

#include <algorithm>
#include <cwchar>

#include <commctrl.h>

void MainWindow::addRows(const std::vector<std::string> &rows)
{
    rows_.append(rows);
}

std::string MainWindow::rowText(int index) const
{
    return index >= 0 && index < rows_.count() ? rows_.text(index + 1) : std::string();
}

std::vector<std::string> MainWindow::rows() const
{
    return rows_.rows();
}

// ---- The virtual list view over rows_ ----

void MainWindow::rowsAppended()
{
    // Adding keeps the scroll position and repaints only what is new.
    ListView_SetItemCountEx(list_, rows_.count(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void MainWindow::rowRemoved()
{
    // The control keeps its selection by position; after a removal no row is selected.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(list_, rows_.count(), 0);
}

void MainWindow::rowsChanged(int first, int last)
{
    ListView_RedrawItems(list_, first - 1, last - 1);
}

void MainWindow::cleared()
{
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(list_, 0, 0);
}

void MainWindow::showRowText(NMLVDISPINFOW &info)
{
    if (!(info.item.mask & LVIF_TEXT) || info.item.iItem < 0 || info.item.iItem >= rows_.count())
        return;
    // A path longer than the column is cut in the middle so that its file name stays visible;
    // the room is the column less the margins the control leaves on either side of the text.
    const int room = ListView_GetColumnWidth(list_, 0) - MulDiv(12, dpi_, 96);
    HDC dc = GetDC(list_);
    const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    const std::string shown = ElideMiddle(rows_.text(info.item.iItem + 1), room, [dc](std::string_view text) {
        const std::wstring wide = Wide(std::string(text));
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
        return int(size.cx);
    });
    SelectObject(dc, oldFont);
    ReleaseDC(list_, dc);
    // The control reads the text from this buffer, which lives until it asks again.
    shownText_ = Wide(shown);
    info.item.pszText = shownText_.data();
}

void MainWindow::showRowTip(NMLVGETINFOTIPW &tip) const
{
    // The whole path, as far as the tip's buffer holds it.
    if (tip.iItem < 0 || tip.iItem >= rows_.count() || !tip.pszText || tip.cchTextMax <= 0)
        return;
    const std::wstring path = Wide(rows_.text(tip.iItem + 1));
    const std::size_t n = std::min(path.size(), std::size_t(tip.cchTextMax - 1));
    std::wmemcpy(tip.pszText, path.data(), n);
    tip.pszText[n] = L'\0';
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
    dialogs_.setOwner(window_);
    const std::vector<std::string> picked =
        dialogs_.openFiles("Add File(s) - Hold Ctrl to select multiple files", "PCX Files (*.pcx)");
    if (picked.size() == 1) {
        addRows(picked);
        return;
    }
    // Several files: each row is folder, separator and name, cleaned of the doubled separator a
    // root folder would give.
    std::vector<std::string> rows;
    for (const std::string &file : picked)
        rows.push_back(CleanBackslashes(file));
    addRows(rows);
}

void MainWindow::addFolderClicked()
{
    ErrorTrap trap("Ostrivo2021/08/31.Form1.PushButton4_Click",
                   [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    dialogs_.setOwner(window_);
    std::string extension;
    trap.run(100, [&] {
        extension = dialogs_.input(
            "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)",
            Utf8(ApplicationTitle), Utf8(ReadSetting(L"Extension", L"pcx")));
        if (!extension.empty())
            WriteSetting(L"Extension", Wide(extension));
    });
    if (extension.empty())
        return;
    std::string chosen;
    trap.run(104,
             [&] { chosen = dialogs_.pickFolder("Please select folder:", Utf8(ReadSetting(L"LastFolder", L""))); });
    if (chosen.empty())
        return;
    trap.run(108, [&] { WriteSetting(L"LastFolder", Wide(chosen)); });
    setBusy(true);
    EventLoopYield yield;
    std::vector<std::string> folders{WithOneTrailingSeparator(chosen)};
    trap.run(116, [&] {
        GetSubDirectories2016(folders, true, yield,
                              [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    });
    AddFilesOfFolders(
        folders, "*." + extension, yield, [this](const std::vector<std::string> &batch) { addRows(batch); }, &trap);
    setBusy(false);
}

void MainWindow::clearList()
{
    if (!busy_)
        rows_.clear();
}

void MainWindow::removeRow(int index)
{
    if (!busy_ && index >= 0)
        rows_.remove(index + 1);
}

void MainWindow::dragRowOver(POINT inWindow)
{
    // The dragged text trades places with the row under the pointer, one row at a time; two rows
    // with the same path never trade (ExchangeRowTexts).
    POINT p = inWindow;
    MapWindowPoints(window_, list_, &p, 1);
    LVHITTESTINFO hit{};
    hit.pt = p;
    const int target = ListView_HitTest(list_, &hit) + 1;
    int source = dragRow_ + 1;
    if (target < 1 || !ExchangeRowTexts(rows_, source, target))
        return;
    dragRow_ = source - 1;
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list_, dragRow_, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The pointer's place on the screen, not in the list, decides the scrolling.
    POINT screen{};
    GetCursorPos(&screen);
    if (const int reveal = RowToRevealWhileDragging(int(screen.y), {304, 365}, target, rows_.count()))
        ListView_EnsureVisible(list_, reveal - 1, FALSE);
}

void MainWindow::recordSamples()
{
    WriteSetting(L"Snapshot", Wide(ScrambleText(SampleRecord(Utf8(programFolder_)), SampleScrambleKey)));
}

// "Load Sample/Example Files": the recorded samples (recorded again from the ones beside this
// program when the record is empty or names files that are gone), then the question, only when
// something was added.
void MainWindow::loadSamples()
{
    ErrorTrap trap("Ostrivo2021/08/31.Form1.PushButton7_Click",
                   [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    trap.run(100, [&] {
        // An absent setting reads as "False", which unscrambles into no existing path.
        const std::string record =
            UnscrambleText(Utf8(ReadSetting(L"Snapshot", SettingTextOf(false))), SampleScrambleKey);
        const SampleLoad load = AddSampleFiles(rows_, record, Utf8(programFolder_));
        if (load.rerecorded)
            WriteSetting(L"Snapshot", Wide(ScrambleText(load.record, SampleScrambleKey)));
        if (load.added == 0)
            return;
        dialogs_.setOwner(window_);
        if (dialogs_.message(OpenSamplesQuestion, Utf8(ApplicationTitle), Dialogs::Buttons::YesNo, Dialogs::Icon::None)
            == Dialogs::Answer::Yes)
            dialogs_.openExternally(SamplesFolder(Utf8(programFolder_)));
    });
}
