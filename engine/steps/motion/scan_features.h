// Steps that build pictures by sweeping: a line-camera scan, and a series of pictures at rising
// heights.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// Whether a scan reads a line at each tick of the clock or at each step of the stage.
enum class ScanReference : int { Time = 0, Position = 1 };

/// A Scan or a 3D Profiling step. The profiling runs keep to their own fixed series.
class ScanStep : public StepView {
public:
    using StepView::StepView;

    static constexpr int kDefaultLines = 2000;
    static constexpr double kDefaultInterval = 0.01;

    /// How many lines a scan reads; the sample plane of a profiling.
    int Lines() const { return Item().m_wLight[kLinesWord]; }
    void SetLines(int lines) { Edit().m_wLight[kLinesWord] = static_cast<std::uint16_t>(lines); }
    /// Between lines; the resolution of a profiling.
    double Interval() const { return Item().m_dA; }
    void SetInterval(double interval) { Edit().m_dA = interval; }
    ScanReference Reference() const { return State<ScanReference>(kReferenceState); }
    void SetReference(ScanReference reference) { SetState(kReferenceState, reference); }

private:
    static constexpr int kLinesWord = 0;
    static constexpr int kReferenceState = 0;
};

/// Scan and 3D Profiling.
class CSweepFeature : public CFunctionFeature {
public:
    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;
    void Draw(CItem&) override {}

protected:
    CSweepFeature(CEngine& engine, StepKind kind, std::string_view hint, bool inserted);

    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
};

class CScanFeature : public CSweepFeature {
public:
    explicit CScanFeature(CEngine& engine);

    /// Fails when the line camera delivers no line.
    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class C3DProfilingFeature : public CSweepFeature {
public:
    explicit C3DProfilingFeature(CEngine& engine);

    static constexpr int kPlanes = 30;
    static constexpr double kPlaneStep = 0.001;

    std::string GetString(int form, const CItem& item) const override;
    /// Saves a picture at each plane and then raises Z to the next; the stage ends a whole
    /// series above where it started.
    bool Run(CItem& item, RUN_STRUCT& run) override;
};

}  // namespace kep
