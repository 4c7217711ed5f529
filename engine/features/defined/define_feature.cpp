/*
 * Places a typed point, line, circle or arc on the machine, if wanted relative to one picked
 * point. Settle() asks for the values, calculates, and then takes roles and name from the type
 * chosen; Create() calculates and takes the roles without asking. Compute() and Draw() both go
 * through Place(), so that the figure lies where the step was calculated.
 */
#include "engine/features/defined/define_feature.h"

#include <array>
#include <utility>

#include "engine/core/lists/indexing.h"
#include "engine/engine.h"
#include "engine/features/defined/define_step.h"
#include "engine/features/fitted/line_fit.h"
#include "engine/features/outline/figures.h"

namespace kep {
namespace {

struct DefinedShape {
    EngineText text;
    NameSlot slot;
    KindMask roles;
};

/// By `DefineType`.
constexpr std::array<DefinedShape, 4> kShapes{{
    {EngineText::Point, NameSlot::Point, {KindBit::Point}},
    {EngineText::Line, NameSlot::Line, {KindBit::Line}},
    {EngineText::Circle, NameSlot::Circle, {KindBit::Point, KindBit::Circle}},
    {EngineText::Arc, NameSlot::Arc, {KindBit::Point, KindBit::Circle}},
}};

const DefinedShape* ShapeOf(const CItem& item) {
    // The type is read from the stored step. One outside the table gives no shape, so callers test
    // the result.
    return ElementAt(kShapes, static_cast<int>(DefineStep{item}.Type()));
}

/// Only once: later steps rely on them, even if a set-up changes the type.
void TakeRolesOfShape(CItem& item) {
    if (const DefinedShape* shape = ShapeOf(item)) {
        item.Set(shape->roles);
        item.m_wNameIndex = shape->slot;
    }
}

}  // namespace

PickTerms CDefineFeature::NextPick() const {
    // Takes no point or one: finishing is possible at once, and adding ends with the first pick.
    return {.accepts = {KindBit::Point},
            .hint = " (>= 0",
            .canAdd = PickCount() == 0,
            .canFinish = true,
            .count = ChosenCount()};
}

bool CDefineFeature::Edit(StepKind, int) {
    return Complete({});
}

// What the step is, and so its name, is known only after the dialog.
bool CDefineFeature::Settle(CItem& item) {
    SetRunFlag(false);
    if (!AskSetup(item) || !Calculation(item, true))
        return false;
    TakeRolesOfShape(item);
    // The slot starts as None, so the name must wait until the shape has set it.
    Name(item);
    return true;
}

bool CDefineFeature::Create(CItem item) {
    if (!Prepare(item) || !Calculation(item, true))
        return Discard(item);
    TakeRolesOfShape(item);
    return AddToProgram(std::move(item)) != nullptr;
}

bool CDefineFeature::Setup(CItem& item) {
    SetRunFlag(true);
    if (!Engine().DoSetup(SetupScope::SelectedSteps, *this, item))
        return false;
    // A confirmed dialog counts as success whatever the calculation returns, and the roles stay as
    // first taken.
    Calculation(item, true);
    return true;
}

CDPoint CDefineFeature::Place(const CItem& item, CDPoint typed) const {
    if (const std::string& frame = DefineStep{item}.FrameName(); frame != kBaseFrameName)
        Engine().GetReverseFrame(frame, typed);
    // The source's position is already in machine coordinates, so it is added after the
    // conversion: (1, 2, 0) typed in the base frame, from a point at (10, 5, 0), lies at (11, 7,
    // 0).
    const CItem* origin = Source(item, 0);
    return origin ? typed + FeatureStep{*origin}.Position() : typed;
}

bool CDefineFeature::Compute(CItem& item, bool) {
    if (!ShapeOf(item))
        return false;
    DefineStep step{item};
    // A line's second point shares its storage with the diameter and the angles, so the type must
    // be known before Second() is read.
    if (step.Type() != DefineType::Line) {
        Place(item, step.First()).SetPoint(item);
        return true;
    }

    const std::array ends{Place(item, step.First()), Place(item, step.Second())};
    const auto fitted = FitBestLine(ends, ProjectionPlane::XY);
    if (!fitted)
        return Fail(EngineText::LineFitFailed);
    fitted->line.SetLine(item);
    // The position of a line is the centre of the fit, not one of the typed ends.
    step.SetPosition(fitted->centre);
    return true;
}

void CDefineFeature::Draw(CItem& item) {
    const DefineStep step{item};
    switch (step.Type()) {
    case DefineType::Point: return DrawPoint(item);
    case DefineType::Line:
        // The step stores its ends as typed, so they are placed afresh for each drawing.
        return DrawLine(item, Place(item, step.First()), Place(item, step.Second()));
    case DefineType::Circle: return DrawCircle(item, step.Diameter());
    case DefineType::Arc:
        return DrawArc(item, step.Diameter(), {step.StartAngle(), step.EndAngle()});
    }
}

std::string CDefineFeature::Detail(const CItem& item) const {
    const DefinedShape* shape = ShapeOf(item);
    return shape ? GetTextEntry(shape->text) : std::string{};
}

bool CDefineFeature::GetSetup(CItem& item, int layout) {
    return GetShapeSetup(item, "", layout);
}

}  // namespace kep
