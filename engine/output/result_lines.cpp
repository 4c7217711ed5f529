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
#include "engine/output/measurement_columns.h"
#include "engine/output/result_layout.h"
#include "engine/output/result_text_facet.h"
#include "platform/text/text.h"

namespace kep {
namespace {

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
