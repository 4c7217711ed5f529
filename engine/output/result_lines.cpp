// The lines of ResultTextFacet that stand for results.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/result_layout.h"
#include "engine/output/result_text_facet.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// The rule by which the result was judged, which its deviation gives away. Printed by another,
/// an angle that has wrapped to -1 would read as +1, and a failed -5 as a perfect 5.
SignRule SignRuleOf(const CResult& result) {
    const auto misfit = [&](double actual) {
        return std::abs(actual - result.m_dNominal - result.m_dDeviation);
    };
    const bool judgedWithSign =
        result.m_dNominal < 0 || misfit(result.m_dActual) < misfit(std::abs(result.m_dActual));
    return judgedWithSign ? SignRule::Always : SignRule::FollowNominal;
}

/// The columns of a measurement's line.
class MeasurementColumns {
public:
    MeasurementColumns(const CEngine& engine, const CFormat& format, const CResult& result)
        : m_engine(engine),
          m_format(format),
          m_result(result),
          m_shown(engine.GetResolution(result)),
          m_sign(SignRuleOf(result)),
          m_judged(result) {
        JudgePlusMinus(m_judged, m_shown, m_sign);
    }

    /// The name and the actual, under a feature's name and its first size.
    std::vector<std::string> Leading() const {
        std::vector<std::string> columns(FeatureTitles(m_engine).size(), Padded(m_format, {}));
        columns.front() = Padded(m_format, m_result.m_strName);
        columns[columns.size() - 2] = Number(m_result.m_dActual);
        return columns;
    }

    std::string Text(OutputColumn column) const {
        switch (column) {
        case OutputColumn::Name: return Padded(m_format, m_result.m_strName);
        case OutputColumn::Type: return Padded(m_format, m_result.m_strTitle);
        case OutputColumn::Unit:
            return Padded(m_format, IsAngle() ? GetTextEntry(EngineText::Degree)
                                              : m_engine.GetControl().unitText);
        case OutputColumn::Actual:
            return Rounded(m_sign == SignRule::Always ? m_result.m_dActual
                                                      : std::abs(m_result.m_dActual));
        case OutputColumn::Nominal: return Rounded(m_result.m_dNominal);
        case OutputColumn::Plus: return Rounded(m_result.m_dPlus);
        case OutputColumn::Minus: return Rounded(m_result.m_dMinus);
        case OutputColumn::Deviation: return Rounded(m_judged.m_dDeviation);
        case OutputColumn::OutOfTolerance: return Rounded(m_judged.m_dOutTol);
        case OutputColumn::PassFail:
            return Padded(m_format,
                          GetTextEntry(m_result.Passed() ? EngineText::Pass : EngineText::Fail));
        }
        return {};
    }

private:
    bool IsAngle() const { return m_result.m_wUnit == ResultUnit::Angle; }

    std::string Column(double shown) const {
        return m_engine.GetStepString(shown, m_shown.digits, ColumnWidth(m_format), IsAngle());
    }
    std::string Number(double value) const { return Column(value * m_shown.factor); }
    std::string Rounded(double value) const {
        return Column(round(value * m_shown.factor, m_shown.digits));
    }

    const CEngine& m_engine;
    const CFormat& m_format;
    const CResult& m_result;
    Resolution m_shown;
    SignRule m_sign;
    CResult m_judged;  ///< Against plus and minus at the shown digits, whatever its type.
};

void AppendFeatureTable(CEngine& engine, std::vector<std::string>& lines) {
    constexpr std::size_t kNumberWidth = 6;
    constexpr std::size_t kNameWidth = 15;
    constexpr int kValueWidth = 10;

    std::string titles =
        PadRight("No.  ", kNumberWidth) + PadRight(GetTextEntry(EngineText::Label), kNameWidth);
    const std::vector<std::string> featureTitles = FeatureTitles(engine);
    for (const std::string& title : std::span{featureTitles}.subspan(1))
        titles += PadRight(title, kValueWidth);
    lines.push_back(titles);
    lines.emplace_back();

    int number = 0;
    for (const CResult& feature : engine.GetProgramFeatures()) {
        std::string line = PadRight(std::to_string(++number), kNumberWidth) +
                           PadRight(feature.m_strName, kNameWidth);
        for (const double value : FeatureValues(engine, feature))
            line += engine.GetStepString(value, engine.GetControl().displayDigits, kValueWidth);
        lines.push_back(line);
    }
}

}  // namespace

