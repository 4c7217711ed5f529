/*
 * Decides which spreadsheet cell the next result value goes to, and converts between cell
 * positions and their written names. The moving position lives in the engine's SheetPosition,
 * which the methods here share. InitDDESetPos sets it from the sheet conversation's item, or
 * FindDDESelect from the user's selection; DDEPokeCurCell then writes at it and steps on through
 * NextDDECellPos. NextDDESetPos moves to the next set within a record, and NewDDESetPos begins the
 * next record or goes back to the start.
 */
#include "engine/output/links/sheet_facet.h"

#include <fmt/format.h>

#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/link_settings.h"
#include "platform/scope_exit.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLetters = kAlphabet.size();
constexpr std::size_t kMostColumnLetters = 2;
/// What a spreadsheet takes to let go of a sheet and open another.
constexpr Milliseconds kReconnectPause = 500ms;

// Without both letters the answer is the default cell, column 1 and row 1, not a failure.
SheetCell ReadRowColumn(std::string_view reference) {
    const std::size_t row = reference.find('R');
    const std::size_t column = reference.find('C');
    if (row == reference.npos || column == reference.npos)
        return {};
    // The row's text still holds what follows it, "7C2" for "R7C2", so this relies on ToInt
    // stopping at the first character that is no digit.
    return {ToInt(reference.substr(column + 1)), ToInt(reference.substr(row + 1))};
}

