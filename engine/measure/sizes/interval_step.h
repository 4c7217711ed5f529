// The fields of an interval measurement, whose points count two by two as pairs.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

enum class IntervalStatistic { Average = 0, Least = 1, Greatest = 2 };

enum class IntervalPairing {
    WithinPairs = 0,   ///< The width of each bar.
    BetweenPairs = 1,  ///< The pitch, from the middle of one bar to that of the next.
};

class IntervalStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    IntervalStatistic Statistic() const { return State<IntervalStatistic>(kStatisticState); }
    void SetStatistic(IntervalStatistic statistic) { SetState(kStatisticState, statistic); }

    IntervalPairing Pairing() const { return State<IntervalPairing>(kPairingState); }
    void SetPairing(IntervalPairing pairing) { SetState(kPairingState, pairing); }

    double Interval() const { return Item().m_dValue[0]; }
    void SetInterval(double inches) { Edit().m_dValue[0] = inches; }

private:
    static constexpr int kStatisticState = 0;
    static constexpr int kPairingState = 1;
};

}  // namespace kep
