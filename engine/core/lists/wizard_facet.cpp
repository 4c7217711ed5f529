/*
 * Decides from the kinds of the picked items which steps can be built, and starts the building.
 * Each CanDo method passes its own rule function to Allows, which counts the picks afresh and
 * applies the rule to the counts. DoMeasWizard takes another path: it finds a handler for the kind
 * and ends its teaching, without consulting those rules. Nothing is stored between calls, so the
 * answers follow the engine's current picks.
 */
#include "engine/core/lists/wizard_facet.h"

#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

#include <optional>

namespace kep {
namespace {

// The picked items by what they can stand for. A circle also serves as its centre.
struct Picks {
    int circles = 0;
    int lines = 0;
    int points = 0;

    int Centres() const { return circles + points; }
    // Exact match: one circle and one point satisfy Are(2, 0), as both count as centres.
    bool Are(int centres, int andLines) const { return Centres() == centres && lines == andLines; }
    // A single picked line makes this false, however many centres there are.
    bool AtLeast(int centres) const { return Centres() >= centres && lines == 0; }
};

// Nothing when a picked item no longer exists.
std::optional<Picks> CountPicks(const CEngine& engine) {
    Picks picks;
    for (const std::string& name : engine.GetPickedNames()) {
        const CItem* item = engine.GetItem(name);
        if (!item)
            return std::nullopt;
        // An item is counted once, with circle going before line and line before point. An item
        // with none of these bits changes no count, so the rules do not see it.
        if (item->Has(KindBit::Circle))
            ++picks.circles;
        else if (item->Has(KindBit::Line))
            ++picks.lines;
        else if (item->Has(KindBit::Point))
            ++picks.points;
    }
    return picks;
}

bool MakeMeasurement(const Picks& picks, StepKind kind) {
    switch (kind) {
    case StepKind::MeasureDistance: return picks.Are(2, 0) || picks.Are(1, 1);
    case StepKind::MeasureCircle:
    case StepKind::MeasureCircularity:
        // One circle passes even with a point beside it; two circles do not, but three centres of
        // either sort do.
        return (picks.circles == 1 && picks.lines == 0) || picks.AtLeast(3);
    case StepKind::MeasurePosition: return picks.Are(1, 0);
    case StepKind::MeasureAngle: return picks.Are(3, 0) || picks.Are(4, 0) || picks.Are(0, 2);
    case StepKind::MeasureStraightness:
    case StepKind::MeasureParallelism:
    case StepKind::MeasurePerpendicularity:
    // Lines are not looked at here, so two centres suffice whatever lines are picked with them.
    case StepKind::MeasureAngularity: return picks.Centres() >= 2;
    // Two centres of which none is a point means exactly two circles.
    case StepKind::MeasureConcentricity: return picks.Are(2, 0) && picks.points == 0;
    case StepKind::MeasureSlot: return picks.Are(4, 0) || picks.Are(0, 4);
    default: return false;
    }
}

bool MakeFeature(const Picks& picks, StepKind kind) {
    switch (kind) {
    case StepKind::RelativeTool:
    case StepKind::CreatePointBuffer: return picks.Are(1, 0);
    case StepKind::Point: return picks.AtLeast(1);
    case StepKind::Line: return picks.AtLeast(2);
    case StepKind::Circle:
    // A circle passes only when it is the sole counted pick; otherwise three or more centres are
    // needed, with no line.
    case StepKind::Arc: return (picks.Are(1, 0) && picks.points == 0) || picks.AtLeast(3);
    case StepKind::Slot: return picks.Are(4, 0) || picks.Are(0, 4);
    default: return false;
    }
}

bool MakeConstruction(const Picks& picks, StepKind kind) {
    switch (kind) {
    case StepKind::Offset: return picks.AtLeast(1);
    // Accepts two lines, two circles or one of each, but nothing that includes a point.
    case StepKind::Intersect: return picks.points == 0 && picks.circles + picks.lines == 2;
    case StepKind::Rotate: return picks.Are(2, 0) || picks.Are(1, 1);
    case StepKind::Parallel:
    case StepKind::Perpendicular:
    case StepKind::Project: return picks.Are(1, 1);
    case StepKind::Bisect: return picks.Are(2, 0) || picks.Are(0, 2);
    case StepKind::Mirror: return picks.Are(0, 2) || picks.Are(1, 1);
    default: return false;
    }
}

bool MakeFrame(const Picks& picks, StepKind kind) {
    switch (kind) {
    // Any two counted picks will do, in whatever mix of circles, points and lines.
    case StepKind::Frame: return picks.Centres() + picks.lines == 2;
    case StepKind::Zero: return picks.Are(1, 0);
    case StepKind::Alignment: return picks.Are(2, 0);
    default: return false;
    }
}

// Every rule goes through here, so a pick that no longer exists refuses all kinds alike.
bool Allows(const CEngine& engine, bool (*rule)(const Picks&, StepKind), StepKind kind) {
    const std::optional<Picks> picks = CountPicks(engine);
    return picks && rule(*picks, kind);
}

StepKind MeasurementOf(const CItem* item) {
    if (!item)
        return StepKind::None;
    // The order matters for an item that has several of these bits: the first match decides.
    if (item->Has(KindBit::Circle))
        return StepKind::MeasureCircle;
    if (item->Has(KindBit::Area))
        return StepKind::MeasureArea;
    return item->Has(KindBit::Point) ? StepKind::MeasurePosition : StepKind::None;
}

StepKind LikeliestMeasurement(const CEngine& engine) {
    // Only a single pick has its item examined. Otherwise the number of names decides, and 0, 3 or
    // more than 4 names fall to the circle.
    switch (engine.GetNameArraySize()) {
    case 1: return MeasurementOf(engine.GetItem(engine.GetNameString(0)));
    case 2: return StepKind::MeasureDistance;
    case 4: return StepKind::MeasureSlot;
    default: return StepKind::MeasureCircle;
    }
}

}  // namespace

bool WizardFacet::CanDoWizardMeas(StepKind kind) const {
    return Allows(Engine(), MakeMeasurement, kind);
}

bool WizardFacet::CanDoWizardFeature(StepKind kind) const {
    return Allows(Engine(), MakeFeature, kind);
}

bool WizardFacet::CanDoWizardContruct(StepKind kind) const {
    return Allows(Engine(), MakeConstruction, kind);
}

bool WizardFacet::CanDoWizardCoordinate(StepKind kind) const {
    return Allows(Engine(), MakeFrame, kind);
}

bool WizardFacet::DoMeasWizard(StepKind kind) {
    CFeature* handler =
        Engine().GetFeature(kind == StepKind::None ? LikeliestMeasurement(Engine()) : kind);
    // Without a handler for the kind the result is false, and nothing is built.
    return handler && handler->EndTeach(true);
}

}  // namespace kep
