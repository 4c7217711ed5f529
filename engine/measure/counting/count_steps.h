// What the fields of the counting steps mean: a Count step that finds objects in the picture, the
// Add Count step that collects them into a count group, and the Check Count and Measure Count steps
// that judge them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records/step_view.h"

namespace kep {

/// The image borders, in the order of a Count step's flag bits.
enum class ImageSide { Left = 0, Top = 1, Right = 2, Bottom = 3 };

/// What every counting step holds: how many objects it found, and whether that passed.
class CountingStep : public StepView {
public:
    using StepView::StepView;

    int Found() const { return Item().m_wGroup; }
    void SetFound(int count) {
        Edit().m_wGroup = static_cast<std::uint16_t>(count < 0            ? 0
                                                     : count > UINT16_MAX ? UINT16_MAX
                                                                          : count);
    }
    bool Passed() const { return Item().m_wStatus != 0; }
    void SetPassed(bool passed) { Edit().m_wStatus = passed; }
    /// A Count step set so fails as soon as it finds one object.
    bool FailsOnFound() const { return State(kFailOnFoundState) > 0; }
    void SetFailsOnFound(bool fails) { SetState(kFailOnFoundState, fails); }

private:
    static constexpr int kFailOnFoundState = 2;
};

/// The analysis settings of a Count step. They are whole words, because sizes pass 255.
class CountStep : public CountingStep {
public:
    using CountingStep::CountingStep;

    static constexpr int kDefaultLow = 0, kDefaultHigh = 150, kDefaultExtra = 180;
    static constexpr int kDefaultMinimum = 25, kDefaultMaximum = 5000;

    /// Grey levels of the objects, from low to high.
    int LowThreshold() const { return Item().m_wLight[0]; }
    int HighThreshold() const { return Item().m_wLight[1]; }
    void SetThresholds(int low, int high) { Word(0, low), Word(1, high); }
    /// Objects of fewer or more pixels are dropped.
    int MinimumSize() const { return Item().m_wLight[2]; }
    int MaximumSize() const { return Item().m_wLight[3]; }
    void SetSizes(int minimum, int maximum) { Word(2, minimum), Word(3, maximum); }
    int BackgroundCheck() const { return Item().m_wLight1[0]; }
    int Filter() const { return Item().m_wLight1[1]; }
    void SetBackgroundCheck(int check) { Edit().m_wLight1[0] = static_cast<std::uint16_t>(check); }
    void SetFilter(int filter) { Edit().m_wLight1[1] = static_cast<std::uint16_t>(filter); }
    int ExtraThreshold() const { return Item().m_wLight1[7]; }
    void SetExtraThreshold(int level) { Edit().m_wLight1[7] = static_cast<std::uint16_t>(level); }

    /// The objects that touch this side are not counted.
    bool DropsAt(ImageSide side) const { return Item().m_dwFlag.Has(Flag(side)); }
    void SetDropsAt(ImageSide side, bool drops) { Edit().m_dwFlag.Set(Flag(side), drops); }

private:
    static ItemFlag Flag(ImageSide side) { return static_cast<ItemFlag>(side); }
    void Word(int n, int value) { Edit().m_wLight[n] = static_cast<std::uint16_t>(value); }
};

/// The detection settings of a Detecting step.
class DetectingStep : public CountingStep {
public:
    using CountingStep::CountingStep;