/// Three letters and more are no column this system writes; they leave `wide` as the column.
std::optional<SheetCell> ReadLetterNumber(std::string_view reference, int wide = 1) {
    const std::size_t letters = reference.find_first_not_of(kAlphabet);
    // Turns away text with no leading letters, text of letters alone, and letters followed by
    // something other than a digit.
    if (letters == 0 || letters == reference.npos || reference[letters] < '0' ||
        reference[letters] > '9')
        return std::nullopt;

    SheetCell cell{.column = wide, .row = ToInt(reference.substr(letters))};
    if (letters <= kMostColumnLetters) {
        // Letters count in base 26 with digits from 1 to 26, so there is no zero digit: "AA" gives
        // 1, then 1 * 26 + 1 = 27.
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
    // Taking 1 off before each division makes up for the missing zero digit. For 28, 27 % 26 = 1
    // gives "B" and 27 / 26 = 1 leaves "A" to go in front: "AB". A column of 0 or less gets no
    // letters.
    for (int column = cell.column; column > 0; column = (column - 1) / kLetters)
        letters.insert(letters.begin(), kAlphabet[(column - 1) % kLetters]);
    return fmt::format("{}{}", letters, cell.row);
}

std::string CellName(const CONV_STRUCT& sheet, const SheetSettings& settings, SheetCell cell) {
    // Only the first character of each configured letter is used, and the row comes before the
    // column.
    if (sheet.cellStyle == CellStyle::RowColumn)
        return fmt::format("{}{}{}{}", Left(settings.rowLetter, 1), cell.row,
                           Left(settings.columnLetter, 1), cell.column);
    return LetterNumberName(cell);
}

bool SheetFacet::IfDDECell() {
    return Engine().GetSheetSettings().mode > 0;
}

std::optional<SheetCell> SheetFacet::GetDDEColRow(std::string_view reference) {
    if (reference.size() < 2)
        return std::nullopt;
    // With row and column input, text of two characters or more always gives a cell, since
    // ReadRowColumn falls back to the first one. Only the letter form can answer with nothing
    // here.
    if (Engine().GetSheetSettings().cellInput != 0)
        return ReadRowColumn(Upper(reference));
    return ReadLetterNumber(Upper(reference));
}

std::string SheetFacet::ConvertDDEColRow(std::string_view reference) {
    const std::string upper = Upper(reference);
    // Text holding both letters counts as already converted and comes back in capitals, otherwise
    // unchanged.
    if (Contains(upper, "R") && Contains(upper, "C"))
        return upper;
    // The 0 marks a column of three or more letters, so "ABC12" becomes "R12C0" instead of naming
    // column 1.
    const std::optional<SheetCell> cell = ReadLetterNumber(upper, 0);
    if (!cell)
        return {};
    return fmt::format("R{}C{}", cell->row, cell->column);
}

bool SheetFacet::IfMultipleLineLayout() {
    CEngine& engine = Engine();
    return engine.GetSheetSettings().multipleLine && engine.IfOutputValueOnly(FormatTarget::Dde);
}

// Sets the start, the current cell and the set counters together, so that the later steps count
// from the same origin.
void SheetFacet::InitDDESetPos(SheetRestart restart) {
    CEngine& engine = Engine();
    if (!engine.IfDDEConnected(Conversation::Sheet) ||
        engine.GetControl().resultFormat == kPlainTableFormat)
        return;
    SheetPosition& position = engine.GetSheetPosition();
    // When appending after a finished run, the position stays where that run left it, unless the
    // caller forces a restart or asks for one on a new program and there is one.
    if (engine.GetSheetSettings().append && position.runDone &&
        (restart == SheetRestart::Never ||
         (restart == SheetRestart::ForNewProgram && !position.newProgram)))
        return;

    // This is a reference, so the capitals are stored in the conversation's item as well. An
    // unreadable item starts at A1.
    std::string& first = engine.GetDDEConv(Conversation::Sheet).item;
    first = Upper(first);
    const SheetCell start = GetDDEColRow(first).value_or(SheetCell{});
    position.startColumn = start.column;
    position.startRow = start.row;
    const CFormat& format = engine.GetFormat(FormatTarget::Dde);
    // Room for the titles, beside the record.
    if (format.m_wItemTitle != 0)
        ++(engine.GetSheetSettings().RunsAlongRow() ? position.startRow : position.startColumn);
    position.column = position.startColumn;
    position.row = position.startRow;
    position.setWidth = static_cast<int>(format.GetOutputCount());
    position.setIndex = 0;
    position.rowOffset = 0;
    position.columnOffset = 0;
    // Clearing this lets a later ForNewProgram start append again until another program sets it.
    position.newProgram = false;
}

// In the multiple-line layout the values of a block fill `multipleCount` cells across the
// record's direction, and the next block begins beside them.
void SheetFacet::NextDDECellPos() {
    CEngine& engine = Engine();
    const SheetSettings& sheet = engine.GetSheetSettings();
    SheetPosition& position = engine.GetSheetPosition();
    // In selection mode the direction is the one FindDDESelect stored; otherwise it comes straight
    // from the settings.
    const int direction =
        sheet.mode == SheetSettings::kSelectionMode ? position.direction : sheet.format;
    const bool alongRow = direction == 0;
    int& along = alongRow ? position.column : position.row;
    int& across = alongRow ? position.row : position.column;
    if (!IfMultipleLineLayout()) {
        ++along;
        return;
    }
    // With a multipleCount of 3, block counts 0 and 1 step across; at 2 the position goes back 2
    // cells and moves one along.
    if (position.blockCount >= sheet.multipleCount - 1) {
        ++along;
        across -= sheet.multipleCount - 1;
        // OutDDEStep adds 1 after each value it pokes, so -1 becomes 0 for the first value of the
        // next block.
        position.blockCount = -1;
    } else {
        ++across;
    }
}

// Works from the record's start, not from the current cell, so the number of cells actually
// written does not shift the next set. With start column 2 and a width of 3, sets begin at columns
// 2, 5 and 8.
void SheetFacet::NextDDESetPos() {
    CEngine& engine = Engine();
    SheetPosition& position = engine.GetSheetPosition();
    ++position.setIndex;
    if (engine.GetSheetSettings().RunsAlongRow())
        position.column = position.startColumn + position.setIndex * position.setWidth;
    else
        position.row = position.startRow + position.setIndex * position.setWidth;
}

void SheetFacet::NewDDESetPos() {
    CEngine& engine = Engine();
    const SheetSettings& sheet = engine.GetSheetSettings();
    SheetPosition& position = engine.GetSheetPosition();
    position.setIndex = 0;
    const bool advances = (sheet.mode == 0 && sheet.append) ||
                          (sheet.multipleLine && !engine.IfOutputValueOnly(FormatTarget::Dde));
    // Without advancing, the next record overwrites this one from the first data cell.
    if (!advances) {
        position.column = position.startColumn;
        position.row = position.startRow;
        return;
    }
    // A multiple-line record is multipleCount cells deep, so the next one must clear them all.
    const int step = IfMultipleLineLayout() ? sheet.multipleCount : 1;
    if (sheet.RunsAlongRow()) {
        position.row += step;
        position.column = position.startColumn;
    } else {
        position.row = position.startRow;
        position.column += step;
    }
    // A later start carries on from here.
    if (sheet.append)
        engine.GetDDEConv(Conversation::Sheet).item =
            LetterNumberName({position.column, position.row});
}

bool SheetFacet::DDEPokeCurCell(std::string_view text, bool advance) {
    CEngine& engine = Engine();
    const SheetPosition& position = engine.GetSheetPosition();
    // The cell is named before the position moves. The move does not depend on the poke
    // succeeding, so one failed value leaves a gap and the later ones keep their cells.
    const bool poked = engine.DDEPoke(Conversation::Sheet,
                                      engine.SetDDEColRow(position.column, position.row), text);
    if (advance)
        NextDDECellPos();
    return poked;
}

bool SheetFacet::DDEPokeCell(int column, int row, std::string_view text) {
    CEngine& engine = Engine();
    return engine.DDEPoke(
        Conversation::Sheet,
        CellName(engine.GetDDEConv(Conversation::Sheet), engine.GetSheetSettings(), {column, row}),
        text);
}

// The answer reads "[Book1]Sheet1!R3C2" or "[Book1]Sheet1!R3C2:R8C2".
bool SheetFacet::FindDDESelect() {
    CEngine& engine = Engine();
    SheetSettings& sheet = engine.GetSheetSettings();
    // True here means that there is no selection to follow, so the position is left alone.
    if (sheet.mode != SheetSettings::kSelectionMode || !engine.IfDDEConnected(Conversation::Sheet))
        return true;
    if (!engine.IfDDEConnected(Conversation::SheetSystem)) {
        engine.DDEConnection(Conversation::SheetSystem);
        Sleep(kReconnectPause);
        if (!engine.IfDDEConnected(Conversation::SheetSystem))
            return false;
    }
    const std::optional<std::string> answer =
        engine.DDERequest(Conversation::SheetSystem, "Selection");
    if (!answer)
        return false;
    // Cuts the answer at "]" and then at "!": "[Book1]Sheet1!R3C2" leaves the sheet "Sheet1" and
    // the cell "R3C2".
    const std::size_t bracket = answer->find(']');
    if (bracket == std::string::npos || bracket == 0)
        return false;
    const std::string_view sheetAndCell = std::string_view{*answer}.substr(bracket + 1);
    const std::size_t mark = sheetAndCell.find('!');
    if (mark == std::string::npos || mark == 0)
        return false;

    // The selection is answered in R and C form whatever the user types, so GetDDEColRow below
    // must read it that way; the setting is overridden only for this scope.
    const ScopedValue rowColumn{sheet.cellInput, 1};
    CONV_STRUCT& link = engine.GetDDEConv(Conversation::Sheet);
    const std::string_view sheetName = sheetAndCell.substr(0, mark);
    // The conversation is bound to one sheet through its topic. When the user has selected another
    // sheet, the topic must change before the new connection is made.
    if (!EqualNoCase(sheetName, link.topic)) {
        link.topic = sheetName;
        engine.DDEDisconnection(Conversation::Sheet);
        Sleep(kReconnectPause);
        engine.DDEConnection(Conversation::Sheet);
    }
    const std::string_view range = sheetAndCell.substr(mark + 1);
    // For a range such as "R3C2:R8C2" only the first corner counts; without a colon the whole text
    // is taken.
    const SheetCell cell = GetDDEColRow(range.substr(0, range.find(':'))).value_or(SheetCell{});
    SheetPosition& position = engine.GetSheetPosition();
    position.direction = sheet.format;
    // An unchanged selection keeps the current position, so further results go on after the
    // earlier ones. Only a newly selected cell moves the output there.
    if (cell.row != position.selectedRow || cell.column != position.selectedColumn) {
        position.selectedRow = position.startRow = position.row = cell.row;
        position.selectedColumn = position.startColumn = position.column = cell.column;
    }
    return true;
}

}  // namespace kep
