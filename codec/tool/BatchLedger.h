#pragma once

#include "codec/OutputPlace.h"
#include "codec/PcxToPng.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The bookkeeping of a batch, whoever converts its inputs (this process or workers): which input
// goes next, which got which result, the failure lines in the order of the inputs, and the exit
// code. It does no conversion and no input or output itself.
//
// Inputs whose outputs are the same place are refused up front, all but the first: otherwise the
// PNG left there would depend on which conversion finished last.
class BatchLedger
{
public:
    // places[i]: where input i's output goes (nullopt when unknown; such an input is never refused
    // as a duplicate). outputNames[i]: that output as the user would name it, for messages.
    BatchLedger(std::vector<std::string> inputs, const std::vector<std::optional<OutputPlace>> &places,
                const std::vector<std::string> &outputNames);

    std::size_t size() const { return inputs_.size(); }
    const std::string &input(std::size_t index) const { return inputs_[index]; }

    // The next input to convert, in the order given, or nullopt when every input was handed out.
    std::optional<std::size_t> take();
    bool allTaken() const { return next_ >= inputs_.size(); }

    // The result of a handed out input.
    void record(std::size_t index, const ConversionResult &result);
    // A handed out input whose conversion ended without telling its result; `cause` says how, when
    // known ("signal 9").
    void lost(std::size_t index, const std::string &cause = {});
    // Every input handed out but not recorded is lost: for the end of a batch.
    void loseUnreported();

    // The failure lines not yet returned whose turn has come: a line is due once every input
    // before it has a result.
    std::string dueLines();
    bool finished() const { return reported_ == inputs_.size(); }

    // The worst failure (the highest code from 1 to 5); Truncated only when nothing failed.
    int exitCode() const;

private:
    struct Entry {
        bool taken = false;
        std::optional<ExitCode> code;
        std::string line;
    };
    void settle(std::size_t index, ExitCode code, const std::string &message);

    std::vector<std::string> inputs_;
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
    std::size_t reported_ = 0; // inputs whose lines were returned
    std::optional<ExitCode> worstFailure_;
    bool warned_ = false;
};

// The ledger of a batch of `inputs`, each written to `output` when given (one input only) or
// beside itself, with the places of those outputs found, so that inputs sharing one are refused.
BatchLedger ledgerForInputs(const std::vector<std::string> &inputs, const std::optional<std::string> &output);

// The line pcx2png prints for a failed input.
std::string failureLine(const std::string &input, const std::string &message);
