// "Start Converting": one converter process per row, the converter private to this run.
#include "CommandLineQuoting.h"
#include "ConverterPayload.h"
#include "ConverterProcess.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "core/ConverterCommand.h"
#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FileProbes.h"
#include "core/PathHelpers.h"
#include "core/RunSummary.h"
#include "core/WaitAnimation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <commctrl.h>

namespace {
const char *const ConversionTag = "Ostrivo2021/08/31.Form1.PushButton2_Click";
}

void MainWindow::startConverting()
{
    if (isConverting_)
        return;
    isConverting_ = true;
    ErrorTrap trap(ConversionTag,
                   [this](const std::string &t, const std::string &d, int l) { reportFailure(t, d, l); });
    const int count = ListView_GetItemCount(list_);
    const bool intoFolder = SendMessageW(option1_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool besideInput = SendMessageW(option2_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (count == 0) {
        ShowMessage(window_, L"No files added.");
    } else if (!besideInput && !IsFolder(Utf8(text1()))) {
        ShowMessage(window_, L"Folder does not exist. Please select another folder.");
    } else {
        GiveEventLoopATurn();
        setBusy(true);
        RunSummary summary;
        ConverterPayload payload;
        if (!payload.install()) {
            // Nothing is launched: every file is named with the reason.
            ProcessOutcome refused;
            refused.ending = ProcessOutcome::Ending::NotStarted;
            refused.systemMessage = Utf8(payload.error());
            for (int i = 0; i < count; ++i)
                summary.record(rowText(i), {}, refused);
        } else {
            std::string output;
            for (int i = 0; i < count && !closeRequested_; ++i) {
                const std::string input = rowText(i);
                const int rowsNow = std::max(1, ListView_GetItemCount(list_));
                const int value = int(std::lround(double(i + 1) / rowsNow * 100.0));
                const std::string saved = "Processing: " + GetFileName(input);
                setProgress(value, Wide(saved));
                GiveEventLoopATurn();
                if (intoFolder)
                    output = OutputPathInFolder(input, Utf8(text1()));
                else if (besideInput)
                    output = OutputPathBesideInput(input);
                // A failure around one file is reported and costs that file only.
                trap.run(140, [&] {
                    std::vector<std::wstring> arguments;
                    for (const std::string &argument : ConverterArguments(output, input))
                        arguments.push_back(Wide(argument));
                    const ProcessOutcome outcome = LaunchConverter(
                        payload.path(), BuildCommandLine(payload.path(), arguments),
                        [&](int ticks) {
                            const std::optional<std::string> text = WaitAnimation::textAt(ticks, saved);
                            const std::optional<int> moved = WaitAnimation::valueAt(ticks, value, rowsNow);
                            if (text || moved)
                                setProgress(moved.value_or(progressValue_), text ? Wide(*text) : progressText_);
                        },
                        [this] { return closeRequested_; });
                    summary.record(input, output, outcome);
                });
            }
        }
        payload.remove();
        setBusy(false);
        setProgress(0, L"Progress Bar");
        if (!closeRequested_)
            ShowMessage(window_, Wide(summary.message()));
    }
    isConverting_ = false;
    if (closeRequested_)
        DestroyWindow(window_);
}
