// The width, the height and the centre of a slot: one taken over, or of four corners or sides.
#pragma once

#include "engine/features/fitted/slot_geometry.h"
#include "engine/measure/measure_bases.h"

namespace kep {

class CSlotMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CSlotMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;
    void ShowResult(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::string Detail(const CItem& item) const override;
    void BeforeSetup(CItem& item) override;
    void AfterSetup(CItem& item) override;

    bool MeasureOutline(CItem& item, bool showMessages) const;
    std::optional<SlotCorners> CornersOf(const CItem& item) const;
    SlotSource BuiltFrom(const CItem& item) const;
};

}  // namespace kep
