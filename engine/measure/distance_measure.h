// The distance between two features, or from the origin of the datum frame to one.
#pragma once

#include "engine/measure/distance_step.h"
#include "engine/measure/measure_bases.h"

namespace kep {

class DistancePair;

class CDistanceMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CDistanceMeasureFeature(CEngine& engine);

    void ShowResult(CItem& item) override;
    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    bool Classify(CItem& item, Origin origin) override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    void InheritSettings(CItem& item) override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    void TakeNominals(CItem& item, bool asked) override;
    std::string Detail(const CItem& item) const override;
    void BeforeSetup(CItem& item) override;

    bool HasRotaryAxis() const;
    /// Returns the direction from the first end to the second, in the step's frame.
    std::optional<double> MeasureBetweenEnds(CItem& item, const DistancePair& pair);
    Readings ReadingsOf(CItem& item, double direction) const;
    void ShowPlainResults(CItem& item);
    void ShowWithLoopNominals(CItem& item);
    /// Returns the verdict.
    bool List(const CItem& item, const CResult& result);
};

}  // namespace kep
