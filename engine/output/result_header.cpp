// The lines of ResultTextFacet that head the results.
#include <algorithm>
#include <utility>

#include "engine/core/program/run_header.h"
#include "engine/engine.h"
#include "engine/output/result_layout.h"
#include "engine/output/result_text_facet.h"
#include "platform/text/text.h"

namespace kep {
namespace {

using Lines = std::vector<std::string>;

void AppendEntriesAsList(const RunHeader& header, Lines& lines) {
    constexpr std::size_t kNameWidth = 20;
    for (std::size_t i = 0; i < header.FilledCount(); ++i)
        lines.push_back(PadRight(header.names[i] + ":", kNameWidth) + header.values[i]);
}

/// Two lines, each value under its name.
void AppendEntriesAsTable(const RunHeader& header, Lines& lines) {
    std::string names;
    std::string values;
    for (std::size_t i = 0; i < header.FilledCount(); ++i) {
        const std::size_t width = std::max(Length(header.names[i]), Length(header.values[i])) + 1;
        names += PadRight(header.names[i], width);
        values += PadRight(header.values[i], width);
    }
    lines.push_back(std::move(names));
    lines.push_back(std::move(values));
}

/// The operator's items get a line each. The others share the line after those.
void AppendItems(const CEngine& engine, const CFormat& format, Lines& lines) {
    std::string shared;
    for (const HeaderItem item : format.m_arrHeader) {
        const auto text = HeaderItemText(engine, item);
        if (!text)
            continue;
        if (IsOperatorItem(item))
            lines.push_back(*text);
        else
            shared += shared.empty() ? *text : "\t " + *text;
    }
    if (!shared.empty())
        lines.push_back(std::move(shared));
}

std::string TitleLine(const CEngine& engine, const CFormat& format) {
    const bool aligned = IsAlignedLayout(engine);
    Lines titles;
    if (aligned) {
        for (const std::string& title : FeatureTitles(engine))
            titles.push_back(Padded(format, title));
    }
    for (const OutputColumn column : format.m_arrOutput) {
        const auto title = ColumnTitle(column);
        const bool shown = title && !(aligned && LeadsAlignedLayout(column));
        titles.push_back(shown ? Padded(format, *title) : "");
    }
    return JoinColumns(format, titles);
}

}  // namespace

void ResultTextFacet::GetHeader(FormatTarget target, Lines& lines) {
    if (target == FormatTarget::Screen)
        return;
    const CEngine& engine = Engine();
    const CFormat& format = engine.GetFormat(target);

    if (format.m_wFileProperties & CFormat::kPropertiesHeader) {
        if (target == FormatTarget::Print)
            AppendEntriesAsList(engine.GetRunHeader(), lines);
        else
            AppendEntriesAsTable(engine.GetRunHeader(), lines);
    }
    if (target == FormatTarget::File && !format.m_strStartSection.empty())
        lines.push_back(format.m_strStartSection);
    AppendItems(engine, format, lines);
    if (format.m_wItemTitle) {
        lines.emplace_back();
        lines.push_back(TitleLine(engine, format));
    }
}

bool ResultTextFacet::IfHeaderUserInfo(FormatTarget target) const {
    return std::ranges::any_of(Engine().GetFormat(target).m_arrHeader, IsOperatorItem);
}

}  // namespace kep
