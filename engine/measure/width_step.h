// The fields of a measurement that finds an average, a least and a greatest width.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// Which distance of the points from a line is the width.
enum class WidthFromLine { Mean = 0, Greatest = 1, Least = 2 };

class WidthStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// In the order of the results.
    double Width() const { return Item().m_dValue[0]; }
    double LeastWidth() const { return Item().m_dValue[1]; }
    double GreatestWidth() const { return Item().m_dValue[2]; }
    void SetWidth(double width) { Edit().m_dValue[0] = width; }
    void SetExtremes(double least, double greatest) {
        Edit().m_dValue[1] = least;
        Edit().m_dValue[2] = greatest;
    }

    /// Of a line-width tool, whether its least width is reported first instead of its own.
    bool ReportsLeast() const { return State<bool>(kLeastState); }
    void SetReportsLeast(bool least) { SetState(kLeastState, least); }

    WidthFromLine FromLine() const { return State<WidthFromLine>(kFromLineState); }
    void SetFromLine(WidthFromLine which) { SetState(kFromLineState, which); }

    /// A setting of the line-width tool, handed on to the steps that are built on this one.
    int ToolSetting() const { return State(kToolSettingState); }
    void SetToolSetting(int setting) { SetState(kToolSettingState, setting); }

private:
    static constexpr int kLeastState = 0;
    static constexpr int kFromLineState = 1;
    static constexpr int kToolSettingState = 3;
};

}  // namespace kep
