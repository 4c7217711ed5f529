// The cells of one result in the spreadsheet: a set of cells for a measurement, with the whole
// line in the general conversation too, and a row of position and sizes for a feature.
#include <fmt/printf.h>

#include "engine/core/control.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/sheet_facet.h"
#include "engine/output/measurement_columns.h"
#include "engine/output/result_layout.h"

namespace kep {
namespace {

/// A feature that has no position of its own, only sizes.
constexpr ResultUnit kWithoutPosition = ResultUnit{14};

// Relies on the order of ResultType: the feature types lie together from FeaturePosition up to,
// but not including, Other.
bool IsFeature(const CResult& result) {
    return result.m_wType >= ResultType::FeaturePosition && result.m_wType < ResultType::Other;
}

/// The general conversation takes the set as one line. Delimiter codes 2 and 3 end it with a
/// line feed in place of the last separator.
struct GeneralLine {
    explicit GeneralLine(std::uint16_t delimiter) : code{delimiter} {}

    // A separator follows every text, the last one too; codes other than 0 to 3 add none.
    void Add(const std::string& text) {
        text_ += text;
        if (code == 0 || code == 2)
            text_ += ' ';
        else if (code == 1 || code == 3)
            text_ += ',';
    }
    std::string Finished() const {
        std::string line = text_;
        // With code 3, "a" and "b" are held as "a,b," and sent as "a,b" and a line feed. Codes 0
        // and 1 keep the trailing separator.
        if ((code == 2 || code == 3) && !line.empty())
            line.back() = '\n';
        return line;
    }

    std::uint16_t code;
    std::string text_;
};

// One conversation is enough, so the cell pokes are also attempted when just the general one is
// connected.
bool AnySheetConnected(CEngine& engine) {
    return engine.IfDDEConnected(Conversation::Sheet) ||
           engine.IfDDEConnected(Conversation::General);
}

}  // namespace

void SheetFacet::PlaceResult(const CResult& result, bool withTitle) {
    CEngine& engine = Engine();
    SheetPosition& position = engine.GetSheetPosition();
    if (engine.GetSheetSettings().mode == SheetSettings::kOwnCellMode) {
        // Each result names its own cell in this mode, and a name that cannot be read leads to A1.
        // Returning here also skips the title.
        const SheetCell cell = GetDDEColRow(result.m_strCell).value_or(SheetCell{});
        position.column = cell.column;
        position.row = cell.row;
        return;
    }
    if (!withTitle)
        return;
    // The title call may move the shared position, so column and row are put back for the values
    // that follow.
    const SheetPosition before = position;
    engine.OutDDETitle(position.column, position.row, result.m_strName);
    position.column = before.column;
    position.row = before.row;
}

// Writes through the current cell, so the position ends after the last header value and whatever
// follows continues from there.
void SheetFacet::PokeHeaderValues() {
    CEngine& engine = Engine();
    const RunHeader& header = engine.GetRunHeader();
    for (std::size_t n = 0; n < header.FilledCount(); ++n)
        DDEPokeCurCell(header.values[n], true);
}

void SheetFacet::EndResult(bool endsRecord) {
    CEngine& engine = Engine();
    // In multiple-line mode with more than the bare values shown, each result takes a line of its
    // own, even in the middle of a record.
    if (endsRecord ||
        (engine.GetSheetSettings().multipleLine && !engine.IfOutputValueOnly(FormatTarget::Dde)))
        NewDDESetPos();
}

bool SheetFacet::OutDDEStep(bool endsRecord, const CResult& result) {
    CEngine& engine = Engine();
    if (!AnySheetConnected(engine) || engine.GetControl().resultScope == ResultScope::Features)
        return false;
    const CFormat& format = engine.GetFormat(FormatTarget::Dde);
    const SheetSettings& sheet = engine.GetSheetSettings();
    const DdeProperties header = format.GetDdeProperties();
    SheetPosition& position = engine.GetSheetPosition();

    // The position must be settled before anything is poked, as the header values and columns all
    // follow from it.
    PlaceResult(result, format.m_wItemTitle != 0);
    if (header == DdeProperties::BeforeResults && sheet.multipleLine)
        PokeHeaderValues();

    const MeasurementColumns columns{engine, format, result};
    // When features and measurements share the sheet, the name and actual go first, under the
    // matching feature columns. The loop below then leaves those columns out, for the general line
    // as well.
    const bool aligned = engine.GetControl().resultScope == ResultScope::Both;
    if (aligned) {
        for (const std::string& text : columns.Leading())
            DDEPokeCurCell(text, true);
    }
    GeneralLine line{static_cast<std::uint16_t>(format.m_wDelimiter)};
    for (const OutputColumn column : format.m_arrOutput) {
        if (aligned && LeadsAlignedLayout(column))
            continue;
        const std::string text = columns.Text(column);
        DDEPokeCurCell(text, true);
        // NextDDECellPos has already run inside the poke and reads this count to find the end of a
        // block, so it must rise once for each value, after the poke.
        ++position.blockCount;
        line.Add(text);
    }
    // Nothing is sent for an empty line or for one that holds a lone separator.
    if (const std::string whole = line.Finished(); whole.size() > 1)
        engine.DDEPoke(Conversation::General, whole);

    if (header == DdeProperties::AfterResults && sheet.multipleLine)
        PokeHeaderValues();
    EndResult(endsRecord);
    return true;
}

bool SheetFacet::OutFeatureDDEStep(bool endsRecord, const CResult& result) {
    CEngine& engine = Engine();
    if (!AnySheetConnected(engine) || !IsFeature(result))
        return false;
    const CFormat& format = engine.GetFormat(FormatTarget::Dde);
    const SheetSettings& sheet = engine.GetSheetSettings();
    const DdeProperties header = format.GetDdeProperties();
    const int digits = engine.GetResultDigit(result);

    PlaceResult(result, false);
    if (header == DdeProperties::BeforeResults && sheet.multipleLine)
        PokeHeaderValues();

    DDEPokeCurCell(result.m_strName, true);
    std::vector<double> values = FeatureValues(engine, result);
    // The two position values are dropped and two blank cells written in their place, so the sizes
    // stay in the same columns as for other features. This needs at least two values in the list.
    if (result.m_wUnit == kWithoutPosition) {
        values.erase(values.begin(), values.begin() + 2);
        DDEPokeCurCell("", true);
        DDEPokeCurCell("", true);
    }
    // Writes a fixed number of decimals: with 3 digits, 1.5 becomes "1.500".
    for (const double value : values)
        DDEPokeCurCell(fmt::sprintf("%.*f", digits, value), true);
    // Blanks take up the width of the measurement columns, so the position moves past them as it
    // would for a measurement.
    for (int n = engine.GetMeasureOutputWidth(FormatTarget::Dde, true); n > 0; --n)
        DDEPokeCurCell("", true);

    if (header == DdeProperties::AfterResults && sheet.multipleLine)
        PokeHeaderValues();
    EndResult(endsRecord);
    return true;
}

}  // namespace kep
