// What a running program remembers about its open loops and conditions. Neither is stored.
#pragma once

#include <array>

namespace kep {

enum class LoopKind { Counted = 0, Pattern = 2 };
enum class LoopPattern { Rectangle = 0, Circle = 1 };

/// One open Do ... While loop, or one point of a loop over positions from a file.
class CLoopPoint {
public:
    LoopKind m_nKind = LoopKind::Counted;
    LoopPattern m_nPattern = LoopPattern::Rectangle;
    int m_nStartLine = 0;
    int m_nEndLine = 0;
    int m_nLastPass = 0;  ///< passes, or a pattern's columns, less one
    int m_nPass = 0;
    int m_nLastRow = 0;
    int m_nRow = 0;
    int m_nFlag = 0;           ///< 0 until the While step has set the loop up
    double m_dDiameter = 0.0;  ///< of a circular pattern

    /// The offset from one pass to the next, or the point itself.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::array<double, 3> m_dOrigin{};  ///< the run's offset at the Do step
};

/// One If ... Endif block.
class CCondition {
public:
    bool m_bIf = true;       ///< outcome of the If test
    bool m_bElseif = false;  ///< an Elseif branch was taken
    int m_nIfLine = 0;
    int m_nElseifLine = 0;
    int m_nElseLine = 0;
};

}  // namespace kep
