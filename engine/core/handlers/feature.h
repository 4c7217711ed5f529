// The handler of a step kind. One handler serves every step of its kind and keeps none of their
// data: all of that is in the CItem that it is handed. A kind overrides what it does differently.
//
//     class CBisectFeature : public CFeature {
//     public:
//         explicit CBisectFeature(CEngine& engine) : CFeature(engine, StepKind::Bisect) {}
//
//         bool Calculation(CItem& item, bool showMessages) override {
//             const auto points = GatherPoints(item);
//             if (points.size() != 2)
//                 return Fail(EngineText::InvalidSelection, showMessages);
//             Midpoint(points[0], points[1]).SetPoint(item);
//             item.SetValid(true);
//             return true;
//         }
//     };
#pragma once

#include "engine/core/engine_text.h"
#include "engine/core/handlers/my_object.h"
#include "engine/core/handlers/pass_fail.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/point.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

class CEngine;
struct EdgeStruct;

enum class PointOrder { AsGathered = 0, AscendingX = 1, AscendingY = 2 };

/// What the two sources of a line or a distance are. Kept in state `kSourcePairState`, with the
/// `Contact` chosen between them in state `kContactState`.
enum class SourcePair {
    TwoPoints = 1,
    PointCircle = 2,
    TwoCircles = 3,
    LinePoint = 4,
    LineCircle = 6
};
inline constexpr int kContactState = 1;
inline constexpr int kSourcePairState = 2;

/// Whether a step is being taught from a number of picks or from their points.
enum class TeachCount { Picks, Points };

class CFeature : public CMyObject<StepKind> {
public:
    /// The `form` of `GetString`: any value but `kWithoutName` puts the step's name in front.
    static constexpr int kWithoutName = 0;
    static constexpr int kWithName = -1;
    /// The `layout` of `GetSetup`: any other value gives each number a line of its own.
    static constexpr int kCompactLayout = 0;

    CFeature(CEngine& engine, StepKind kind);

    CEngine& Engine() const { return m_engine; }

    // What the kind is and allows

    virtual StepCategory IsKind() const;
    virtual std::string GetItemName() const;
    virtual bool CanModify() const { return true; }
    virtual bool CanRename() const { return true; }
    virtual bool CanSetup(const CItem&) const { return true; }
    /// Whether a step already in the program offers its set-up: teaching asks only where
    /// `CanSetup` holds, but a kind may let the operator open its dialog later in more cases.
    virtual bool CanSetupLater(const CItem& item) const { return CanSetup(item); }
    /// Whether the step is a measurement that has yet to be given tolerances.
    virtual bool IfTolerance(const CItem&) const { return false; }

    // Making and editing a step. False means that the program is as it was.

    /// Begins teaching, and is called again, with `StepKind::None`, whenever the picks change.
    virtual TeachResult Teach(StepKind, int /*argument*/) { return TeachResult::Refused; }
    /// Makes the step from the picks. `confirmed` is false for each step of a batch.
    virtual bool EndTeach(bool /*confirmed*/) { return true; }
    /// Completes a step whose sources the caller has filled in, and adds it without a dialog.
    virtual bool Create(CItem) { return true; }
    virtual bool Setup(CItem&) { return false; }
    /// The set-up of a step already in the program.
    virtual bool SetupLater(CItem& item) { return Setup(item); }
    virtual bool SetTolerance(CItem&) { return true; }
    /// Lets the operator replace the source at `index`.
    virtual bool Modify(int index, CItem& item);
    virtual bool Update(CItem&) { return false; }
    /// The step is about to leave the program.
    virtual bool Delete(CItem&) { return true; }
    /// Moves the step by minus `offset`. What `mode` means is up to the kind.
    virtual bool Shift(CItem&, const CDPoint& /*offset*/, int /*mode*/) { return true; }
    virtual bool Rotate(CItem&, double /*angle*/, int /*mode*/) { return true; }
    /// Whether the step is built on the one of exactly that name.
    virtual bool CheckDependence(const CItem& item, std::string_view name) const;

    // Running a step

    /// Works the step out from its sources, and marks it valid when that succeeds.
    virtual bool Calculation(CItem& item, bool showMessages);
    /// Whether every source holds data from this run. The item's own validity is set to the answer,
    /// unless a source does not exist.
    virtual bool CheckValid(CItem& item);
    /// False stops the run at this line. By default the step is recalculated, and the run goes on
    /// even if that fails.
    virtual bool Run(CItem& item, RUN_STRUCT& run);
    virtual bool EndRun(CItem&, RUN_STRUCT&) { return true; }
    virtual bool DoScan(CItem&) { return true; }
    /// Brings the item's figure up to date.
    virtual void Draw(CItem&) {}
    virtual void ShowResult(CItem&) {}
    virtual bool Output(CItem&) { return true; }

    /// Judges a result at the current unit and digits. Only values and zones are judged.
    void CalResultPF(ResultType type, CResult& result) const;
    /// Judges a position, at the current unit and its own digits: see `JudgePosition`.
    void CalResultPF(int toleranceMode, FeatureOfSize feature, const CDPoint& deviation,
                     const CResult& size, CResult& position) const;
    Resolution ResolutionOf(const CResult& result) const;

