/*
 * Keeps the bookkeeping for a batch of inputs. The constructor settles later inputs that share an
 * output place with an earlier one. take() hands out indices in order, and record, lost and
 * loseUnreported all go through settle(), which keeps only the first result for each input.
 * dueLines() releases failure lines in input order as the leading inputs get results, and
 * exitCode() folds the worst failure and any truncation warning into one number.
 */
#include "codec/BatchLedger.h"

#include "codec/CommandLine.h"

#include <map>
#include <utility>

std::string failureLine(const std::string &input, const std::string &message)
{
    return "pcx2png: " + input + ": " + message + "\n";
}

BatchLedger::BatchLedger(std::vector<std::string> inputs, const std::vector<std::optional<OutputPlace>> &places,
                         const std::vector<std::string> &outputNames)
    : inputs_(std::move(inputs)), entries_(inputs_.size())
{
    // Maps each output place to the first input that uses it; emplace leaves an existing entry
    // alone, so a later duplicate finds the earlier index in first->second.
    std::map<OutputPlace, std::size_t> firstOfPlace;
    for (std::size_t i = 0; i < inputs_.size() && i < places.size(); ++i) {
        if (!places[i])
            continue;
        const auto [first, isFirst] = firstOfPlace.emplace(*places[i], i);
        if (isFirst)
            continue;
        // Marked taken so take() skips it, and settled at once so its refusal line comes out in
        // its turn like any other result.
        entries_[i].taken = true;
        settle(i, ExitCode::SameFile,
               "refused: output " + outputNames[i] + " is also the output of the earlier input "
                   + inputs_[first->second]);
    }
}

std::optional<std::size_t> BatchLedger::take()
{
    // Skips inputs already settled as duplicates; next_ only grows, so each index is handed out at
    // most once.
    while (next_ < entries_.size() && entries_[next_].taken)
        ++next_;
    if (next_ >= entries_.size())
        return std::nullopt;
    entries_[next_].taken = true;
    return next_++;
}

void BatchLedger::record(std::size_t index, const ConversionResult &result)
{
    settle(index, result.code, result.message);
}

void BatchLedger::lost(std::size_t index, const std::string &cause)
{
    settle(index, ExitCode::OutputFailed,
           "conversion ended before it reported" + (cause.empty() ? "" : " (" + cause + ")"));
}

void BatchLedger::loseUnreported()
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].taken && !entries_[i].code)
            lost(i);
}

void BatchLedger::settle(std::size_t index, ExitCode code, const std::string &message)
{
    Entry &entry = entries_.at(index);
    if (entry.code)
        return; // the first word on an input stands
    entry.code = code;
    if (code == ExitCode::Converted)
        return;
    entry.line = failureLine(inputs_[index], message);
    // Truncated is kept apart from real failures, so an input that only warned never outranks one
    // that failed, whatever their order in the enum.
    if (code == ExitCode::Truncated)
        warned_ = true;
    else if (!worstFailure_ || code > *worstFailure_)
        worstFailure_ = code;
}

std::string BatchLedger::dueLines()
{
    std::string lines;
    while (reported_ < entries_.size() && entries_[reported_].code) {
        lines += entries_[reported_].line;
        entries_[reported_].line.clear();
        ++reported_;
    }
    return lines;
}

int BatchLedger::exitCode() const
{
    if (worstFailure_)
        return toInt(*worstFailure_);
    return toInt(warned_ ? ExitCode::Truncated : ExitCode::Converted);
}

BatchLedger ledgerForInputs(const std::vector<std::string> &inputs, const std::optional<std::string> &output)
{
    std::vector<std::optional<OutputPlace>> places(inputs.size());
    std::vector<std::string> outputNames(inputs.size());
    // Places are looked up only when each of several inputs gets its own default output; with -o
    // or a single input no two outputs can coincide.
    if (!output && inputs.size() > 1) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            outputNames[i] = defaultOutputPath(inputs[i]);
            places[i] = outputPlace(outputNames[i]);
        }
    }
    return BatchLedger(inputs, places, outputNames);
}