    /// Grey levels; the analysis takes them as whole numbers.
    double LowThreshold() const { return Item().m_dScale[0]; }
    double HighThreshold() const { return Item().m_dScale[1]; }
    double ExtraThreshold() const { return Item().m_dScale[2]; }
    void SetThresholds(double low, double high, double extra) {
        Edit().m_dScale[0] = low, Edit().m_dScale[1] = high, Edit().m_dScale[2] = extra;
    }
    /// Objects of fewer or more pixels are dropped.
    int MinimumSize() const { return Item().m_wLight[2]; }
    int MaximumSize() const { return Item().m_wLight[3]; }
    void SetSizes(int minimum, int maximum) {
        Edit().m_wLight[2] = static_cast<std::uint16_t>(minimum);
        Edit().m_wLight[3] = static_cast<std::uint16_t>(maximum);
    }
    int BackgroundCheck() const { return Item().m_wLight1[0]; }
    int Filter() const { return Item().m_wLight1[1]; }
    void SetBackgroundCheck(int check) { Edit().m_wLight1[0] = static_cast<std::uint16_t>(check); }
    void SetFilter(int filter) { Edit().m_wLight1[1] = static_cast<std::uint16_t>(filter); }
    bool Keeps() const { return Item().m_wLight1[2] != 0; }
    int ThresholdType() const { return Item().m_wLight1[3]; }
    void SetThresholdType(int type) { Edit().m_wLight1[3] = static_cast<std::uint16_t>(type); }
    /// Red - green, green - blue and blue - red.
    int ColourLimit(int n) const { return Item().m_wLight1[4 + n]; }
    void SetColourLimit(int n, int limit) {
        Edit().m_wLight1[4 + n] = static_cast<std::uint16_t>(limit);
    }
    /// Two words that stored programs hold, 1 and 175, and that nothing reads.
    void SetUnreadWords() {
        Edit().m_wLight[0] = 1;
        Edit().m_wLight[1] = 175;
    }
    void SetColourLimits(int limit) {
        for (int n = 4; n < 7; ++n)
            Edit().m_wLight1[n] = static_cast<std::uint16_t>(limit);
    }
    bool LocalThreshold() const { return Item().m_wLight1[7] != 0; }
    void SetSwitches(bool keeps, bool local) {
        Edit().m_wLight1[2] = keeps;
        Edit().m_wLight1[7] = local;
    }
    /// Inches.
    double KeepSize() const { return Item().m_dA; }
    double Ratio() const { return Item().m_dB; }
    void SetKeep(double inches, double ratio) { Edit().m_dA = inches, Edit().m_dB = ratio; }
    /// In a run over a matrix, the picture of a part whose first object is large enough is saved.
    bool SavesImage() const { return State(kSaveImageState) != 0; }
    void SetSavesImage(bool saves) { SetState(kSaveImageState, saves); }

private:
    static constexpr int kSaveImageState = 3;
};

/// Collects the objects of a counting step into a count group, run after run.
class AddCountStep : public CountingStep {
public:
    using CountingStep::CountingStep;

    std::string Source() const { return Item().m_arrName.empty() ? "" : Item().m_arrName[0]; }
    /// 0 to 4.
    int Group() const { return Item().m_wIndex; }
};

/// How Check Count compares the number of objects with its limit.
enum class CountOperator { Less = 0, LessOrEqual = 1, Equal = 2, GreaterOrEqual = 3, Greater = 4 };

/// Judges a counting step's objects: their number against a limit, or how many fall in each of up
/// to six size ranges.
class CheckCountStep : public StepView {
public:
    using StepView::StepView;

    static constexpr int kMostRanges = 6;

    std::string Source() const { return Item().m_arrName.empty() ? "" : Item().m_arrName[0]; }
    /// Objects whose centre lies outside this circle fall in no range. Empty for none.
    std::string Circle() const { return Item().m_arrName.size() > 1 ? Item().m_arrName[1] : ""; }
    double Limit() const { return Item().m_dValue[0]; }
    void SetLimit(double limit) { Edit().m_dValue[0] = limit; }
    /// 0 for the plain check of the number against the limit.
    int Ranges() const {
        const int n = State(kRangeState);
        return n <= 0 ? 0 : n + 1 > kMostRanges ? kMostRanges : n + 1;
    }
    void SetRanges(int ranges) { SetState(kRangeState, ranges > 1 ? ranges - 1 : 0); }
    CountOperator Operator() const { return State<CountOperator>(kOperatorState); }
    void SetOperator(CountOperator op) { SetState(kOperatorState, op); }
    /// Count group 4 keeps only the objects of the ranges that failed.
    bool KeepsFailedOnly() const { return State(kKeepState) == 1; }
    void SetKeepsFailedOnly(bool keeps) { SetState(kKeepState, keeps); }

private:
    static constexpr int kRangeState = 0;
    static constexpr int kOperatorState = 1;
    static constexpr int kKeepState = 2;
};

/// The shortest clearance between the counted objects and the edge of a reference circle.
class MeasureCountStep : public StepView {
public:
    using StepView::StepView;

    std::string Reference() const { return Item().m_arrName.empty() ? "" : Item().m_arrName[0]; }
    /// Reports the stored clearance instead of measuring.
    bool IsFrozen() const { return State(kFrozenState) != 0; }
    void SetFrozen(bool frozen) { SetState(kFrozenState, frozen); }
    double Clearance() const { return Item().m_dValue[0]; }
    void SetClearance(double inches) { Edit().m_dValue[0] = inches; }

private:
    static constexpr int kFrozenState = 0;
};

}  // namespace kep
