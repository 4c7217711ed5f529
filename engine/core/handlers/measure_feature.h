// What all measurements share: a first result, judging and listing results, and pausing the run on
// a failed part. A kind supplies its Calculation, which fills in the actual values.
#pragma once

#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/records/step_view.h"

#include <array>

namespace kep {

/// The fields of a step that mean the same for every measurement.
class MeasureStep : public StepView {
public:
    using StepView::StepView;

    static constexpr int kNoTolerance = 0;  ///< The result is shown bare, and always passes.
    static constexpr int kPlusMinus = 1;

    /// One of the two above; positions have further modes.
    int ToleranceMode() const { return Light(kToleranceLight); }
    void SetToleranceMode(int mode) { SetLight(kToleranceLight, mode); }
    bool IsToleranced() const { return ToleranceMode() != kNoTolerance; }

    PrintCondition Print() const { return Light<PrintCondition>(kPrintLight); }
    void SetPrint(PrintCondition print) { SetLight(kPrintLight, print); }

    ProjectionPlane Plane() const { return Light<ProjectionPlane>(kPlaneLight); }
    void SetPlane(ProjectionPlane plane) { SetLight(kPlaneLight, plane); }

    /// How many points the last calculation gathered, for the kinds that gather any.
    int PointCount() const { return Item().m_wLight[kPointCountLight]; }
    void SetPointCount(std::size_t count) {
        Edit().m_wLight[kPointCountLight] =
            static_cast<std::uint16_t>(count < UINT16_MAX ? count : UINT16_MAX);
    }

    /// Until `CMeasureFeature::Create`, the word of the tolerance mode says what the result's unit
    /// is.
    ResultUnit UnitToCreate() const { return ResultUnit{Item().m_wLight[kToleranceLight]}; }

    /// Takes over the first two choices of a step of the same kind, whatever they mean there.
    void TakeChoicesFrom(const MeasureStep& other) {
        for (const int state : {kFirstChoiceState, kSecondChoiceState})
            SetState(state, other.State(state));
    }

private:
    static constexpr int kFirstChoiceState = 0;
    static constexpr int kSecondChoiceState = 1;
    static constexpr int kPointCountLight = 0;
    static constexpr int kPrintLight = 1;
    static constexpr int kToleranceLight = 2;
    static constexpr int kPlaneLight = 3;
};

/// A point of machine coordinates in the frame that a measurement step names. There "MCS" is the
/// machine's own coordinates, not the base frame, which lies where the stage stood for the first
/// step taught.
CDPoint InStepFrame(CEngine& engine, const CItem& step, CDPoint point);

class CMeasureFeature : public CFeature {
public:
    using CFeature::CFeature;
    using CFeature::GetString;

    StepCategory IsKind() const override { return StepCategory::Measurement; }
    bool IfTolerance(const CItem& item) const override;
    std::string GetString(int form, const CItem& item) const override;
    /// Gives the step one result, set up as the last measurement was, calculates it and adds it.
    bool Create(CItem item) override;
    bool Shift(CItem& item, const CDPoint& offset, int mode) override;

    /// Calculates and lists the results; stops the run once if the part is to be looked at. A step
    /// that cannot be calculated fails and lists nothing.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    /// Judges the first result, hands it to the engine, and makes its verdict the step's.
    void ShowResult(CItem& item) override;
    /// The same for every shown result, where the engine reports as a coordinate-measuring machine
    /// does. Elsewhere this is `ShowResult`.
    virtual void ShowCMMResult(CItem& item);

    /// Takes over choices, tolerances and nominals from the latest step of the same kind.
    void GetDefaultTolerance(CItem& item);
    /// Makes each measured value the nominal, unless the nominal is within 0.001 of it already.
    static void SetNominal(CItem& item);

protected:
    /// Whether the engine reports as a coordinate-measuring machine does: several results a step.
    bool ReportsAsCmm() const;
    /// `AddToProgram` for a calculated step, which is drawn. One without valid data stays so.
    CItem* AddMeasurement(CItem item);
    /// Whether the step's results go to the result list at all.
    bool IsListed(const CItem& item) const;
    /// Appends a shown result that is named after the step and set up as the last measurement was.
    CResult& AppendResult(CItem& item, ResultUnit unit);

    /// How the copy in the result list is judged. A kind whose negative values are worse than any
    /// positive one judges them with their sign.
    virtual SignRule ListedSign() const { return SignRule::FollowNominal; }

    /// By which the open loops shift X, Y and Z. Zero outside `Run`.
    std::array<double, 3> m_dRunOffset{};

private:
    double LoopShiftOfNominal(const CItem& item, std::size_t resultIndex) const;
    bool PausesFor(const CItem& item) const;
};

}  // namespace kep
