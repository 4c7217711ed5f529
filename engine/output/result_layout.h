// What the text lines and the spreadsheet cells have in common: titles, header items, padding, and
// the place of a feature.
//
// While features are among the results, the layout is aligned: every line opens with a feature's
// columns, and a measurement puts its name and its actual under the feature's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records/format.h"

namespace kep {

class CEngine;
class CResult;

bool IsAlignedLayout(const CEngine& engine);
/// Whether the column moves to the front in the aligned layout.
constexpr bool LeadsAlignedLayout(OutputColumn column) {
    return column == OutputColumn::Name || column == OutputColumn::Actual;
}
bool ShowsFeatureZ(const CEngine& engine);

/// Nothing for a code that is no column.
std::optional<std::string> ColumnTitle(OutputColumn column);
/// The titles of a feature's columns: name, position and two sizes.
std::vector<std::string> FeatureTitles(const CEngine& engine);
/// A feature's position in the active frame, then its sizes, in the current unit.
std::vector<double> FeatureValues(CEngine& engine, const CResult& feature);

/// Whether the operator supplies the item, in the run header.
constexpr bool IsOperatorItem(HeaderItem item) {
    return item >= HeaderItem::User && item <= HeaderItem::Serial;
}
/// Nothing for a code that is no item.
std::optional<std::string> HeaderItemText(const CEngine& engine, HeaderItem item);

/// The width to which the format pads its columns; 0 when it does not.
int ColumnWidth(const CFormat& format);
std::string Padded(const CFormat& format, std::string_view text);
/// The columns, as they are, with the format's delimiter between them.
std::string JoinColumns(const CFormat& format, const std::vector<std::string>& columns);

}  // namespace kep
