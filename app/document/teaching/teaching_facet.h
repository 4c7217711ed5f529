// Adding steps to the program, at the operator's command.
#pragma once

#include <cstdint>
#include <optional>

#include "app/document/document_facet.h"

namespace kep {

enum class StepKind : std::uint16_t;
enum class ToolType : std::uint16_t;

class TeachingFacet : public DocumentFacet<TeachingFacet> {
public:
    /// For a step that needs nothing picked. The argument is the kind's own. False when refused.
    bool InsertStep(StepKind kind, int argument = 0);

    /// Begins teaching a step that is built on others or on tool hits. While a teach runs, or with
    /// Ctrl held, the kind waits its turn. False when the password is refused.
    bool TeachStep(StepKind kind, int argument = 0);
    /// The operator confirms the teach. False when no step came of it.
    bool FinishTeach();
    /// Drops what has been taught so far. A program that was saved when the teach began counts as
    /// saved again.
    void CancelTeach();
    void RemoveLastTeachPoint();
    /// Picks the step at that line (the active one when negative) for the step being taught.
    void AddStepToTeach(int line);
    /// Enters the active image tool, or in probe mode the probe's position, as a step.
    void TeachActiveFeature();

    /// Builds the tool that the tool wizard's positions describe, of that type or, without one, of
    /// the type their number suggests; then ends the wizard. False when the engine could not.
    bool RunToolWizard(std::optional<ToolType> type = {});
    /// The tool wizard ends without making steps: a teach that it interrupted is over, as a
    /// cancelled one is.
    void EndTeachInterruptedByWizard() { EndTeachOf(false); }

    std::optional<StepKind> PendingTeachKind() const { return m_pendingKind; }
    void ClearPendingTeachKind() { m_pendingKind.reset(); }

private:
    void SyncLensWithOptics();
    void MakeAutomaticDatum();
    void FitPartGraphics();
    /// On the small models a distance, circle, angle or line width ends once it has its hits.
    void FinishOnceEnoughIsPicked();

    /// What a teach can leave in the program: steps, the internal items that they are built on,
    /// and the tool records of its hits.
    struct ProgramExtent {
        int steps = 0;
        int internalItems = 0;
        int tools = 0;
        bool operator==(const ProgramExtent&) const = default;
    };
    ProgramExtent Extent() const;
    /// The hits of a teach mark the program changed. A teach that ends leaving the program as it
    /// found it takes the mark back from a program that had none.
    void EndTeachOf(bool madeStep);

    std::optional<StepKind> m_pendingKind;
    struct TeachStart {
        bool modified = false;
        ProgramExtent extent;
    };
    /// Empty while no teach runs.
    std::optional<TeachStart> m_teachStart;
};

}  // namespace kep
