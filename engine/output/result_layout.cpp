#include "engine/output/result_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// Indexed by the column's code.
constexpr EngineText kColumnTitles[] = {
#define KEP_RESULT_COLUMN(name, code, title, pageName) EngineText::title,
#include "engine/core/records/result_columns.inc"
#undef KEP_RESULT_COLUMN
};

// The titles and the format pages' names are found by the code.
constexpr bool CodesRunFromZero() {
    int next = 0;
#define KEP_RESULT_COLUMN(name, code, title, pageName)  \
    if (static_cast<int>(OutputColumn::name) != next++) \
        return false;
#include "engine/core/records/result_columns.inc"
#undef KEP_RESULT_COLUMN
    return true;
}
static_assert(CodesRunFromZero(), "the codes of result_columns.inc must run from 0 without a gap");

/// The value of the last entry whose name holds one of the words.
std::string EntryAbout(const RunHeader& header, std::initializer_list<std::string_view> words) {
    for (int entry = CountOf(header.names) - 1; entry >= 0; --entry) {
        const std::string name = Upper(header.names[entry]);
        if (std::ranges::any_of(words, [&](auto word) { return Contains(name, word); }))
            return ValueAt(header.values, entry);
    }
    return {};
}

std::string_view DelimiterText(Delimiter delimiter) {
    switch (delimiter) {
    case Delimiter::Space: return " ";
    case Delimiter::Comma: return ",";
    case Delimiter::Tab: return "\t";
    }
    return {};
}

}  // namespace

bool IsAlignedLayout(const CEngine& engine) {
    return TakesFeatures(engine.GetControl().resultScope);
}

bool ShowsFeatureZ(const CEngine& engine) {
    return engine.GetAxes() > 2 && engine.GetControl().featureZ;
}

std::optional<std::string> ColumnTitle(OutputColumn column) {
    if (const EngineText* title = ElementAt(kColumnTitles, static_cast<int>(column)))
        return GetTextEntry(*title);
    return std::nullopt;
}

std::vector<std::string> FeatureTitles(const CEngine& engine) {
    std::vector<std::string> titles = {GetTextEntry(EngineText::Name), "X", "Y"};
    if (ShowsFeatureZ(engine))
        titles.emplace_back("Z");
    titles.push_back(GetTextEntry(EngineText::Actual));
    titles.push_back(GetTextEntry(EngineText::Actual) + "1");
    return titles;
}

std::vector<double> FeatureValues(CEngine& engine, const CResult& feature) {
    CDPoint position{feature.m_dPos[0], feature.m_dPos[1], feature.m_dPos[2]};
    if (const int frame = engine.GetActiveFrameNumber(); frame > 0)
        engine.GetFrame(position, frame);

    std::vector<double> values = {position.x, position.y};
    if (ShowsFeatureZ(engine))
        values.push_back(position.z);
    if (feature.m_wType >= ResultType::FeatureOneValue)
        values.push_back(feature.m_dActual);
    if (feature.m_wType >= ResultType::FeatureTwoValues)
        values.push_back(feature.m_dNominal);
    for (double& value : values)
        value *= engine.GetControl().unitFactor;
    return values;
}

std::optional<std::string> HeaderItemText(const CEngine& engine, HeaderItem item) {
    const RunHeader& header = engine.GetRunHeader();
    const auto taken = engine.GetResultsTakenAt();
    switch (item) {
    case HeaderItem::FileName: return engine.GetFileName();
    case HeaderItem::Date: return taken ? taken->first : get_date();
    case HeaderItem::Time: return taken ? taken->second : get_time();
    case HeaderItem::Unit: return engine.GetControl().unitText;
    case HeaderItem::RunNumber: return std::to_string(engine.GetRunCounter());
    case HeaderItem::User: return EntryAbout(header, {"USER", "OPERATOR"});
    case HeaderItem::Part: return EntryAbout(header, {"PART", "DEVICE"});
    case HeaderItem::Lot: return EntryAbout(header, {"LOT"});
    case HeaderItem::Serial: return EntryAbout(header, {"SERIAL", "SERIES"});
    }
    return std::nullopt;
}

int ColumnWidth(const CFormat& format) {
    return format.m_wFixedLength ? format.m_wColumnWidth : 0;
}

std::string Padded(const CFormat& format, std::string_view text) {
    return PadRight(text, ColumnWidth(format));
}

std::string JoinColumns(const CFormat& format, const std::vector<std::string>& columns) {
    return fmt::to_string(fmt::join(columns, DelimiterText(format.m_wDelimiter)));
}

}  // namespace kep
