// The area of a region that a tool has found, or that points outline.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CTool;

/// Adds to the voids of the ball that the tool has measured, if it has measured one.
void AddVoid(CTool& ball, double squarePixels);

class CAreaMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CAreaMeasureFeature(CEngine& engine);

    /// While voids are being marked in a ball, the area goes to the ball tool and no step is made.
    bool EndTeach(bool confirmed) override;
    /// Text programs have no area measurement.
    bool Create(CItem) override { return true; }

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;

    std::optional<double> FindArea(CItem& item) const;
    void MarkVoid();
};

}  // namespace kep
