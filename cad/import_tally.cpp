#include "cad/import_tally.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cad/cad_convert.h"

namespace kep {
namespace {

using Counts = std::vector<ImportTally::Count>;

void Add(Counts& counts, const KindWords& kind, int count) {
    const auto found =
        std::ranges::find(counts, kind.many, [](const auto& c) { return c.kind.many; });
    if (found == counts.end())
        counts.push_back({kind, count});
    else
        found->count += count;
}

std::string Listed(const Counts& counts) {
    std::string text;
    for (const ImportTally::Count& c : counts) {
        if (c.count == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(c.count) + " " + (c.count == 1 ? c.kind.one : c.kind.many);
    }
    return text;
}

}  // namespace

KindWords KindNamed(std::string_view one) {
    std::string many{one};
    const auto endsWith = [&](std::string_view end) { return one.ends_with(end); };
    if (endsWith("y") && one.size() > 1 &&
        std::string_view{"aeiou"}.find(one[one.size() - 2]) == std::string_view::npos)
        many.replace(many.size() - 1, 1, "ies");
    else if (endsWith("s") || endsWith("x") || endsWith("ch") || endsWith("sh"))
        many += "es";
    else
        many += "s";
    return {std::string{one}, many};
}

KindWords KindOf(const CEntity& figure) {
    if (figure.m_wKind == static_cast<std::uint16_t>(SourceKind::Vertex))
        return {"vertex", "vertices"};
    switch (figure.m_wType) {
    case EntityType::Point: return {"point", "points"};
    case EntityType::Line: return {"line", "lines"};
    case EntityType::Arc: return {"arc", "arcs"};
    case EntityType::Circle: return {"circle", "circles"};
    case EntityType::Ellipse: return {"ellipse", "ellipses"};
    default: return {"other figure", "other figures"};
    }
}

void ImportTally::PassOver(const KindWords& kind, int count) {
    Add(m_passedOver, kind, count);
}

void ImportTally::Note(std::string note) {
    if (std::ranges::find(m_notes, note) == m_notes.end())
        m_notes.push_back(std::move(note));
}

void ImportTally::Clear() {
    m_passedOver.clear();
    m_notes.clear();
}

std::string ImportSummary(std::span<const CEntity> taken, const ImportTally& tally) {
    Counts figures;
    for (const CEntity& figure : taken) {
        if (figure.m_wType != kMirrorMarker && figure.m_wType != kMirrorRecord)
            Add(figures, KindOf(figure), 1);
    }
    const std::string rest = TallySummary(tally);
    const std::string taking = figures.empty() ? "no figure" : Listed(figures);
    if (rest.empty())
        return taking;
    return taking + (tally.PassedOver().empty() ? ". " : "; ") + rest;
}

std::string TallySummary(const ImportTally& tally) {
    std::string summary;
    if (const std::string passed = Listed(tally.PassedOver()); !passed.empty())
        summary = "passed over: " + passed;
    for (const std::string& note : tally.Notes())
        summary += (summary.empty() ? "" : ". ") + note;
    return summary;
}

}  // namespace kep
