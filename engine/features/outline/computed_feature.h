// The outline of every step whose geometry is computed from other steps: how it is made, how it is
// run, and when it may be trusted. A kind supplies what may be picked, its calculation and its
// figure.
//
//     class CMidpointFeature : public CComputedFeature {
//     public:
//         explicit CMidpointFeature(CEngine& engine)
//             : CComputedFeature(engine, StepKind::Bisect, NameSlot::Point, {KindBit::Point}) {}
//
//         void Draw(CItem& item) override {
//             if (OpenFigure(item))
//                 DrawPoint(item);
//         }
//
//     private:
//         PickTerms NextPick() const override { return Exactly(2, {KindBit::Point}, " (=2"); }
//         bool Compute(CItem& item, bool) override {
//             Centroid(GatherPoints(item)).SetPoint(item);
//             return true;
//         }
//     };
//
// The outline keeps two promises. A step is valid only if its calculation succeeded on sources that
// are valid themselves, so nothing of the previous part passes for this one. And a step that is
// given up leaves nothing behind, not even the tool hits that were taught for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/features/outline/picking_feature.h"

namespace kep {

class CComputedFeature : public CPickingFeature {
public:
    /// Every step of the kind is named in `slot` and offers `roles`, unless `Classify` says more.
    CComputedFeature(CEngine& engine, StepKind kind, NameSlot slot, KindMask roles);

    bool EndTeach(bool confirmed) override;
    bool Create(CItem item) override;
    bool Setup(CItem& item) override { return AskSetup(item); }

    bool Calculation(CItem& item, bool showMessages) override;
    /// A step whose source has failed is not calculated. The run goes on either way.
    bool Run(CItem& item, RUN_STRUCT& run) override;

    using CFeature::GetString;
    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;

protected:
    /// Decides from a new step's sources what it is: its states, and further roles or another name
    /// slot. False refuses these sources.
    virtual bool Classify(CItem&) { return true; }
    /// Works out the geometry, and no more. Every source that the item names exists.
    virtual bool Compute(CItem& item, bool showMessages) = 0;
    /// Takes a taught step through its calculation and its set-up; false gives it up. By default
    /// it is calculated for the dialog to show, and again with what was chosen there.
    virtual bool Settle(CItem& item);
    /// What the program list shows before the sources.
    virtual std::string Detail(const CItem&) const { return {}; }

    /// Makes a step of an item that has its sources, as the end of a teach does. It is named before
    /// `Settle` if it has a name slot by then; otherwise naming it is left to `Settle`.
    bool Complete(CItem item);
    /// Makes the item one of this kind, and classifies it.
    bool Prepare(CItem& item);
    /// Gives it the next automatic name of its slot, if it has a slot.
    void Name(CItem& item);
    /// For `Setup`: the dialog, and then a calculation whatever was answered.
    bool AskSetupAndRecalculate(CItem& item);

    /// For `GetSetup`: as a circle, a line or a point, the first of these that the step is.
    bool GetShapeSetup(const CItem& item, std::string_view title, int layout) const;

    /// In the order of their picking, without those that are gone.
    std::vector<const CItem*> Sources(const CItem& item) const;

    /// For `Draw`: false while the graphics are not kept up. Outside a run, the figure of a step
    /// with at least `fewestLinked` sources is linked to their lines.
    bool OpenFigure(CItem& item, std::size_t fewestLinked = 2) const;

private:
    NameSlot m_slot;
    KindMask m_roles;
};

/// The geometric features, whose point follows when the program is shifted.
class CGeometryBaseFeature : public CComputedFeature {
public:
    using CComputedFeature::CComputedFeature;

    bool Shift(CItem& item, const CDPoint& offset, int) override {
        return ShiftPoint(item, offset);
    }
};

}  // namespace kep
