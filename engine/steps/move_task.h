// One job for the move thread.
//
//     engine.AddMoveThreadTask({.name = item.m_strName, .type = TaskType::Move, .position =
//     target});
#pragma once

#include <string>

#include "devbase/motion/motion.h"

namespace kep {

/// A task of any other type is taken off the queue and does nothing.
enum class TaskType {
    None = -1,
    Idle = 0,  ///< What the thread reports before its first task.
    Move = 1,
    Jog = 2,
    Stop = 3,
    Home = 4,
    MoveToTool = 5,  ///< A move, after which the tool is repainted.
    TwoLegMove = 7,  ///< To the position, and from there to the second position.
    Probe = 11,      ///< Only leaves its name; the probe step drives the stage itself.
};

class CTask {
public:
    static constexpr int kNoId = -1;
    static constexpr int kHighestId = 30000;

    std::string name{};  ///< Of the step that asks for it.
    TaskType type = TaskType::None;
    int id = kNoId;  ///< Given when it is queued.

    // Jog and Stop
    int axis = kAllAxes;
    int direction = -1;
    JogSpeed speed = JogSpeed::Low;

    // The moves, in machine coordinates
    int toolNumber = -1;
    StagePosition position{};
    StagePosition secondPosition{};
};

}  // namespace kep
