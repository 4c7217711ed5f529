#include "tests/kit/engine/tool_run_fixture.h"

#include <stdexcept>

#include "engine/geometry/point.h"

namespace kep {

std::string PrintToString(RunPath path) {
    constexpr const char* kNames[] = {"Direct", "MoveThread", "ManualStage"};
    return kNames[static_cast<int>(path)];
}

LineRunner::LineRunner(Workstation& ws, RunPath path) : m_ws{ws} {
    ws.engine.moveType = path == RunPath::ManualStage ? MoveType::Manual : MoveType::Motorised;
    if (path == RunPath::MoveThread)
        ws.engine.StartMoveThread(0);
    if (!ws.engine.InitRun())
        throw std::runtime_error{"The program may not run"};
    ws.engine.SetRunFlag(true);
}

LineRunner::~LineRunner() {
    m_ws.engine.SetRunFlag(false);
    m_ws.engine.EndRun();
    m_ws.engine.StopMoveThread();
}

bool LineRunner::RunLine(int line) {
    CEngine& engine = m_ws.engine;
    engine.SetRunStatus(RunStatus::Running);
    engine.SetRunLine(line);
    position.m_nLine = line;
    position.m_nSubIndex = RUN_STRUCT::kWholeLine;
    for (;;) {
        const bool goesOn = engine.Run(position);
        if (!goesOn && engine.IfWaitManualMove()) {
            MoveStageTo(engine.GetMovePoint().x, engine.GetMovePoint().y);
            if (position.m_nSubIndex >= 0)
                --position.m_nSubIndex;
        } else if (!goesOn || !(engine.IfWaitMove() || engine.IfInToolProcess())) {
            WaitUntil([&] { return engine.IfMoveThreadDone(); }, 60s);
            return goesOn;
        }
        WaitUntil([&] { return engine.IfMoveThreadDone(); }, 60s);
    }
}

bool LineRunner::RunAll() {
    for (int line = 0; line < m_ws.engine.GetTotal(); ++line) {
        if (!RunLine(line))
            return false;
    }
    return true;
}

void LineRunner::MoveStageTo(double x, double y) {
    m_ws.StandAt(x, y);
    m_ws.engine.UpdateFlyMoveThreadPos();
}

}  // namespace kep
