// The steps that collect positions in a point buffer, so that one feature can be fitted to points
// from many steps or many passes of a loop.
//
// The Create step stands for the buffer. It is valid while the buffer lacks no point that should
// have been added to it.
#pragma once

#include "engine/features/outline/picking_feature.h"

namespace kep {

class CCreatePointBufferFeature : public CFeature {
public:
    explicit CCreatePointBufferFeature(CEngine& engine)
        : CFeature(engine, StepKind::CreatePointBuffer) {}

    bool CanModify() const override { return false; }
    bool CanSetup(const CItem&) const override { return false; }

    bool Edit(StepKind kind, int argument) override;
    bool Create(CItem item) override;
    bool Delete(CItem& item) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

    std::string GetString(int, const CItem& item) const override { return item.m_strName; }
    bool GetSetup(CItem& item, int layout) override;
};

/// A step whose first source is the Create step of the buffer that it works on.
class CBufferUserFeature : public CPickingFeature {
public:
    bool CanModify() const override { return false; }
    bool CanSetup(const CItem&) const override { return false; }

    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;

protected:
    using CPickingFeature::CPickingFeature;

    /// An item of the picks, which are its only use of the teach.
    CItem ItemOfPicks();
    /// Adds the step under a number for a name, whatever name it had.
    CItem* AddNumbered(CItem item);
    /// Null when that source is gone, or is no buffer.
    CItem* BufferStepOf(const CItem& item) const;
};

class CAddPointBufferFeature : public CBufferUserFeature {
public:
    explicit CAddPointBufferFeature(CEngine& engine)
        : CBufferUserFeature(engine, StepKind::AddPointBuffer) {}

    bool EndTeach(bool) override { return Create(ItemOfPicks()); }
    bool Create(CItem item) override;
    bool Setup(CItem& item) override { return AskSetup(item); }
    bool Delete(CItem& item) override;
    bool Shift(CItem& item, const CDPoint& offset, int) override {
        return ShiftPoint(item, offset);
    }

    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    void AppendPoints(const CItem& item);
};

class CClearPointBufferFeature : public CBufferUserFeature {
public:
    explicit CClearPointBufferFeature(CEngine& engine)
        : CBufferUserFeature(engine, StepKind::ClearPointBuffer) {}

    bool Edit(StepKind, int) override { return Create({}); }
    bool EndTeach(bool confirmed) override;
    bool Create(CItem item) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

private:
    PickTerms NextPick() const override { return Exactly(1, {KindBit::PointBuffer}, " (= 1"); }
};

}  // namespace kep