    // The texts of the program list and the teach prompt

    virtual std::string GetString(int form, const CItem& item) const;
    /// "Circle2 : title (detail, reference, [2], Point1)", where [2] counts the internal sources.
    std::string GetString(int form, std::string_view title, std::string_view detail,
                          const CItem& item) const;
    /// The sources alone, "[2], Point1", for `kWithoutName`; otherwise nothing.
    std::string GetSubString(int form, const CItem& item) const;
    /// Adds the count to a title that has opened a parenthesis: "Circle (>= 3 : 2) : ".
    virtual std::string GetTeachTitle(std::string_view title, TeachCount count) const;
    virtual std::string GetTeachList() const;
    virtual std::string GetTeachString(std::string_view title, TeachCount count) const;

    // The set-up list, which describes the current step. Shapes have theirs in setup_list.h.

    virtual bool GetSetup(CItem& item, int layout);
    /// The same under a heading that names the source being replaced.
    virtual bool GetModify(CItem& item, int layout, int index);

    // The points that a step is computed from, in machine coordinates

    /// The points of the item itself if it is a tool, a point buffer or a laser scan; otherwise
    /// those of its sources in their order. Sources that are missing or have no position give none.
    std::vector<CDPoint> GatherPoints(const CItem& item,
                                      PointOrder order = PointOrder::AsGathered) const;
    /// The same within a plane, for the circle finder. Edge points take the z of `item`, and a
    /// laser line counts as its one position.
    std::vector<EdgeStruct> GatherPoints(const CItem& item, ProjectionPlane plane) const;
    int CountPoints(const CItem& item) const;
    /// Of the picks made so far.
    int CountTeachPoints() const;
    /// The centroid, with the sum of the fourth values.
    static CDPoint AveragePoints(std::span<const CDPoint> points);
    /// The ends of the connection between the item's two sources: see `SourcePair`.
    [[nodiscard]] bool GetTwoPoints(const CItem& item, CDPoint& first, CDPoint& second) const;
    /// The same, or with one source the connection to it from the item's reference.
    [[nodiscard]] bool GetTwoDistPoints(const CItem& item, CDPoint& first, CDPoint& second) const;
    /// Null when the item has no such source, or the source is gone.
    CItem* Source(const CItem& item, std::size_t index) const;

    // Flags that the engine's settings have a say in. The others are read from the item.

    /// `Polar` follows the engine while its coordinate mode holds for every step; `Metric` always.
    bool GetFlag(const CItem& item, ItemFlag flag) const;
    /// Notes in the item whether it is being taught in a unit other than the inch.
    void SetSysFlag(CItem& item) const;

    // What the engine and the dialogs keep with a handler

    /// A working record for the step being taught or edited.
    virtual CItem& GetFeatureItem() { return m_Item; }
    void SetTask(int task) { m_nTask = task; }
    /// Set when the steps of this kind are due for recalculation.
    bool IfRunFlag() const { return m_bRunFlag; }
    void SetRunFlag(bool due) { m_bRunFlag = due; }
    RUN_STRUCT& GetRunStruct() { return m_RunStruct; }
    void ResetRunStruct() { m_RunStruct.m_dOffset = {}; }

protected:
    /// Tells the operator, if wanted, and returns false: `return Fail(text, showMessages);`
    static bool Fail(EngineText text, bool showMessages = true);
    /// Calculates the step afresh and returns the outcome. The step is valid afterwards only if the
    /// calculation succeeded and marked it so.
    bool Recalculate(CItem& item);

    /// Shows the title with a hint such as " (>= 3", and the picks so far.
    void ShowTeachPrompt(std::string_view hint, TeachCount count) const;
    /// Makes the picks the item's sources, and uses up the selection and the teach texts.
    void TakePicks(CItem& item);
    /// An item of this kind, with the next automatic name of `slot`.
    CItem NewItem(NameSlot slot);
    /// Marks an item that someone else has made as one of this kind.
    void Adopt(CItem& item, NameSlot slot);
    /// Puts the step into the program and returns it. One that is refused is discarded: null.
    CItem* AddToProgram(CItem item);
    /// Gives up a new step together with the internal items made for it, and returns false.
    bool Discard(const CItem& item);

    // Bodies that many kinds share

    /// For `Setup`: the host's dialog for this kind.
    bool AskSetup(CItem& item);
    /// For `Shift`: moves the item's point and redraws it.
    bool ShiftPoint(CItem& item, const CDPoint& offset);
    /// For `Delete`: removes the frame that the step made.
    bool DeleteFrame(const CItem& item);

    int m_nSubKind = 0;  ///< The user function being taught.
    int m_nTask = 0;     ///< 1 while steps are being repeated across a pattern.
    CItem m_Item;
    RUN_STRUCT m_RunStruct;

private:
    CEngine& m_engine;
    bool m_bRunFlag = false;
};

}  // namespace kep
