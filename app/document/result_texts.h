// A result as a line of text: on a label over the image, and in the fields of a report.
#pragma once

#include <cstdint>
#include <string>

namespace kep {

class CEngine;
class CKEDoc;
class CResult;
enum class ResultUnit : std::uint16_t;

/// "Bore = 1.5000 mm", in the units and to the digits that the result list shows.
std::string ResultText(const CKEDoc& doc, const CResult& result);
/// The value alone, as a report field shows it: an angle with a double quote after it.
std::string ReportValueText(const CEngine& engine, const CResult& result);
/// What a stored value of that kind is multiplied by to be shown: display units per inch (squared
/// or cubed for an area or a volume), degrees per radian.
double ListedFactor(const CEngine& engine, ResultUnit unit);
/// A stored value of that kind as the lists show it: in the display unit, to the display digits,
/// an angle in degrees, or in degrees, minutes and seconds where those are chosen.
std::string ListedValueText(const CEngine& engine, ResultUnit unit, double value);

}  // namespace kep
