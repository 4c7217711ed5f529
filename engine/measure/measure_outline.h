// The life of a measurement step, written once for all kinds: picking its sources, making it,
// checking its sources, adjusting and judging what it measures, and listing that.
//
// A kind gives its facts as a MeasureKind and answers three questions: what may be picked next,
// which results a step has, and what it measures. See circle_measure.h for a whole one.
//
//     constexpr MeasureKind kHeight{.kind = StepKind::MeasureHeight, .slot = NameSlot::Height};
//
//     std::optional<Readings> CHeightMeasureFeature::Measure(CItem& item, bool showMessages) {
//         const auto points = GatherPoints(item);
//         if (points.size() != 2)
//             return NoReadings(EngineText::InvalidSelection, showMessages);
//         return Readings{points[1].z - points[0].z};
//     }
#pragma once

#include "engine/core/handlers/measure_feature.h"
#include "engine/measure/measure_kind.h"

#include <optional>
#include <string>
#include <vector>

namespace kep {

class CMeasureOutline : public CMeasureFeature {
public:
    using CMeasureFeature::GetString;

    CMeasureOutline(CEngine& engine, const MeasureKind& kind);

    TeachResult Teach(StepKind kind, int argument) override;
    /// A step that cannot be measured, or whose set-up is cancelled, leaves nothing behind.
    bool EndTeach(bool confirmed) override;
    bool Create(CItem item) override;
    /// The step is valid afterwards exactly if it was measured, and from valid sources.
    bool Calculation(CItem& item, bool showMessages) override;
    /// In the form that the engine reports in.
    void ShowResult(CItem& item) override;
    std::string GetString(int form, const CItem& item) const override;

protected:
    // What every kind supplies

    virtual MeasurePickRule NextPick(const Picks& picks) const = 0;
    /// At least one. The item has its name and its title by now.
    virtual std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const = 0;
    /// Stores the step's geometry and values in the item. Every source exists and is valid.
    virtual std::optional<Readings> Measure(CItem& item, bool showMessages) = 0;

    // What a kind may add, in the order in which it comes up

    /// Notes in a new step, which has only its sources yet, what follows from them. False refuses
    /// the step; the kind tells the operator why.
    virtual bool Classify(CItem&, Origin) { return true; }
    /// Completes a new step that has just been given its results.
    virtual void Prepare(CItem&, Origin) {}
    /// Takes over choices and tolerances from the latest step of the kind.
    virtual void InheritSettings(CItem& item) { GetDefaultTolerance(item); }
    /// The step's own value, which conditions and formulas read.
    virtual double MainValue(const CItem&, const Readings& readings) const {
        return readings.front();
    }
    /// The caption of the step and of its first result, where that follows the operator's choice.
    virtual std::optional<std::string> MainTitle(const CItem&) const { return std::nullopt; }
    /// Makes the part that is being taught the nominal one. `asked` if a dialog may follow.
    virtual void TakeNominals(CItem& item, bool /*asked*/) { SetNominal(item); }
    /// Judges the results afresh against the nominals just taken, each by its type.
    virtual void JudgeResults(CItem& item) const;
    /// Which results judge the step in the coordinate-measuring form.
    virtual DecidedBy DecisionOf(const CItem&) const { return m_kind.decidedBy; }
    /// What the program list shows in parentheses, before the frame and the sources.
    virtual std::string Detail(const CItem&) const { return {}; }
    /// With its sign, where the kind's values have a direction.
    SignRule ListedSign() const override {
        return m_kind.signedValues ? SignRule::Always : SignRule::FollowNominal;
    }

    // For the kinds' use

    const MeasureKind& Kind() const { return m_kind; }
    /// Tells the operator, if wanted: `return NoReadings(text, showMessages);`
    static std::nullopt_t NoReadings(EngineText text, bool showMessages);
    /// Gives a new step the marks of its kind, and its results.
    void Furnish(CItem& item, Origin origin);
    /// A result with the engine's default tolerances and digits, whatever the row's start.
    CResult MakeResult(const CItem& item, const ResultRow& row) const;
    /// The same for a step that has been measured already: `reading` is its actual and its nominal.
    CResult MakeNominalResult(const CItem& item, const ResultRow& row, double reading) const;
    /// Gives a result its adjusted actual value, and judges it.
    void Record(CResult& result, double reading) const;
    /// By its type, and with its sign where the kind's values have a direction.
    void JudgeResult(CResult& result) const;
    /// From each result's `m_dBaseNominal`, and into it.
    static void RestoreNominals(CItem& item);
    static void StoreNominals(CItem& item);
    /// Applies `MainTitle`.
    void Retitle(CItem& item) const;
    /// Makes the first result the value that the step's figure shows.
    static void DrawValue(CItem& item);
    /// A position in the step's frame; in machine coordinates when that is the base frame.
    CDPoint InOwnFrame(const CItem& item, CDPoint position) const;
    /// The line whose frame is in force for the step, also before the step is in the program.
    int FrameLineOf(const CItem& item) const;
    /// Gives the step the verdict of its results, and in the first-shown form its main value.
    void JudgeStep(CItem& item) const;
    /// The set-up lines while the operator replaces a source: the step, the kind, and the source.
    void DescribeReplacement(const CItem& item) const;

private:
    Picks GatherPicks(int variant) const;
    void AdoptAsNominal(CItem& item, bool asked);

    MeasureKind m_kind;
};

}  // namespace kep
