// A stage position that the program moves to, recorded where the stage stood when it was made.
// It is taught like a Tool step and lies in the frame in force at its line.
#pragma once

#include <optional>
#include <string>

#include "devbase/motion/axis_config.h"
#include "engine/toolkinds/steps/tool_feature.h"

namespace kep {

class CMoveToFeature : public CToolFeature {
public:
    explicit CMoveToFeature(CEngine& engine);

    /// Records the stage position as a line of its own.
    bool Edit(StepKind kind, int argument) override;
    /// Records it for the step being taught, which then refers to it.
    TeachResult Teach(StepKind kind, int argument) override;
    /// Records the position again, in the frame of the active line.
    bool Modify(int index, CItem& item) override;
    bool CanSetup(const CItem&) const override { return false; }
    bool Calculation(CItem& item, bool showMessages) override;
    /// Starts the move, or queues it; the run waits for the stage before it goes on.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool EndRun(CItem&, RUN_STRUCT&) override { return true; }

    std::string GetString(int, const CItem& item) const override { return item.m_strName; }
    bool GetSetup(CItem& item, int layout) override;

private:
    enum class Use { Line, Source };

    bool Record(Use use);
    /// Where the stage is to go, in machine coordinates.
    StagePosition Target(const CItem& item, const RUN_STRUCT& run) const;
    bool QueueMove(const CItem& item, const StagePosition& target);
    void StartMove(const StagePosition& target);

    /// The move that was queued last, until the thread has done it.
    struct Queued {
        int task;
        std::string name;
        StagePosition target;
    };
    std::optional<Queued> m_queued;
};

}  // namespace kep
