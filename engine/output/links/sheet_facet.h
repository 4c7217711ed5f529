// Results in a spreadsheet: which cell comes next, how cells are named, and what goes into them.
// A record is the values of one part; a set is those of one result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

class CResult;
struct CONV_STRUCT;
struct SheetSettings;

/// Both count from 1.
struct SheetCell {
    int column = 1;
    int row = 1;
};

/// "B7".
std::string LetterNumberName(SheetCell cell);
/// "R7C2" with the default letters, in the style of that conversation's spreadsheet.
std::string CellName(const CONV_STRUCT& sheet, const SheetSettings& settings, SheetCell cell);

/// When output starts again at the first data cell although it is set to append.
enum class SheetRestart { Never = 0, ForNewProgram = 1, Always = 2 };

class SheetFacet : public Facet<SheetFacet> {
public:
    /// Whether cells are addressed otherwise than one after another from the first data cell.
    bool IfDDECell();
    /// Reads a typed reference, "B7" or "R7C2" as the settings say; nothing when it is none.
    std::optional<SheetCell> GetDDEColRow(std::string_view reference);
    /// "B7" as "R7C2"; empty when it is no reference.
    std::string ConvertDDEColRow(std::string_view reference);

    virtual void InitDDESetPos(SheetRestart restart);
    virtual void NextDDECellPos();
    virtual void NextDDESetPos();
    /// On to the next record.
    virtual void NewDDESetPos();
    /// Takes the spreadsheet's selection as the first cell, where the settings ask for that.
    bool FindDDESelect();

    virtual bool DDEPokeCurCell(std::string_view text, bool advance);
    /// Into that very cell, however the results' own cells have moved.
    virtual bool DDEPokeCell(int column, int row, std::string_view text);

    /// The cells of one result. False when no spreadsheet is connected.
    virtual bool OutDDEStep(bool endsRecord, const CResult& result);
    virtual bool OutFeatureDDEStep(bool endsRecord, const CResult& result);

private:
    bool IfMultipleLineLayout();
    /// Where the result's cells begin.
    void PlaceResult(const CResult& result, bool withTitle);
    void PokeHeaderValues();
    void EndResult(bool endsRecord);
};

}  // namespace kep
