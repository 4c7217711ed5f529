/*
 * Measures a slot's width, height and centre, either by taking them over from one finished slot or
 * by building the outline from several sources. Both ways write into the step first, and Measure
 * then reads the values back from there. CornersOf serves both measuring and drawing, so the
 * outline shown is found by the same rules as the size.
 */
#include "engine/measure/sizes/slot_measure.h"

#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/features/outline/figures.h"
#include "engine/measure/sizes/slot_measure_step.h"
#include "engine/output/figure_values.h"

namespace kep {
namespace {

constexpr MeasureKind kSlot{
    .kind = StepKind::MeasureSlot,
    .slot = NameSlot::Slot,
    .gives = {KindBit::Point, KindBit::Slot, KindBit::TrueFalse},
    .inFrame = true,
};

void TakeOverSlot(CItem& item, const CItem& source) {
    SlotMeasureStep step{item};
    // The source is read through the same field layout as the step that receives the values.
    const SlotMeasureStep slot{source};
    PointOf(source).SetPoint(item);
    step.SetSize(slot.Width(), slot.Height());
    step.SetArea(slot.Area());
}

SlotCorners DrawnCorners(const CItem& slot) {
    SlotCorners corners;
    // The copy has no bound of its own: the outline must not hold more corners than SlotCorners
    // has room for.
    std::ranges::copy(OutlineFigure{slot.m_Draw}.Corners(), corners.begin());
    return corners;
}

}  // namespace

CSlotMeasureFeature::CSlotMeasureFeature(CEngine& engine) : CDimensionBaseFeature(engine, kSlot) {}

MeasurePickRule CSlotMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    // A slot picked first is enough by itself; otherwise picking goes on until kSlotSources is
    // reached.
    return {.mask = {Point, Probe, Slot},
            .next = picks.Size() == kSlotSources
                        ? Next::Finish
                        : FinishIf(picks.Size() == 1 && picks.Is(0, {Slot})),
            .hint = " (= 4"};
}

std::vector<ResultRow> CSlotMeasureFeature::ResultRows(const CItem&, Origin) const {
    // The order must match the readings that Measure returns: width, height, x, y.
    return {{GetTextEntry(EngineText::Width)}, {GetTextEntry(EngineText::Height)}, {"X"}, {"Y"}};
}

std::string CSlotMeasureFeature::Detail(const CItem&) const {
    return GetTextEntry(EngineText::Width);
}

void CSlotMeasureFeature::BeforeSetup(CItem& item) {
    // The nominals are restored before the dialog and stored again in AfterSetup, so the two calls
    // belong together.
    RestoreNominals(item);
}

void CSlotMeasureFeature::AfterSetup(CItem& item) {
    StoreNominals(item);
    for (CResult& result : item.m_arrResult)
        result.m_strName = item.m_strName;  // The dialog can rename the step.
}

std::optional<Readings> CSlotMeasureFeature::Measure(CItem& item, bool showMessages) {
    if (item.m_arrName.size() == 1 && Source(item, 0)->Has(KindBit::Slot))
        TakeOverSlot(item, *Source(item, 0));
    else if (!MeasureOutline(item, showMessages))
        return std::nullopt;

    const SlotMeasureStep step{item};
    // The centre is stored as found and converted to the step's frame just for the readings.
    const CDPoint centre = InOwnFrame(item, PointOf(item));
    return Readings{step.Width(), step.Height(), centre.x, centre.y};
}

bool CSlotMeasureFeature::MeasureOutline(CItem& item, bool showMessages) const {
    // Too few sources fail without a message; one is shown only when no corners can be found.
    if (item.m_arrName.size() < kSlotSources)
        return false;
    const auto corners = CornersOf(item);
    if (!corners) {
        if (showMessages)
            EngineMessageBox(GetTextEntry(EngineText::CalculationFailed) + GetItemName());
        return false;
    }

    SlotMeasureStep step{item};
    const SlotSize size = SizeOfSlot(*corners, BuiltFrom(item));
    Centroid(*corners).SetPoint(item);
    step.SetSize(size.width, size.height);
    step.SetDirection(size.direction);
    return true;
}

/// Clockwise from the upper left, or as the only source draws them.
std::optional<SlotCorners> CSlotMeasureFeature::CornersOf(const CItem& item) const {
    std::vector<const CItem*> sources;
    while (const CItem* source = Source(item, sources.size()))
        sources.push_back(source);
    // Draw comes this way for a slot that was taken over; MeasureOutline has already turned away a
    // single source.
    if (item.m_arrName.size() == 1 && !sources.empty())
        return DrawnCorners(*sources.front());
    const auto corners = FindSlotCorners(sources, BuiltFrom(item));
    // Sources may be picked in any order, so the corners are sorted before they are used.
    return corners ? ByQuadrant(*corners) : std::nullopt;
}

SlotSource CSlotMeasureFeature::BuiltFrom(const CItem& item) const {
    const CItem* first = Source(item, 0);
    // The first source speaks for the rest: a line means that the sources are sides, anything else
    // corners.
    return first && first->Has(KindBit::Line) ? SlotSource::Sides : SlotSource::Corners;
}

void CSlotMeasureFeature::Draw(CItem& item) {
    // The corners are worked out anew for each drawing. If there are none, the value is still
    // drawn.
    if (const auto corners = CornersOf(item))
        DrawOutline(item, EntityType::Slot, *corners);
    DrawValue(item);
}

void CSlotMeasureFeature::ShowResult(CItem& item) {
    CDimensionBaseFeature::ShowResult(item);
    // The nominals are restored after the base class has reported, so its output does not see the
    // change.
    if (ReportsAsCmm() && IsListed(item))
        RestoreNominals(item);
}

}  // namespace kep
