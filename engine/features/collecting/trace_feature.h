// The Trace step, which follows an edge from one field of view to the next with the active tool.
// It does so whenever it is calculated; a run passes it by.
#pragma once

#include <optional>

#include "engine/features/collecting/group_feature.h"
#include "platform/drawing/rect.h"

namespace kep {

/// A side of the picture, counter-clockwise from the right as seen on the screen.
enum class TraceSide { Right = 0, Top = 1, Left = 2, Bottom = 3 };

class CTraceFeature : public CRovingFeature {
public:
    explicit CTraceFeature(CEngine& engine)
        : CRovingFeature(engine, StepKind::Trace, NameSlot::Trace) {}

    bool CanModify() const override { return false; }
    bool CanRename() const override { return false; }
    /// Nothing of a trace is chosen: it follows the edge it was taught on.
    bool CanSetup(const CItem&) const override { return false; }
    bool Run(CItem&, RUN_STRUCT&) override { return true; }

    /// The side whose middle is nearest to a pixel, the first of equals. None within 1000 pixels.
    static std::optional<TraceSide> GetDirection(Point pixel, Size image);

private:
    PickTerms NextPick() const override { return Exactly(1, {KindBit::EdgeTool}, " (= 1"); }
    bool Compute(CItem& item, bool showMessages) override;
};

}  // namespace kep
