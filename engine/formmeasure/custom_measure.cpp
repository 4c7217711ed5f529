/*
 * Measures one of six quantities from four heights or two planes and reports it as a single signed
 * value. Teaching collects the picks, tries a calculation, and lets the set-up follow before the
 * step is added. Each later calculation goes through `Measure`, which repairs unset spacings, has
 * `Compute` find the number, and stores it with its title and unit. `Compute` changes nothing in
 * the item, so the spacings must be restored before it is called.
 */
#include "engine/formmeasure/custom_measure.h"

#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/plane.h"

#include <array>
#include <cmath>

namespace kep {
namespace {

using enum KindBit;
using Quantity = CustomQuantity;

constexpr MeasureKind kCustom{
    .kind = StepKind::MeasureCustom,
    .slot = NameSlot::Custom,
    .title = EngineText::CalibrateY,
    .creation = Creation::Named,
    .inFrame = true,
    .listsOneResult = true,
    .adjusts = false,
    .signedValues = true,
};

// Indexed by the value of `CustomQuantity`, so the order must match that enum.
constexpr std::string_view kNames[] = {"LBT", "DH", "LBT1", "LBT2", "Sag2", "Delta2"};

/// A spacing this small is taken to be unset.
constexpr double kLeastSpacing = 1e-10;
constexpr std::size_t kHeights = 4;

// The rest come from arctangents or from the angle between planes.
bool IsAngle(Quantity quantity) {
    return quantity != Quantity::HeightStep && quantity != Quantity::HeightDelta;
}

// Compares the magnitude, so a negative spacing such as -0.16 is kept while 0 gives the fallback.
// This keeps the divisions in `Compute` away from zero.
double OrDefault(double spacing, double fallback) {
    return std::abs(spacing) < kLeastSpacing ? fallback : spacing;
}

void RestoreSpacings(CItem& item) {
    CustomStep step{item};
    step.SetSpacings(OrDefault(step.FirstSpacing(), CustomStep::kFirstSpacing),
                     OrDefault(step.SecondSpacing(), CustomStep::kSecondSpacing));
}

/// Four points and their heights.
struct Heights {
    // In machine coordinates when measured from a reference plane, otherwise in the step's frame.
    std::array<CDPoint, kHeights> points;
    std::array<double, kHeights> d{};
};

}  // namespace

std::string_view QuantityName(CustomQuantity quantity) {
    const auto index = static_cast<std::size_t>(quantity);
    // An unknown number must not index past the table.
    return index < std::size(kNames) ? kNames[index] : std::string_view{};
}

CCustomMeasureFeature::CCustomMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kCustom) {}

// Teaching

MeasurePickRule CCustomMeasureFeature::NextPick(const Picks& picks) const {
    // The test is "at least", since a plane with its four points makes five picks, and an angle
    // between two fitted planes takes eight points.
    return {{Plane, KindBit::Point, LaserLine}, FinishIf(picks.Size() >= kHeights), " (== 4"};
}

bool CCustomMeasureFeature::EndTeach(bool) {
    CEngine& engine = Engine();
    engine.ClearTeachArray();
    CItem item;
    item.m_arrName = engine.GetPickedNames();
    item.m_strName = engine.AssignItemName(Kind().slot);
    item.m_strTitle = GetTextEntry(*Kind().title);
    item.m_strRefName = engine.GetEditFrameName();
    Furnish(item, Origin::Taught);
    // The outcome is ignored on purpose: a failure here must not keep the operator from the
    // set-up.
    Calculation(item, false);
    if (!Setup(item))
        return Discard(item);
    // The item is moved from here; only the returned pointer may be used afterwards.
    CItem* step = AddMeasurement(std::move(item));
    if (step && step->IsValid() && engine.GetControl().outputAtTeach)
        ShowResult(*step);
    return step != nullptr;
}

// Only the first row carries the quantity, and it starts from a template only when taught. The
// other two are untitled lengths.
std::vector<ResultRow> CCustomMeasureFeature::ResultRows(const CItem& item, Origin origin) const {
    const Quantity quantity = CustomStep{item}.Quantity();
    return {{std::string{QuantityName(quantity)},
             IsAngle(quantity) ? ResultUnit::Angle : ResultUnit::Length, ResultType::PlusMinus,
             origin == Origin::Taught ? ResultStart::Template : ResultStart::NoTemplate},
            {"", ResultUnit::Length, ResultType::PlusMinus, ResultStart::NoTemplate},
            {"", ResultUnit::Length, ResultType::PlusMinus, ResultStart::NoTemplate}};
}

/// A new step reports bare until it is given tolerances.
void CCustomMeasureFeature::Prepare(CItem& item, Origin) {
    BeforeSetup(item);
    MeasureStep{item}.SetToleranceMode(MeasureStep::kNoTolerance);
    if (item.m_arrResult.size() > 2)
        item.m_arrResult[2].m_dMinus = 0;
}

void CCustomMeasureFeature::BeforeSetup(CItem& item) {
    CustomStep{item}.MarkSetUp();
    RestoreSpacings(item);
}

std::string CCustomMeasureFeature::Detail(const CItem& item) const {
    return std::string{QuantityName(CustomStep{item}.Quantity())};
}

// Measuring

