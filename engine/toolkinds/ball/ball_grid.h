// The balls of a ball grid array, found anywhere in the image and judged one by one: the engine's
// point array holds a result for each.
#pragma once

#include <cassert>
#include <functional>
#include <optional>

#include "engine/core/records/result.h"
#include "engine/tools/finders/edge_struct.h"

namespace kep {

class CEngine;
class CRoundTargetFinder;
class CTool;

/// A ball of the grid as its result in the point array holds it: where it is, in image pixels;
/// its diameter, in inches, as the actual value; the share of it that voids take in place of the
/// base nominal; and, once it has failed, its number among the failures in place of the unit.
/// Borrows its result; a view of a const result only reads.
class GridBall {
public:
    explicit GridBall(CResult& result) : m_result{&result}, m_editable{&result} {}
    explicit GridBall(const CResult& result) : m_result{&result} {}
    explicit GridBall(const CResult&&) = delete;

    bool Passed() const { return m_result->Passed(); }
    double Diameter() const { return m_result->m_dActual; }
    /// False for a place of the grid where no ball was measured.
    bool Found() const { return m_result->m_dActual > 0; }
    double VoidRatio() const { return m_result->m_dBaseNominal; }
    /// From 1 for a ball that failed, out of tolerance or not found; 0 for one that passed.
    int FailureNumber() const { return static_cast<int>(m_result->m_wUnit); }

    void SetPassed(bool passed) { Edit().SetPassed(passed); }
    void SetDiameter(double inches) { Edit().m_dActual = inches; }
    void SetVoidRatio(double ratio) { Edit().m_dBaseNominal = ratio; }
    void SetFailureNumber(int number) { Edit().m_wUnit = static_cast<ResultUnit>(number); }

private:
    CResult& Edit() {
        assert(m_editable && "the view was made from a const result");
        return *m_editable;
    }

    const CResult* m_result;
    CResult* m_editable = nullptr;
};

/// What the measurement of one ball of the grid gives.
struct MeasuredBall {
    std::optional<EdgeStruct> center;  ///< In pixels, where it replaces the target's.
    double diameter = 0.0;             ///< Inches.
    double voidRatio = 0.0;
};

using BallMeasurement = std::function<std::optional<MeasuredBall>(Point target)>;

/// Replaces the engine's point array with a result at each dark round target in the image, in
/// whatever places the array has them: of the record's size y, the ball where the tool stands, of
/// the nominal ball's, and of any size between a third of the smaller and half as much again as
/// the larger. It is left empty, and the answer is false, when there is no target.
bool ListBalls(CEngine& engine, CRoundTargetFinder& finder, const CTool& record);

/// Whether the circle about the centre encloses a ball: its middle is darker than the ground just
/// outside it by more than `contrast` grey levels.
bool IsDarkBall(const CEngine& engine, Point center, int radius, double contrast);

/// Turns a ring of the ball's size into one that reaches 10 pixels to either side of its edge,
/// with a ray every 6 degrees.
void SizeForEachBall(CTool& record);

/// Measures each ball of the point array where it was found, and judges its diameter against the
/// nominal ball: those out of tolerance, and the places where no ball is measured, are numbered
/// from 1 in the array's order. A place without a ball has no diameter. Gives whether the last one
/// was measured.
bool JudgeBalls(CEngine& engine, const BallMeasurement& measure);

}  // namespace kep