std::string ResultTextFacet::GetStep(FormatTarget target, const CResult& result) {
    const CEngine& engine = Engine();
    const CFormat& format = engine.GetFormat(target);
    const MeasurementColumns measurement{engine, format, result};
    const bool aligned = IsAlignedLayout(engine);

    std::vector<std::string> columns;
    if (aligned)
        columns = measurement.Leading();
    for (const OutputColumn column : format.m_arrOutput)
        columns.push_back(aligned && LeadsAlignedLayout(column) ? "" : measurement.Text(column));
    return JoinColumns(format, columns);
}

std::string ResultTextFacet::GetFeatureStep(FormatTarget target, const CResult& result) {
    CEngine& engine = Engine();
    const CFormat& format = engine.GetFormat(target);
    const int digits = engine.GetControl().displayDigits;

    std::vector<std::string> columns = {Padded(format, result.m_strName)};
    for (const double value : FeatureValues(engine, result))
        columns.push_back(GetStepString(value, digits, ColumnWidth(format)));
    return JoinColumns(format, columns);
}

std::string ResultTextFacet::GetTextStep(FormatTarget target, const CResult& result) {
    const CFormat& format = Engine().GetFormat(target);
    const std::string name =
        result.m_wType == ResultType::Text ? Padded(format, result.m_strName + " ") : "";
    return name + Padded(format, result.m_strLoop + " ") + result.m_strTitle;
}

std::string ResultTextFacet::GetStepString(double value, int digits, int width, bool angle) const {
    const bool degMinSec =
        angle && Engine().GetControl().angleUnit == AngleUnit::DegreesMinutesSeconds;
    std::string text = degMinSec
                           ? CompactAngleText(value)
                           : fmt::format("{:.{}f}", round(value, digits), std::max(digits, 0));
    return PadRight(text, std::max(width, 0));
}

void ResultTextFacet::GetResults(FormatTarget target, std::vector<std::string>& lines) {
    CEngine& engine = Engine();
    if (target == FormatTarget::FeatureTable)
        return AppendFeatureTable(engine, lines);

    for (int index = 0; index < engine.GetResultTotal(); ++index) {
        if (engine.GetSelectionTotal1() > 0 && !engine.IfSelected1(index))
            continue;
        const CResult& result = *engine.GetResult(index);
        if (IsMeasurementResult(result.m_wType))
            lines.push_back(GetStep(target, result));
        else if (IsFeatureResult(result.m_wType))
            lines.push_back(GetFeatureStep(target, result));
        else
            lines.push_back(GetTextStep(target, result));
    }
}

void ResultTextFacet::GetFeatureResults(FormatTarget target, std::vector<std::string>& lines) {
    for (const CResult& feature : Engine().GetProgramFeatures())
        lines.push_back(GetFeatureStep(target, feature));
}

bool ResultTextFacet::IfOutputValueOnly(FormatTarget target) const {
    return std::ranges::none_of(Engine().GetFormat(target).m_arrOutput, [](OutputColumn column) {
        return column == OutputColumn::Name || column == OutputColumn::Type ||
               column == OutputColumn::Unit || column == OutputColumn::PassFail;
    });
}

int ResultTextFacet::GetMeasureOutputWidth(FormatTarget target, bool aligned) const {
    const std::vector<OutputColumn>& columns = Engine().GetFormat(target).m_arrOutput;
    const auto leading = aligned ? std::ranges::count_if(columns, LeadsAlignedLayout) : 0;
    return CountOf(columns) - static_cast<int>(leading);
}

}  // namespace kep
