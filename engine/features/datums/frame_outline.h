// The outline of the steps that define a datum frame. A kind says what may be picked and builds its
// frame; the outline keeps the step and the engine's chain of frames in agreement, and tells the
// image tools by how much the part is turned.
//
// A frame whose source has failed is still laid, from what that source last found, so that the
// later tools have somewhere to go; its step is not valid. A frame that cannot be built at all
// changes nothing, and stops the run.
#pragma once

#include <optional>
#include <vector>

#include "engine/features/datums/frame_steps.h"
#include "engine/features/outline/computed_feature.h"

namespace kep {

/// When the dialog of a new step opens.
enum class FirstDialog { Always, OutsideWizard, Never };

/// The mark that a frame's figure carries in its mode, stored with the program: the figures of a
/// zero, of a frame (and a zero plane) and of a primary plane are told apart by it.
enum class FrameFigure : int { Zero = 0, Frame = 1, PrimaryPlane = 2 };

/// The differences between the kinds that are plain facts.
struct FrameKind {
    StepKind kind = StepKind::None;
    NameSlot slot = NameSlot::Frame;
    /// For a kind that takes its names from another slot than the one it records.
    std::optional<NameSlot> namedIn = {};
    FrameType type = FrameType::Rotated;
    bool givesPoint = true;
    /// A frame that is measured on the part takes in the shift of the open loops, which then ends.
    bool endsLoopShift = true;
    FirstDialog firstDialog = FirstDialog::Always;
    /// None: the figure keeps the mode it has.
    std::optional<FrameFigure> figure = {};
};

/// What a kind builds on.
struct DatumBasis {
    std::vector<const CItem*> sources;
    /// The frame in force before the step, in machine coordinates.
    CFrame parent;
    /// By which the open loops shift the step.
    CDPoint loopShift;
    /// The part lies as the step is to remember it.
    bool teaching = false;
    /// While teaching, how far the part lies turned from where the step is to remember it.
    double turn = 0;

    std::vector<CDPoint> Points() const;
    CDPoint InParent(CDPoint onMachine) const;
    /// A frame that was built in the parent's coordinates.
    CFrame OnMachine(CFrame inParent) const;
};

/// The direction by which a datum tells how the part is turned.
struct Bearing {
    double angle = 0;
    /// A line points both ways, so its angle is known only up to half a turn.
    bool ofLine = false;

    static Bearing Between(const CDPoint& from, const CDPoint& to);
    static Bearing Of(const CDLine& line);
    /// The smallest turn that leads here from an earlier angle.
    double TurnSince(double earlier) const;
};

/// All in machine coordinates.
struct Datum {
    CFrame frame;
    /// What later steps take for this one's position.
    CDPoint point = frame.origin;
    /// Without one, the tools stay turned as they are.
    std::optional<Bearing> bearing = Bearing{};
    /// How far the part lies turned from where it lay when the step was taught, by the sources.
    double turn = 0;
};

/// With `step`'s axis from one point towards another. None if they coincide as seen from above.
std::optional<CFrame> FrameAlong(const CDPoint& from, const CDPoint& to, const FrameStep& step);
/// On the plane fitted to three points or more, above the origin of their coordinates.
std::optional<CFrame> FrameThrough(std::span<const CDPoint> points);
/// Parallel to a plane step: at a point step, or without one on the plane itself.
std::optional<Datum> DatumOnPlane(const CItem& plane, const CItem* point = nullptr);

class CFrameBaseFeature : public CGeometryBaseFeature {
public:
    /// The task of a handler whose next calculation is that of a copy just put into the program.
    static constexpr int kCopying = 1;

    CFrameBaseFeature(CEngine& engine, const FrameKind& kind);

    bool EndTeach(bool confirmed) override;
    bool Create(CItem item) override;
    bool CanSetup(const CItem& item) const override { return item.m_arrName.size() > 1; }
    bool Setup(CItem& item) override { return AskSetupAndRecalculate(item); }
    bool Delete(CItem& item) override { return DeleteFrame(item); }
    bool Modify(int index, CItem& item) override;

    bool Run(CItem& item, RUN_STRUCT& run) override;
    void Draw(CItem& item) override;

protected:
    /// None when the sources are too few, or give no frame.
    virtual std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const = 0;

    /// Makes a step of an item that has its sources, if any: names it, and adds it with its frame.
    bool Establish(CItem item, bool withDialog);

private:
    bool Compute(CItem& item, bool showMessages) final;

    std::optional<Datum> Lay(CItem& item, bool teaching, double turn = 0) const;
    int ParentOf(const CItem& item) const;
    bool Admit(CItem item);
    bool AddFrameOf(CItem& step);

    FrameKind m_kind;
};

}  // namespace kep
