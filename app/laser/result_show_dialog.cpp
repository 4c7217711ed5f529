/*
 * Evaluates the measures of one laser line or of the whole scan area into a flat list of entries,
 * which is then painted, printed or saved. Evaluate rebuilds that list when the dialog opens and
 * whenever Apply is pressed, with the cut-off as it is typed at that moment. Values stay in inches
 * in the list and are converted to the display unit only when turned into text. Painting an area
 * relies on the order in which Evaluate adds the entries.
 */
#include "app/laser/result_show_dialog.h"
#include "app/document/printed_lines.h"

#include <array>

#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr int kNameColumns = 20;

// Lives as long as the program and is shared by all openings of the dialog. It is handed out by
// reference so that OnApply can overwrite it, and kept as text so that the field shows it again as
// typed.
std::string& LastCutOff() {
    static std::string cutOff = "0.080";
    return cutOff;
}

struct LineEntry {
    const char* name;
    LaserMeasure kind;
};

constexpr std::array kLineEntries{
    LineEntry{"Height", LaserMeasure::PeakToValley},
    LineEntry{"Straightness", LaserMeasure::Straightness},
    LineEntry{"Ra", LaserMeasure::Ra},
    LineEntry{"Rq", LaserMeasure::Rq},
    LineEntry{"Rt", LaserMeasure::Rt},
    LineEntry{"Wa", LaserMeasure::Wa},
    LineEntry{"Wq", LaserMeasure::Wq},
    LineEntry{"Wt", LaserMeasure::Wt},
};

/// Each is followed by its spread, least and largest.
constexpr std::array kAreaEntries{
    LineEntry{"Wt = ", LaserMeasure::Wt},
    LineEntry{"Rt = ", LaserMeasure::Rt},
    LineEntry{"Rmax = ", LaserMeasure::Rmax},
};

}  // namespace

// The line is kept as a pointer and measured again on each Apply, so it must outlive the dialog.
// The last evaluated cut-off is declared after the typed one and can therefore be copied from it
// here.
CResultShowDlg::CResultShowDlg(CEngine& engine, bool area, const CLaserLine* line)
    : FormDialog{Id::Results},
      m_cutOff{LastCutOff()},
      m_engine{engine},
      m_area{area},
      m_line{line},
      m_evaluatedCutOff{m_cutOff} {
    SetLayout(Column{
        Painted("Results", {420, 360}, [this](Canvas& canvas) { Paint(canvas); }),
        Row{Field(Id::CutoffFilterLength, m_cutOff).Unit("mm").Accepts(Mask::Decimal),
            Button(TextId::Apply, [this] { Evaluate(); }),
            Button(TextId::Print, [this] { (void)PrintOrComplain(m_engine, ListLines()); }),
            Button(TextId::Save,
                   [this] { (void)m_engine.SaveList({}, SaveMode::AskAndAppend, ListLines()); })},
    });
    Evaluate();
}

void CResultShowDlg::Evaluate() {
    if (!m_line)
        return;
    // A cut-off that is no number evaluates with none.
    m_evaluatedCutOff = m_cutOff;
    // Only the first element is set, to the cut-off; the other four start at zero. Text such as
    // "abc" gives 0.
    std::array<double, 5> parameters{ParseDouble(Trim(m_cutOff)).value_or(0)};
    m_entries.clear();
    if (!m_area) {
        for (const LineEntry& entry : kLineEntries) {
            // The outcome of Measure is ignored, so the entry is listed even on failure, as 0 if
            // nothing was written to it.
            double value = 0;
            (void)m_line->Measure(entry.kind, parameters.data(), value);
            m_entries.push_back({entry.name, value});
        }
    } else {
        const CLaserArea& area = m_engine.GetLaserArea();
        double height = 0;
        (void)area.Measure(LaserMeasure::PeakToValley, parameters.data(), height);
        // An area gives this single entry and then groups of four for three measures, 13 entries
        // in all.
        m_entries.push_back({"Height = ", height});
        for (const LineEntry& entry : kAreaEntries) {
            double value = 0;
            (void)area.Measure(entry.kind, parameters.data(), value);
            m_entries.push_back({entry.name, value});
            // The spread comes back in the parameters, which the next Measure call reuses, so it
            // is copied out at once. Paint reads sigma, least and largest at offsets 1, 2 and 3 of
            // the group.
            m_entries.push_back({"Sigma", parameters[4]});
            m_entries.push_back({"Min", parameters[2]});
            m_entries.push_back({"Max", parameters[3]});
        }
    }
    Refresh();
}

/// What the list was last evaluated with is offered next time, not what was typed since.
bool CResultShowDlg::OnApply() {
    LastCutOff() = m_evaluatedCutOff;
    return true;
}

std::string CResultShowDlg::Shown(double value) const {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    return Printf("%.*f %s", control.displayDigits, value * control.unitFactor, control.unitText);
}

std::vector<std::string> CResultShowDlg::ListLines() const {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    std::vector<std::string> lines;
    for (const Entry& entry : m_entries) {
        std::string line = std::string(kNameColumns, ' ') +
                           Printf("%.*f", control.displayDigits, entry.value * control.unitFactor);
        // The name overwrites the start of the line, and a long one the start of the value.
        const std::string name = Left(entry.name, Length(line));
        // "Height" replaces the first 6 of the 20 blanks, leaving 14 before the value, so values
        // start in the same column whatever the name's length up to 20.
        lines.push_back(name + Mid(line, Length(name)));
    }
    return lines;
}

void CResultShowDlg::Paint(Canvas& canvas) const {
    canvas.SetFont(Font{.family = "Arial", .height = 18});
    canvas.SetTextColor({0, 0, 255});
    constexpr int kLine = 22;
    constexpr int kColumn = 8;
    int y = 10;
    if (!m_area) {
        for (const Entry& entry : m_entries) {
            canvas.Text({4 * kColumn, y}, entry.name);
            canvas.Text({20 * kColumn, y}, Shown(entry.value));
            // Entries stand 44 pixels apart, so the eighth and last one of a line is drawn at 318
            // within the 360 of the painted area.
            y += 2 * kLine;
        }
        return;
    }
    // The list is empty until a line has been evaluated, and the first entry is read without a
    // further check.
    if (m_entries.empty())
        return;
    canvas.Text({4 * kColumn, y}, m_entries[0].name);
    canvas.Text({12 * kColumn, y}, Shown(m_entries[0].value));
    y += 2 * kLine;
    // With 13 entries the groups start at 1, 5 and 9. The condition asks for all four members, so
    // an incomplete group is never read.
    for (std::size_t group = 1; group + 3 < m_entries.size(); group += 4) {
        const CONTROL_STRUCT& control = m_engine.GetControl();
        // Each pattern must take a precision, a number and the unit text, in that order.
        const auto spread = [&](const char* pattern, double value) {
            return Printf(pattern, control.displayDigits, value * control.unitFactor,
                          control.unitText);
        };
        canvas.Text({4 * kColumn, y}, m_entries[group].name);
        canvas.Text({12 * kColumn, y}, Shown(m_entries[group].value));
        canvas.Text({30 * kColumn, y}, spread("+/- %.*f %s", m_entries[group + 1].value));
        canvas.Text({12 * kColumn, y + kLine}, spread("Min: %.*f %s", m_entries[group + 2].value));
        canvas.Text({30 * kColumn, y + kLine}, spread("Max: %.*f %s", m_entries[group + 3].value));
        y += 3 * kLine;
    }
}

}  // namespace kep
