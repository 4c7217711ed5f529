// The steps that collect measured values in numbered result buffers, so that a statistics step
// can evaluate many measurements together, for instance those of a loop.
//
// The Create step stands for its buffer: Add and Clear steps find it by name and read its number
// at every use, so they follow when the buffers are renumbered.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/features/collecting/point_buffer_step.h"
#include "engine/features/outline/picking_feature.h"

namespace kep {

/// The steps keep their buffer as the point-buffer steps do: the Create step holds the number, and
/// an Add or a Clear step names the Create step first.
class ResultBufferStep : public PointBufferStep {
public:
    using PointBufferStep::PointBufferStep;

    /// Of an Add step: the measurements whose values it appends.
    std::span<const std::string> MeasuredNames() const { return PointNames(); }
};

class CCreateResultBufferFeature : public CFeature {
public:
    explicit CCreateResultBufferFeature(CEngine& engine)
        : CFeature(engine, StepKind::CreateResultBuffer) {}

    bool CanModify() const override { return false; }
    bool CanSetup(const CItem&) const override { return false; }

    /// Makes a new buffer and its step.
    bool Edit(StepKind kind, int argument) override;
    /// Deletes the buffer; the later ones move down.
    bool Delete(CItem& item) override;
    /// Empties the buffer, making it if it is missing.
    bool Run(CItem& item, RUN_STRUCT& run) override;

    std::string GetString(int, const CItem& item) const override { return item.m_strName; }
    bool GetSetup(CItem& item, int layout) override;
};

/// A step whose first source is the Create step of a result buffer.
class CResultBufferUserFeature : public CPickingFeature {
public:
    bool CanModify() const override { return false; }
    bool CanSetup(const CItem&) const override { return false; }

    std::string GetString(int form, const CItem& item) const override;

protected:
    using CPickingFeature::CPickingFeature;

    /// Makes the step of the picks and adds it, then does its work once.
    bool MakeFromPicks();
    /// The current number of the buffer that the named Create step stands for.
    std::optional<int> BufferOf(const std::string& createStep) const;
};

class CAddResultBufferFeature : public CResultBufferUserFeature {
public:
    explicit CAddResultBufferFeature(CEngine& engine)
        : CResultBufferUserFeature(engine, StepKind::AddResultBuffer) {}

    bool EndTeach(bool) override { return MakeFromPicks(); }
    bool Setup(CItem& item) override { return AskSetup(item); }
    /// Takes the entries of its measurements out of the buffer.
    bool Delete(CItem& item) override;
    /// Appends one entry for each measurement, whatever values it holds now.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
};

class CClearResultBufferFeature : public CResultBufferUserFeature {
public:
    explicit CClearResultBufferFeature(CEngine& engine)
        : CResultBufferUserFeature(engine, StepKind::ClearResultBuffer) {}

    bool EndTeach(bool) override { return MakeFromPicks(); }
    /// Empties each buffer named; they keep their numbers.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override { return Exactly(1, {KindBit::ResultBuffer}, " (= 1"); }
};

}  // namespace kep
