// The steps that shift or turn the frame before them by an amount that the operator types. They can
// be taught by picking, as a Frame step is, but never read their sources.
#pragma once

#include <string>

#include "engine/features/datums/frame_feature.h"

namespace kep {

class CTypedFrameFeature : public CFrameFeature {
public:
    using CFeature::GetString;

    /// Makes a step without sources.
    bool Edit(StepKind kind, int argument) override;
    bool CanModify() const override { return false; }
    /// The typed shift or turn is what the set-up edits, so there is always something to ask.
    bool CanSetup(const CItem&) const override { return true; }
    /// Here `line` is the step's line, or negative for none.
    std::string GetString(int line, const CItem& item) const override;

protected:
    CTypedFrameFeature(CEngine& engine, const FrameKind& kind) : CFrameFeature(engine, kind) {}

    /// The states that a step without sources is stored with.
    virtual void MarkAsTyped(FrameStep& step) const = 0;
    /// What follows the step's name in the program list.
    virtual std::string Description(const CItem& item) const = 0;

private:
    bool Classify(CItem& item) override;
};

class CTranslateFrameFeature : public CTypedFrameFeature {
public:
    explicit CTranslateFrameFeature(CEngine& engine);

private:
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
    void MarkAsTyped(FrameStep& step) const override;
    std::string Description(const CItem& item) const override;
};

class CRotateFrameFeature : public CTypedFrameFeature {
public:
    explicit CRotateFrameFeature(CEngine& engine);

    bool Setup(CItem& item) override;

private:
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
    void MarkAsTyped(FrameStep& step) const override { step.SetAxis(FrameAxis::Y); }
    std::string Description(const CItem& item) const override;
};

}  // namespace kep
