/*
 * Lays a frame shifted or turned by a typed amount from the frame before it. A step begins either
 * without sources, through Edit(), or with picked ones; Classify() marks the first sort as typed
 * and hands the second to CFrameFeature. Build() then reads just the stored shift or angle, in the
 * parent's coordinates, and Place() carries the result to the machine. GetString() joins line,
 * name and Description() for the program list.
 */
#include "engine/features/datums/typed_frame_features.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr FrameKind kTranslate{
    .kind = StepKind::TranslateFrame,
    .type = FrameType::Translated,
    .endsLoopShift = false,
};

constexpr FrameKind kRotate{.kind = StepKind::RotateFrame, .endsLoopShift = false};

/// Two digits, or from line 100 on the last three.
std::string LinePrefix(int line) {
    if (line < 0)
        return {};
    return line < 100 ? fmt::format("{:02}", line) : fmt::format("{:03}", line % 1000);
}

/// The X axis of the frame before the step, turned by the angle entered.
CDPoint TurnedAxis(const RotateFrameStep& step) {
    return {std::cos(step.Angle()), std::sin(step.Angle()), 0};
}

CFrame Place(const CFrame& inParent, const DatumBasis& basis) {
    CFrame frame = basis.OnMachine(inParent);
    // Neither kind ends the shift of the open loops, so it is taken out of the frame here.
    frame.Translate(basis.loopShift * -1);
    return frame;
}

}  // namespace

bool CTypedFrameFeature::Edit(StepKind, int) {
    CItem item;
    FrameStep{item}.SetFrameName(Engine().GetEditFrameName());
    return Establish(std::move(item), true);
}

bool CTypedFrameFeature::Classify(CItem& item) {
    if (!item.m_arrName.empty())
        return CFrameFeature::Classify(item);
    FrameStep step{item};
    MarkAsTyped(step);
    return true;
}

std::string CTypedFrameFeature::GetString(int line, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return item.m_strName;
    return LinePrefix(line) + item.m_strName + Description(item);
}

// Translate Frame

CTranslateFrameFeature::CTranslateFrameFeature(CEngine& engine)
    : CTypedFrameFeature(engine, kTranslate) {}

void CTranslateFrameFeature::MarkAsTyped(FrameStep& step) const {
    // TwoPoints makes HasDirection() true although nothing was picked.
    step.SetSource(FrameSource::TwoPoints);
    step.SetAxis(FrameAxis::Y);
    step.SetReversed(true);
}

std::optional<Datum> CTranslateFrameFeature::Build(CItem& item, const DatumBasis& basis) const {
    if (Engine().GetFrameTotal() == 0)
        return std::nullopt;
    CFrame shifted;
    shifted.Create(TranslateFrameStep{item}.Shift());
    // With the point left out, later steps take the shifted origin. A shift gives no bearing, so
    // the tools stay turned as they are.
    return Datum{.frame = Place(shifted, basis), .bearing = std::nullopt};
}

std::string CTranslateFrameFeature::Description(const CItem& item) const {
    const TranslateFrameStep step{item};
    std::vector<std::string> arguments;
    if (item.m_arrName.empty()) {
        const CONTROL_STRUCT& control = Engine().GetControl();
        // The shift is stored in inches: 1 inch shown in millimetres with two digits reads 25.40.
        const CDPoint shift = step.Shift() * UnitsPerInch(control.unit);
        arguments = {step.FrameName()};
        for (const double value : {shift.x, shift.y, shift.z})
            arguments.push_back(fmt::format("{:.{}f}", value, std::max(control.displayDigits, 0)));
        // Z was added last, so it is the value dropped on a machine with two axes.
        if (Engine().GetAxes() <= 2)
            arguments.pop_back();
    } else {
        arguments = SelectedAxes(step);
        arguments.insert(arguments.begin(), item.m_arrName.front());
    }
    return fmt::format(" : {}({})", GetItemName(), fmt::join(arguments, ", "));
}

// Rotate Frame

CRotateFrameFeature::CRotateFrameFeature(CEngine& engine) : CTypedFrameFeature(engine, kRotate) {}

/// The angle entered turns the frame and not the part, so a changed angle is taken as taught: it
/// must not turn the tools with a part that lies where it lay.
bool CRotateFrameFeature::Setup(CItem& item) {
    RotateFrameStep step{item};
    const double before = step.Angle();
    if (!AskSetup(item))
        return false;
    // An unchanged entry keeps the taught angle. A new one is taken through Bearing::Between(), as
    // in Build(), so that it equals the bearing built from the same entry.
    if (step.Angle() != before)
        step.SetTaughtAngle(Bearing::Between({}, TurnedAxis(step)).angle);
    return Calculation(item, true);
}

std::optional<Datum> CRotateFrameFeature::Build(CItem& item, const DatumBasis& basis) const {
    // An angle of 90 degrees gives (0, 1, 0), so the new X axis runs along the parent's Y axis.
    const CDPoint alongX = TurnedAxis(RotateFrameStep{item});
    CFrame turned;
    turned.Create({}, alongX, FrameAxis::X, false);
    return Datum{.frame = Place(turned, basis), .bearing = Bearing::Between({}, alongX)};
}

std::string CRotateFrameFeature::Description(const CItem& item) const {
    return fmt::format(" = RotateFrame ({:.4f})",
                       RotateFrameStep{item}.Angle() * kDegreesPerRadian);
}

}  // namespace kep
