/*
 * Runs a grading session one stone at a time: the first `Start` opens the run and sets the input
 * timer going, and each later one measures a stone, updates the counts and refreshes the report.
 * The button and the digital input both end in `Start`, and `m_armed` keeps one long signal from
 * measuring twice. `PaintReport` draws from the stored results, with `m_grade` deciding whether
 * the last stone's values and lamps appear. `Finish` stops the timer and hides the window, while
 * the counts stay until `Reset`.
 */
#include "app/stones/stone_measure_dialog.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/document/document.h"
#include "app/stones/stone_mode.h"
#include "engine/core/control.h"
#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "engine/geometry/stones/tool_stone_camera.h"
#include "platform/drawing/canvas.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kPollMs = 100;
constexpr int kStartInput = 0;
constexpr Size kReportSize{330, 340};
constexpr Color kPaper{192, 192, 192};
constexpr Color kUnlit{128, 128, 128};

/// Writes label and value pairs in the two columns of the report.
class ReportWriter {
public:
    ReportWriter(Canvas& canvas, int digits, double unitFactor)
        : m_canvas{canvas}, m_digits{digits}, m_unitFactor{unitFactor} {}

    void Text(int x, int y, const std::string& text) { m_canvas.Text({x, y}, text); }
    void Pair(int y, const std::string& label, const std::string& value, int column = 0) {
        // The value stands 70 to the right of its label: at 90 for column 0, at 240 for another
        // column.
        const int x = column == 0 ? 20 : 170;
        Text(x, y, label);
        Text(x + 70, y, value);
    }
    std::string Length(double inches) const {
        // The star takes the precision from `m_digits`: 0.25 inches with a factor of 25.4 and 2
        // digits gives 6.35.
        return fmt::sprintf("%.*f", m_digits, inches * m_unitFactor);
    }
    std::string Angle(double radians) const {
        // The factor 1 has no effect, as an angle goes to degrees whatever length unit is shown.
        return fmt::sprintf("%.*f", m_digits, ShownStoneValue(radians, true, 1));
    }
    std::string Value(double stored, bool angle) const {
        return angle ? Angle(stored) : Length(stored);
    }

private:
    Canvas& m_canvas;
    int m_digits;
    double m_unitFactor;
};

}  // namespace

CStoneMeasureDlg::CStoneMeasureDlg(StoneMode& mode, CEngine& engine, CKEDoc& doc)
    : FormDialog{Id::MeasuringStone, DialogButtons::None},
      m_mode{mode},
      m_engine{engine},
      m_doc{doc} {
    // The button texts are functions of `m_started`, so the same two buttons read Ok and Cancel
    // before the run, Measure and Finish during it.
    SetLayout(Column{
        Painted("Report", kReportSize, [this](Canvas& canvas) { PaintReport(canvas); }),
        Row{
            Stretch{},
            Button([this] { return Tr(m_started ? TextId::Measure : TextId::Ok); },
                   [this] { Start(); })
                .Named(Id::Start),
            Button([this] { return Tr(m_started ? TextId::Finish : TextId::Cancel); },
                   [this] { Finish(); })
                .Named(TextId::Finish),
        },
    });
    m_startInput.setInterval(kPollMs);
    // The timer is a member, so the connection goes with the window and cannot call a dead `this`.
    QObject::connect(&m_startInput, &QTimer::timeout, [this] { PollStartInput(); });
}

void CStoneMeasureDlg::Reset() {
    m_started = false;
    m_total = m_passed = 0;
    m_grade = StoneGrade::None;
    m_values[0] = m_values[1] = -1.0;
    // Armed from the outset: an input already on when the run starts measures at the first poll.
    m_armed = true;
    m_engine.ClearResults();
    m_doc.UpdateAllViews(Hint::LinesInserted);
    m_startInput.stop();
    Refresh();
}

