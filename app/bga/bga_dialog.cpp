/*
 * Checks the balls of the engine's current tool against typed limits and lists the outcome in a
 * table. The limits live here as text in the shown unit and become inches when Measure or a save
 * reads them through TypedLimits. The constructor fills that text from the settings file; Measure
 * runs the tool, has CheckBalls turn its pairs into m_rows and refreshes the table, whose
 * callbacks read m_rows. Close and OnCancel both write the typed limits back.
 */
#include "app/bga/bga_dialog.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/ui/look.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "platform/files/installation.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

std::filesystem::path LimitFile() {
    return Installation::Current().SettingsFolder() / "bgaside.pst";
}

enum Column { kNumber = 0, kName = 1, kValue = 2, kResult = 3 };

}  // namespace

CBGADlg::CBGADlg()
    : ToolWindow{"BGA", DialogButtons::None}, m_engine{App().Engine()}, m_doc{App().Document()} {
    // With no settings file the limits are all 0, so with 3 result digits the fields open as
    // "0.000".
    const BgaLimits limits = ReadBgaLimits(LimitFile());
    m_spacing = Shown(limits.spacing);
    m_distance = Shown(limits.distance);
    m_distancePlus = Shown(limits.distancePlus);
    m_distanceMinus = Shown(limits.distanceMinus);
    m_height = Shown(limits.height);
    m_heightUpper = Shown(limits.heightUpper);
    m_heightLower = Shown(limits.heightLower);
    // Plus is the upper allowance and Minus the lower, for the height as for the distance.
    SetLayout(Column{
        Form{Field("Spacing", m_spacing)},
        Row{Form{Field("Distance", m_distance)},
            Form{Field("Plus", m_distancePlus).Named("DistancePlus")},
            Form{Field("Minus", m_distanceMinus).Named("DistanceMinus")}},
        Row{Form{Field("Height", m_height)}, Form{Field("Plus", m_heightUpper).Named("HeightPlus")},
            Form{Field("Minus", m_heightLower).Named("HeightMinus")}},
        Table(
            "Balls", {"No.", "Names", "Values", "Results"}, [this] { return m_rows.size(); },
            [this](int row, int column) { return Cell(row, column); })
            .Toned([this](int row, int column) {
                // The tone marks the result cell alone; the number, name and value of a failing
                // row stay plain.
                return column == kResult && m_rows[static_cast<std::size_t>(row)].fails
                           ? Tone::Fail
                           : Tone::Plain;
            })
            .Lines(12),
        Row{Stretch{}, Button("Measure", [this] { Measure(); }),
            Button("Close", [this] { Close(); })},
    });
}

// With unitFactor 25.4 and 3 result digits, 0.05 inches becomes "1.270".
std::string CBGADlg::Shown(double inches) const {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    return fmt::sprintf("%.*f", control.resultDigits, inches * control.unitFactor);
}

// The inverse of Shown: "1.270" divided by the factor 25.4 is 0.05 inches again. What is saved and
// checked is therefore the text as it stands, with the digits it shows.
BgaLimits CBGADlg::TypedLimits() const {
    const double factor = m_engine.GetControl().unitFactor;
    const auto inches = [factor](const std::string& text) { return ToDouble(text) / factor; };
    // The values go into BgaLimits by position, so this order must follow the order of its fields.
    // All seven are doubles, and the compiler would not notice a swap.
    return {inches(m_spacing),       inches(m_distance), inches(m_distancePlus),
            inches(m_distanceMinus), inches(m_height),   inches(m_heightUpper),
            inches(m_heightLower)};
}

std::string CBGADlg::Cell(int row, int column) const {
    const BallRow& ball = m_rows.at(static_cast<std::size_t>(row));
    switch (column) {
    case kNumber: return std::to_string(row + 1);
    case kName: return ball.name;
    case kValue: return Shown(ball.value);
    // The result column; a ball within its limits leaves the cell blank.
    default: return ball.fails ? "Fail" : "";
    }
}

void CBGADlg::Measure() {
    // A failed run still lists what the tool holds.
    if (!m_engine.ProcessTool())
        ShowMessage(Tr(EngineText::ToolFailed));
    m_doc.UpdateAllViews(Hint::ToolTested);
    // With no current tool the rows of the earlier measurement stay listed.
    const CTool* tool = m_engine.GetTool();
    if (!tool)
        return;
    m_rows = CheckBalls(tool->m_pPoint, TypedLimits());
    Refresh();
}

// The window is hidden, not destroyed, so its texts and rows are still there when it is shown
// again.
void CBGADlg::Close() {
    (void)WriteBgaLimits(LimitFile(), TypedLimits());
    Show(false);
}

// Cancelling does not discard the typed limits; they are written just as Close writes them.
bool CBGADlg::OnCancel() {
    (void)WriteBgaLimits(LimitFile(), TypedLimits());
    return true;
}

}  // namespace kep
