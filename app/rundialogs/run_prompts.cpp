/*
 * Runs the modal dialogs that hold up a run: a pop-up of results that closes by itself, an
 * instruction under a package drawing, and the question of how a part is to be run. The two engine
 * calls fill a dialog's public fields and then open it, so the fields have to be set before
 * DoModal, because layout and painting read them while the dialog is up. AskHowToRunPart works the
 * other way round and reads the fields once the dialog has closed.
 */
#include "app/rundialogs/run_prompts.h"

#include <fmt/format.h>

#include "app/document/commands/text_program_dialogs.h"
#include "app/document/hooks/app_engine.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "support/drawing/package_drawing.h"

namespace kep {
namespace {

constexpr Size kResultArea{440, 380};
constexpr int kResultMargin = 10;
constexpr Size kPackageArea{320, 240};
constexpr int kRoundCan = 5;

}  // namespace

CResultPopupDlg::CResultPopupDlg(const CEngine& engine)
    : FormDialog{Id::Result, DialogButtons::Close}, m_engine{engine} {
    SetLayout(Painted("Results", kResultArea, [this](Canvas& canvas) { Paint(canvas); }));
    // The age is checked only on a tick, so the pop-up closes at the first tick at or after the
    // duration: 600 ms ends at about 750 ms, and a duration of zero ends at the first tick.
    // m_start is set in OnInit, so time spent before the dialog opens does not count.
    Every(kTick, [this] {
        if (Since(m_start) >= m_duration)
            Accept();
    });
}

void CResultPopupDlg::OnInit() {
    m_start = Now();
}

int CResultPopupDlg::Shown() const {
    int shown = 0;
    while (shown < std::min(m_count, 3) && m_results[shown])
        ++shown;
    return shown;
}

// Empty slots are passed over, so with no result at all the verdict is true. Paint does not reach
// that case, since it returns early when the first slot is empty.
bool CResultPopupDlg::Passed() const {
    for (int index = 0; index < std::min(m_count, 3); ++index) {
        if (m_results[index] && !m_results[index]->Passed())
            return false;
    }
    return true;
}

std::vector<std::string> CResultPopupDlg::ValueLines() const {
    std::vector<std::string> lines;
    for (int index = 0; index < std::min(m_count, 3); ++index) {
        // The stored value is multiplied by the result's unit factor before rounding: 1.23456 with
        // a factor of 1 and three display digits reads "title = 1.235".
        if (const CResult* result = m_results[index])
            lines.push_back(fmt::format("{} = {:.{}f}", result->m_strTitle,
                                        result->m_dActual * m_engine.GetUnit(*result),
                                        m_engine.GetControl().displayDigits));
    }
    return lines;
}

void CResultPopupDlg::Paint(Canvas& canvas) const {
    // The heading takes its name from the first result, so without that one nothing is drawn.
    if (!m_results[0])
        return;
    const Size area = canvas.DeviceSize();
    canvas.SetPen(Pen{});
    canvas.SetBrush(std::nullopt);
    canvas.Rectangle(
        {kResultMargin, kResultMargin, area.width - kResultMargin, area.height - kResultMargin});
    canvas.SetFont({.family = "Arial", .height = 32});
    canvas.SetTextColor(Color{0, 0, 255});
    const FontMetrics metrics = canvas.Metrics();
    const int left = 2 * metrics.averageWidth;
    // Each further line lies two text heights lower. At a height of 32 the name starts at 16,
    // three values at 80, 144 and 208, and the verdict at 272.
    int y = metrics.height / 2;
    canvas.Text({left, y}, m_results[0]->m_strName);
    for (const std::string& line : ValueLines()) {
        y += 2 * metrics.height;
        canvas.Text({left, y}, line);
    }
    y += 2 * metrics.height;
    const bool passed = Passed();
    canvas.SetTextColor(passed ? Color{0, 255, 0} : Color{255, 0, 0});
    canvas.Text({left, y}, Tr(passed ? TextId::Pass : TextId::Fail));
}

CInstructionDlg::CInstructionDlg() : FormDialog{"Instruction", DialogButtons::Ok} {
    SetLayout(Column{
        Painted("Package", kPackageArea, [this](Canvas& canvas) { Paint(canvas); }),
        Label([this] { return m_text; }).Wrapped().Named("Instruction text"),
    });
}

void CInstructionDlg::Paint(Canvas& canvas) const {
    const Size area = canvas.DeviceSize();
    // On a canvas of 320 by 240 the round can is drawn from 15,15 to 305,225, the other kinds from
    // 35,35 to 285,205.
    const int margin = m_kind == kRoundCan ? 15 : 35;
    DrawPackage(canvas, m_kind, m_option,
                {margin, margin, area.width - margin, area.height - margin});
}

CMeasurePartDlg::CMeasurePartDlg() : FormDialog{"Measure Part"} {
    SetLayout(Column{
        Radio("Single Part", m_partChoice, 0),
        Radio("Multiple Part", m_partChoice, 1),
        Check("Show Instruction", m_showInstruction),
    });
    // Leaving this way also goes through Accept, so DoModal reports success and only m_goBack
    // tells it from OK.
    AddButton(Button("Go Back", [this] {
        m_goBack = true;
        Accept();
    }));
}

void CAppEngine::ShowPassFailMag(std::span<const CResult* const> results,
                                 std::chrono::milliseconds shownFor) {
    if (results.empty())
        return;
    // The lambda holds references to the arguments, so it has to run before this call returns.
    // Results after the third are dropped: they are neither shown nor counted in the verdict.
    OnDocument([&](CKEDoc&) {
        CResultPopupDlg popup{*this};
        popup.m_count = static_cast<int>(std::min<std::size_t>(results.size(), 3));
        std::copy_n(results.begin(), popup.m_count, popup.m_results.begin());
        popup.m_duration = shownFor;
        popup.DoModal();
    });
}

// The instruction shows only the first text.
void CAppEngine::ShowPromptMag(int packageType, int parameter, const std::string& text,
                               const std::string&) {
    OnDocument([&](CKEDoc&) {
        CInstructionDlg instruction;
        instruction.m_kind = packageType;
        instruction.m_option = parameter;
        instruction.m_text = text;
        instruction.DoModal();
    });
}

std::optional<RunPartChoice> AskHowToRunPart() {
    CMeasurePartDlg dialog;
    if (!dialog.DoModal())
        return std::nullopt;
    return RunPartChoice{.anotherProgram = dialog.m_goBack,
                         .multipleParts = dialog.m_partChoice == 1,
                         .showInstruction = dialog.m_showInstruction};
}

}  // namespace kep
