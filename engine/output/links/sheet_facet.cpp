#include "engine/output/links/sheet_facet.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLetters = kAlphabet.size();
constexpr std::size_t kMostColumnLetters = 2;

SheetCell ReadRowColumn(std::string_view reference) {
    const std::size_t row = reference.find('R');
    const std::size_t column = reference.find('C');
    if (row == reference.npos || column == reference.npos)
        return {};
    return {ToInt(reference.substr(column + 1)), ToInt(reference.substr(row + 1))};
}

std::optional<SheetCell> ReadLetterNumber(std::string_view reference) {
    const std::size_t letters = reference.find_first_not_of(kAlphabet);
    if (letters == 0 || letters == reference.npos || reference[letters] < '0' ||
        reference[letters] > '9')
        return std::nullopt;

    SheetCell cell{.row = ToInt(reference.substr(letters))};
    if (letters <= kMostColumnLetters) {
        cell.column = 0;
        for (const char letter : reference.substr(0, letters))
            cell.column = cell.column * kLetters + (letter - 'A' + 1);
    }
    return cell;
}

}  // namespace

// Column 1 is A, 26 is Z, 27 is AA.
std::string LetterNumberName(SheetCell cell) {
    std::string letters;
    for (int column = cell.column; column > 0; column = (column - 1) / kLetters)
        letters.insert(letters.begin(), kAlphabet[(column - 1) % kLetters]);
    return fmt::format("{}{}", letters, cell.row);
}

bool SheetFacet::IfDDECell() {
    return Engine().GetSheetSettings().mode > 0;
}

std::optional<SheetCell> SheetFacet::GetDDEColRow(std::string_view reference) {
    if (reference.size() < 2)
        return std::nullopt;
    if (Engine().GetSheetSettings().cellInput != 0)
        return ReadRowColumn(Upper(reference));
    return ReadLetterNumber(Upper(reference));
}

}  // namespace kep