std::optional<Readings> CCustomMeasureFeature::Measure(CItem& item, bool showMessages) {
    // Also done at set-up, but an item may reach a calculation with its spacings still zero.
    RestoreSpacings(item);
    const Quantity quantity = CustomStep{item}.Quantity();
    if (item.m_arrResult.empty())
        return std::nullopt;
    CResult& first = item.m_arrResult.front();
    // Set before the calculation, so a step that fails still shows which quantity it was meant to
    // give. Unit and value change only on success.
    first.m_strTitle = QuantityName(quantity);
    const auto value = Compute(item, showMessages);
    if (!value)
        return std::nullopt;
    first.m_wUnit = IsAngle(quantity) ? ResultUnit::Angle : ResultUnit::Length;
    CustomStep{item}.SetValue(*value);
    return Readings{*value};
}

// Handles the angle between planes first, as it needs no heights. The other quantities share one
// gathering of four heights and differ only in the final formula.
std::optional<double> CCustomMeasureFeature::Compute(const CItem& item, bool showMessages) const {
    const CustomStep step{item};
    const Quantity quantity = step.Quantity();
    const std::size_t inputs = item.m_arrName.size();
    const CItem* first = Source(item, 0);
    if (!first)
        return std::nullopt;
    const bool fromPlane = first->Has(Plane);

    if (quantity == Quantity::PlaneAngle) {
        CDPlane a, b;
        if (fromPlane) {
            const CItem* second = Source(item, 1);
            if (!second)
                return std::nullopt;
            if (!second->Has(Plane)) {
                if (showMessages)
                    EngineMessageBox("Need two planes");
                return std::nullopt;
            }
            a = PlaneOf(*first);
            b = PlaneOf(*second);
        } else {
            // Sources 0 to 3 make the first plane and 4 to 7 the second.
            if (inputs < 2 * kHeights)
                return std::nullopt;
            std::array<CDPoint, kHeights> lower, upper;
            for (std::size_t i = 0; i < kHeights; ++i) {
                lower[i] = PointOf(*Source(item, i));
                upper[i] = PointOf(*Source(item, i + kHeights));
            }
            if (!a.Fit(lower) || !b.Fit(upper))
                return std::nullopt;
        }
        return a.Angle(b, ProjectionPlane::Space);
    }

    // `TiltSigned` and `HeightDelta` take their heights in the step's frame even if the first
    // source is a plane; that source then counts as the first of the four.
    const bool planeForm =
        fromPlane && quantity != Quantity::TiltSigned && quantity != Quantity::HeightDelta;
    // Five sources with a reference plane, four without; further ones are not read.
    if (inputs < kHeights + (planeForm ? 1 : 0))
        return std::nullopt;
    Heights h;
    const CDPlane reference = planeForm ? PlaneOf(*first) : CDPlane{};
    for (std::size_t i = 0; i < kHeights; ++i) {
        if (planeForm) {
            h.points[i] = PointOf(*Source(item, i + 1));
            h.d[i] = reference.SignedDistance(h.points[i]);
        } else {
            h.points[i] = InOwnFrame(item, PointOf(*Source(item, i)));
            h.d[i] = h.points[i].z;
        }
    }
    const auto& [p, d] = h;
    switch (quantity) {
    // With the default spacings and heights 0.0016, 0, 0.00352 and 0, this is atan(0.1) -
    // atan(0.01), about 0.0897 radians.
    case Quantity::Tilt:
        return std::atan((d[2] - d[3]) / step.SecondSpacing()) -
               std::atan((d[0] - d[1]) / step.FirstSpacing());
    case Quantity::HeightStep: return (d[2] - d[3]) - (d[0] - d[1]);
    case Quantity::TiltMeasured: {
        // The spacing loses its sign, so swapping the two points of a pair turns the sign of its
        // tilt.
        const double w1 = OrDefault(std::abs(p[1].y - p[0].y), CustomStep::kFirstSpacing);
        const double w2 = OrDefault(std::abs(p[3].y - p[2].y), CustomStep::kSecondSpacing);
        return std::atan((d[2] - d[3]) / w2) - std::atan((d[0] - d[1]) / w1);
    }
    case Quantity::TiltSigned: {
        // Height and spacing change sign together here, so swapping the points of a pair leaves
        // its tilt as it was. The second tilt is taken from the first, the reverse of the other
        // tilts.
        const double w1 = OrDefault(p[0].y - p[1].y, CustomStep::kFirstSpacing);
        const double w2 = OrDefault(p[2].y - p[3].y, CustomStep::kSecondSpacing);
        return std::atan((d[0] - d[1]) / w1) - std::atan((d[2] - d[3]) / w2);
    }
    // The same sum as `HeightStep`, grouped differently: heights 1, 2, 3 and 5 give -1 in both.
    // They differ in that this one does not measure from a reference plane.
    case Quantity::HeightDelta: return (d[2] - d[0]) - (d[3] - d[1]);
    // `PlaneAngle` has returned above, so only a stored number outside the enum gets here.
    default: return std::nullopt;
    }
}

// Running

bool CCustomMeasureFeature::Run(CItem& item, RUN_STRUCT& run) {
    const bool goesOn = CDimensionBaseFeature::Run(item, run);
    // A false from the base run stands even when the step is valid.
    return goesOn && item.IsValid();
}

}  // namespace kep
