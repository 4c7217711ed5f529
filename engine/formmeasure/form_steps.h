// The fields of the form, orientation and location tolerances, and of the runout and the custom
// height measurements.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// Circularity, straightness, flatness, concentricity, parallelism, perpendicularity, angularity
/// and circular runout: one zone, measured from the step's sources.
class FormStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// The zone as measured, before the result's correction.
    double Zone() const { return Item().m_dValue[0]; }
    void SetZone(double inches) { Edit().m_dValue[0] = inches; }

    /// A straightness taken over from one line.
    double LineStraightness() const { return Item().m_dValue[3]; }
    void SetLineStraightness(double inches) { Edit().m_dValue[3] = inches; }
};

/// What a flatness reports of the signed distances from the plane through its points.
enum class FlatnessMode {
    Flatness = 0,  ///< The largest distance either side.
    CoPlane = 1,   ///< The highest above less the deepest below.
    Max = 2,       ///< The deepest below.
    Min = 3,       ///< The highest above, as a value of 0 or below.
};

class FlatnessStep : public FormStep {
public:
    using FormStep::FormStep;

    FlatnessMode Mode() const { return State<FlatnessMode>(kModeState); }
    void SetMode(FlatnessMode mode) { SetState(kModeState, mode); }

private:
    static constexpr int kModeState = 0;
};

class AngularityStep : public FormStep {
public:
    using FormStep::FormStep;

    /// From the frame's X axis, in radians.
    double NominalAngle() const { return Item().m_dScale[0]; }
    void SetNominalAngle(double radians) { Edit().m_dScale[0] = radians; }
    double MeasuredAngle() const { return Item().m_dScale[1]; }
    void SetMeasuredAngle(double radians) { Edit().m_dScale[1] = radians; }
};

/// How a feature of size takes part in its position: the tolerance mode of `MeasureStep`.
enum class PositionCondition { None = 0, Regardless = 1, Maximum = 2, Least = 3 };

/// A true position in the step's frame against its basic position.
class PositionStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    enum Result : std::size_t { kPosition, kSize, kBasicX, kBasicY, kDatumA, kDatumB, kResults };

    PositionCondition Condition() const { return PositionCondition{ToleranceMode()}; }
    void SetCondition(PositionCondition condition) {
        SetToleranceMode(static_cast<int>(condition));
    }

    FeatureOfSize Feature() const { return State<FeatureOfSize>(kFeatureState); }
    void SetFeature(FeatureOfSize feature) { SetState(kFeatureState, feature); }

    /// Whether the frame's first datum is a feature of size. Noted by each calculation.
    bool DatumHasSize() const { return State<bool>(kDatumSizeState); }
    void SetDatumHasSize(bool hasSize) { SetState(kDatumSizeState, hasSize); }

    /// Of a position of anything but a line width, in the same light: the size mode of its source.
    int SourceSizeMode() const { return Light(kAxisLight); }
    void SetSourceSizeMode(int mode) { SetLight(kAxisLight, mode); }

    /// A line width is positioned across its lines: along X, or along Y.
    bool AcrossY() const { return Light(kAxisLight) != 0; }
    void SetAcrossY(bool acrossY) { SetLight(kAxisLight, acrossY ? 1 : 0); }

    /// As taught or set up, in the step's frame.
    CDPoint Basic() const { return {Item().m_dScale[2], Item().m_dScale[3], 0}; }
    void SetBasic(const CDPoint& at) {
        Edit().m_dScale[2] = at.x;
        Edit().m_dScale[3] = at.y;
    }
    /// The basic position of the calculation in progress, shifted by the loops of a run.
    CDPoint BasicInForce() const { return {Item().m_dScale[0], Item().m_dScale[1], 0}; }
    void SetBasicInForce(const CDPoint& at) {
        Edit().m_dScale[0] = at.x;
        Edit().m_dScale[1] = at.y;
    }

    double Offset() const { return Item().m_dValue[0]; }
    void SetOffset(double inches) { Edit().m_dValue[0] = inches; }

private:
    static constexpr int kFeatureState = 2;
    static constexpr int kDatumSizeState = 3;
    static constexpr int kAxisLight = 3;
};

/// The quantity that a custom measurement computes from four heights or two planes.
enum class CustomQuantity {
    Tilt = 0,          ///< "LBT": over the two spacings
    HeightStep = 1,    ///< "DH"
    TiltMeasured = 2,  ///< "LBT1": over the points' own Y spacings
    TiltSigned = 3,    ///< "LBT2": over signed Y spacings, the other way round
    PlaneAngle = 4,    ///< "Sag2"
    HeightDelta = 5,   ///< "Delta2"
};

class CustomStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    static constexpr double kFirstSpacing = 0.16;
    static constexpr double kSecondSpacing = 0.0352;

    CustomQuantity Quantity() const { return CustomQuantity{Item().m_wGroup}; }
    void SetQuantity(CustomQuantity quantity) {
        Edit().m_wGroup = static_cast<std::uint16_t>(quantity);
    }

    double FirstSpacing() const { return Item().m_dA; }
    double SecondSpacing() const { return Item().m_dB; }
    void SetSpacings(double first, double second) {
        Edit().m_dA = first;
        Edit().m_dB = second;
    }

    double Value() const { return Item().m_dValue[0]; }
    void SetValue(double value) { Edit().m_dValue[0] = value; }

    /// Every set-up sets the first two of the second light words to 1; no run reads them.
    void MarkSetUp() { Edit().m_wLight1[0] = Edit().m_wLight1[1] = 1; }
};

}  // namespace kep