void CStoneMeasureDlg::Start() {
    // Drops the last verdict first, so that a failed measurement does not leave the previous
    // stone's values and lamps in the report.
    m_grade = StoneGrade::None;
    if (!m_started) {
        // The first call only opens the run; the next one measures.
        m_started = true;
        m_startInput.start();
        Refresh();
        return;
    }
    StoneTable& table = m_mode.table;
    // The list may have lost the chosen stone since the run began.
    if (!table.Find(m_mode.shape, m_mode.index)) {
        ShowMessage(Tr(TextId::ActionFailed));
        // Without this, a signal that stays on would bring the message back at the next poll.
        m_armed = false;
        return;
    }
    CStone& record = table.List(m_mode.shape)[static_cast<std::size_t>(m_mode.index)];
    const int i = m_mode.index;
    // The records beside the chosen one in the list; a place beyond either end gives null, so
    // index 0 has no record before it.
    const StoneChoice around{nullptr, table.Find(m_mode.shape, i - 1),
                             table.Find(m_mode.shape, i + 1), table.Find(m_mode.shape, i + 2)};
    ToolStoneCamera camera{m_engine};
    // `m_total` grows only after a successful measurement, so a failed attempt leaves its number
    // to the next stone.
    const std::string name = fmt::format("{}{}", StoneShapeName(m_mode.shape), m_total + 1);
    const StoneVerdict verdict = MeasureStone(m_engine, camera, record, around, name, m_values);
    if (verdict.measured) {
        ++m_total;
        m_passed += verdict.pass ? 1 : 0;
        m_pass = verdict.pass;
        m_grade = verdict.grade;
        m_doc.UpdateAllViews(Hint::LinesInserted);
    } else {
        ShowMessage(Tr(TextId::ActionFailed));
    }
    Refresh();
    // This covers the button too: a signal that is on while the button measures must go off before
    // it can start another stone.
    m_armed = false;
}

void CStoneMeasureDlg::PollStartInput() {
    if (m_engine.GetDigitalIO().ReadInput(kStartInput) != 1) {
        m_armed = true;
        return;
    }
    if (!m_armed)
        return;
    // A message box in `Start` runs its own event loop; a timer still ticking there could enter
    // `Start` a second time.
    m_startInput.stop();
    Start();
    m_startInput.start();
}

void CStoneMeasureDlg::Finish() {
    if (ShowMessage(Tr(TextId::AskEndMeasurement) + ": ", Buttons::YesNo) != Answer::Yes)
        return;
    m_startInput.stop();
    Show(false);
}

bool CStoneMeasureDlg::OnCancel() {
    // The close box only hides the window; the run and the start input go on.
    return true;
}

