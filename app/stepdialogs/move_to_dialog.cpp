/*
 * Lets the operator type a position and hands the texts back to the opener, which does the unit
 * conversion and the storing. The mode given to the constructor picks the caption and decides
 * which controls are shown. m_coordinates is what the radio buttons ask for and m_shown is what
 * the first two texts hold; ConvertCoordinates brings the second in line with the first. The
 * opener sets the engine, the texts and the coordinate mode before DoModal, since OnInit works
 * from them.
 */
#include "app/stepdialogs/move_to_dialog.h"

#include <cmath>
#include <numbers>

#include "app/stepdialogs/frame_choice.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

Phrase CaptionOf(MoveToMode mode) {
    switch (mode) {
    case MoveToMode::Absolute: return TextId::MoveAbsoluteTo;
    case MoveToMode::Relative: return TextId::MoveRelativeTo;
    case MoveToMode::Offset: return TextId::Offset;
    case MoveToMode::Translate: return TextId::Translate;
    case MoveToMode::Position: break;
    }
    return Id::Position;
}

}  // namespace

CMoveToDlg::CMoveToDlg(MoveToMode mode) : CStepDialog{CaptionOf(mode)}, m_mode{mode} {
    using enum MoveToMode;
    const bool offset = mode == Offset;
    const bool framed = mode == Absolute || mode == Relative || offset;
    SetLayout(Column{
        Row{
            Radio("X-Y", m_coordinates, CoordinateMode::Cartesian),
            Radio("R-A", m_coordinates, CoordinateMode::Polar),
        }
            .ShownIf(offset)
            .OnChange([this] { ConvertCoordinates(); }),
        Form{
            Field([this] { return IsPolar() ? "R" : "X"; }, m_x).Named("X"),
            Field([this] { return IsPolar() ? "A" : "Y"; }, m_y).Named("Y"),
            Field("Z", m_z).ShownIf([this] { return Axes() > 2; }),
            Field("A", m_a).Named("Rotation").ShownIf([this] { return Axes() > 3; }),
            Choice(Id::FrameName, m_frame, [this] { return m_frameNames; })
                .EnabledIf([this] { return m_engine != nullptr; })
                .ShownIf(framed),
        },
        Check(Id::FromToolCenter, m_fromToolCenter).ShownIf(mode == Absolute || mode == Relative),
        Check(Id::AddPoint, m_addPoint).ShownIf(mode == Position),
    });
}

// Without an engine the dialog counts two axes, so Z and A stay hidden.
int CMoveToDlg::Axes() const {
    return m_engine ? m_engine->GetAxes() : 2;
}

void CMoveToDlg::OnInit() {
    m_frameNames.clear();
    if (m_engine) {
        const int offered = m_engine->GetTotal() > 0 ? m_engine->GetValidFrameTotal(-1) : 1;
        m_frameNames = FrameNames(*m_engine, offered);
        m_frame = ClampToList(m_frame, offered);
    }
    // The opener fills in X and Y, so the texts count as Cartesian here; an Offset dialog set to
    // polar then converts them at once.
    m_shown = CoordinateMode::Cartesian;
    if (m_mode == MoveToMode::Offset)
        ConvertCoordinates();
}

void CMoveToDlg::ConvertCoordinates() {
    if (m_coordinates == m_shown)
        return;
    // Both texts are read before either is written, since each result needs both. With four
    // digits, X 3 and Y 4 become R 5.0000 and A 53.1301; atan2 keeps the quadrant, so X -1 and Y 0
    // give 180 degrees.
    const double first = ToDouble(m_x);
    const double second = ToDouble(m_y);
    if (m_coordinates == CoordinateMode::Polar) {
        m_x = Printf("%.*f", m_digits, std::hypot(first, second));
        m_y = Printf("%.*f", m_digits, std::atan2(second, first) * kDegreesPerRadian);
    } else {
        const double angle = second / kDegreesPerRadian;
        m_x = Printf("%.*f", m_digits, first * std::cos(angle));
        m_y = Printf("%.*f", m_digits, first * std::sin(angle));
    }
    m_shown = m_coordinates;
}

bool CMoveToDlg::OnApply() {
    // The opener stores X and Y, so a polar entry goes back before the dialog closes; the
    // coordinate mode stays as chosen, for the step to open the same way next time.
    const CoordinateMode chosen = m_coordinates;
    m_coordinates = CoordinateMode::Cartesian;
    // Returns at once when the texts are already Cartesian, which leaves them character for
    // character as typed.
    ConvertCoordinates();
    m_coordinates = chosen;
    return true;
}

}  // namespace kep
