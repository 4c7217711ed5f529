#include "app/stepdialogs/barcode_setup.h"

#include <optional>
#include <string>

#include "app/ui/dialogs/input_dialogs.h"
#include "engine/engine.h"
#include "engine/steps/imaging/reading_features.h"

namespace kep {
namespace {

/// What was typed; nothing after Cancel.
std::optional<std::string> Ask(const std::string& caption, std::string text = {}) {
    CInputDlg input{caption};
    input.m_text = std::move(text);
    if (!input.DoModal())
        return std::nullopt;
    return input.m_text;
}

}  // namespace

bool SetupBarcodeStep(CEngine& engine, CFeature&, CItem& item) {
    ReadingStep step{item};
    const bool running = engine.GetMode() == WorkMode::Run;
    if (!running) {
        const auto title = Ask("Barcode Title", step.Title());
        if (!title)
            return false;
        step.SetTitle(*title);
    }
    // A run asks for the code afresh; a set-up shows the one stored, so that OK keeps it.
    const auto code = Ask(step.Title(), running ? std::string{} : step.Read());
    if (!code)
        return false;
    step.SetRead(*code);
    return true;
}

}  // namespace kep