void CStoneMeasureDlg::PaintReport(Canvas& canvas) const {
    canvas.Fill(Rect::At({0, 0}, kReportSize), kPaper);
    canvas.SetTextBackground(kPaper);
    if (!m_started) {
        canvas.Text({50, 30}, Tr(TextId::SelectCircleToolHint));
        canvas.Text({50, 55}, Tr(TextId::SizeCircleToolHint));
        canvas.Text({50, 80}, Tr(TextId::ClickStartHint));
        return;
    }
    // Looked up at each paint, because the list may have changed since the choice; without a
    // record only the paper is drawn.
    const CStone* record = m_mode.Chosen();
    if (!record)
        return;
    const CONTROL_STRUCT& control = m_engine.GetControl();
    ReportWriter report{canvas, control.resultDigits, control.unitFactor};
    const int shape = record->m_shape;
    const auto shapeOf = static_cast<StoneShape>(shape);
    const auto value = [&](StoneValue v) {
        return report.Value(record->Value(v), IsStoneAngle(shapeOf, v));
    };
    using enum StoneValue;
    report.Text(20, 20, Tr(Id::Type) + ": ");
    report.Text(90, 20,
                shape == 0 ? fmt::sprintf("%s      %.2f", StoneShapeName(shape),
                                          record->Value(B) * control.unitFactor)
                           : fmt::sprintf("%s      %.2f X %.2f", StoneShapeName(shape),
                                          record->Value(A) * control.unitFactor,
                                          record->Value(B) * control.unitFactor));
    // The y of the last nominal line, from which all lower text is placed: 60 with up to two
    // values, 80 with three to five, 100 with six. With six, the tolerances stand at 120 and the
    // measured values start at 220.
    int base = 60;
    if (shape == 0) {
        report.Pair(60, "Sieve SS:", value(A));
        report.Pair(60, "Size:", value(B), 1);
    } else {
        report.Pair(60, "A:", value(A));
        report.Pair(60, "B:", value(B), 1);
        const int count = StoneValueCount(shapeOf);
        if (count >= 3) {
            report.Pair(80, "C:", value(C));
            base = 80;
        }
        // D shares the line of C, so `base` needs no change.
        if (count >= 4)
            report.Pair(80, "D:", value(D), 1);
        if (count >= 6) {
            report.Pair(100, "E:", value(E));
            report.Pair(100, "F:", value(F), 1);
            base = 100;
        }
    }
    report.Pair(base + 20, "+Tol:", report.Length(record->m_plus));
    report.Pair(base + 20, "-Tol:", report.Length(record->m_minus), 1);
    report.Pair(base + 60, "Total:", std::to_string(m_total));
    report.Pair(base + 80, "Pass:", std::to_string(m_passed));
    report.Pair(base + 80, "Fail:", std::to_string(m_total - m_passed), 1);
    if (m_grade == StoneGrade::None)
        return;

    canvas.SetTextColor(m_pass ? kGreen : kRed);
    // Slots follow the order of `StoneValue`, so slot 2 is formatted as C is, as a length or an
    // angle.
    const auto measured = [&](int slot) {
        return report.Value(m_values[static_cast<std::size_t>(slot)],
                            IsStoneAngle(shapeOf, StoneValue{slot}));
    };
    if (shape == 0) {
        report.Pair(base + 120, "Min:", measured(0));
        report.Pair(base + 120, "Max:", measured(1), 1);
    } else {
        report.Pair(base + 120, "A:", measured(0));
        report.Pair(base + 120, "B:", measured(1), 1);
        const int count = StoneValueCount(shapeOf);
        // A marquise has two measured values for its one C, in slots 2 and 3, so slot 3 must not
        // appear again as D below.
        if (shapeOf == StoneShape::Marquise) {
            report.Pair(base + 140, "C1:", measured(2));
            report.Pair(base + 140, "C2:", measured(3), 1);
        } else if (count >= 3) {
            report.Pair(base + 140, "C:", measured(2));
        }
        if (count >= 4 && shapeOf != StoneShape::Marquise)
            report.Pair(base + 140, "D:", measured(3), 1);
        if (count >= 6) {
            report.Pair(base + 160, "E:", measured(4));
            report.Pair(base + 160, "F:", measured(5), 1);
        }
    }
    // The canvas keeps its text colour, so the verdict's colour is taken back here.
    canvas.SetTextColor(kBlack);

    // An outline in the paper's colour leaves no visible rim round the lamps.
    canvas.SetPen(Pen{kPaper});
    const auto lamp = [&](const Rect& box, bool lit, Color color) {
        canvas.SetBrush(Brush{lit ? color : kUnlit});
        canvas.Ellipse(box);
    };
    const int grade = static_cast<int>(m_grade);
    if (shape == 0) {
        // For shape 0 the grade's number is the lamp's place: lamp 0 spans x 25 to 55, lamp 4
        // spans 245 to 275 and is the red one.
        for (int n = 0; n < kGradeOutputs; ++n)
            lamp({25 + 55 * n, 285, 55 + 55 * n, 315}, n == grade, n == 4 ? kRed : kGreen);
    } else {
        lamp({75, 295, 105, 325}, m_grade == StoneGrade::Within, kGreen);
        lamp({195, 295, 225, 325}, m_grade == StoneGrade::Fail, kRed);
    }
}

}  // namespace kep
