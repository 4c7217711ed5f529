// Measurements on laser scans. A Curve evaluates one scanned line, or the heights of two; a
// Profile the whole laser area as a surface.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

enum class CurveMode { Straightness = 0, Height = 1, Width = 2, MultiHeight = 3 };
enum class ProfileMode { Flatness = 0, CoPlane = 1, Height = 2, HoleDepth = 3, HoleWidth = 4 };

/// What a Curve step keeps beside the fields of every measurement.
class CurveMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// Multi Height: how many heights to find on each line.
    int HeightCount() const { return Item().m_wLight1[kHeightCountWord] + 1; }

    /// The number of the mode, unchecked: an old file may hold any.
    int ModeCode() const { return State(kModeState); }
    void SetMode(CurveMode mode) { SetState(kModeState, mode); }

private:
    /// A Profile keeps its mode in the same state.
    static constexpr int kModeState = 0;
    /// Holds the count less one.
    static constexpr std::size_t kHeightCountWord = 0;
};

class CCurveMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CCurveMeasureFeature(CEngine& engine);

    /// Of the first source, and for Multi Height of the second, as last measured.
    std::span<const double> GetHeights(int source) const;

    /// In Multi Height, one unjudged result a height; otherwise the first result, judged.
    void ShowResult(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    bool Classify(CItem& item, Origin origin) override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;

    /// `count` heights of the line, each the highest about its place.
    bool FindHeights(const CItem& item, std::size_t source, int count);

    std::array<std::vector<double>, 2> m_heights;
};

class CProfileMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CProfileMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
