// The header that each channel gets before its first result.
#include <iterator>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/program/run_header.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/channels/output_state.h"
#include "engine/output/link_settings.h"
#include "engine/output/result_layout.h"
#include "platform/text/text.h"

namespace kep {
namespace {

using Texts = std::vector<std::string>;

constexpr SheetCell kRightwards{.column = 1, .row = 0};
constexpr SheetCell kDownwards{.column = 0, .row = 1};

Texts HeaderLines(CEngine& engine, FormatTarget target) {
    Texts lines;
    engine.GetHeader(target, lines);
    return lines;
}

// The cell is a copy, so the caller's own position does not move. An empty text still uses up its
// cell: three texts sent downwards from row 1 fill rows 1, 2 and 3 even if the second is blank.
void PokeCells(CEngine& engine, SheetCell cell, SheetCell step, const Texts& texts) {
    for (const std::string& text : texts) {
        engine.DDEPoke(Conversation::Sheet, engine.SetDDEColRow(cell.column, cell.row), text);
        cell = {cell.column + step.column, cell.row + step.row};
    }
}

/// A text program's sheet has the result name in its first cell, and the values two rows below.
void StartPlainSheet(CEngine& engine) {
    PokeCells(engine, {}, kDownwards, {engine.GetControl().currentResultFileName});
    engine.GetSheetPosition().column = 1;
    engine.GetSheetPosition().row = 3;
}

Texts SheetTitles(const CEngine& engine) {
    const CFormat& format = engine.GetFormat(FormatTarget::Dde);
    const bool aligned = IsAlignedLayout(engine);

    // In the aligned layout the feature titles stand in for the columns that lead it, so the loop
    // skips those columns to keep them from appearing twice.
    Texts titles = aligned ? FeatureTitles(engine) : Texts{};
    for (const OutputColumn column : format.m_arrOutput) {
        if (!(aligned && LeadsAlignedLayout(column)))
            titles.push_back(ColumnTitle(column).value_or(""));
    }
    // Padding comes before the run header's names are inserted, so those names go out unpadded.
    for (std::string& title : titles)
        title = Padded(format, title);

    const DdeProperties entries = format.GetDdeProperties();
    if (entries == DdeProperties::BeforeResults || entries == DdeProperties::AfterResults) {
        const RunHeader& header = engine.GetRunHeader();
        // Only the filled names are added, and BeforeResults puts them ahead of the feature titles
        // too.
        titles.insert(entries == DdeProperties::BeforeResults ? titles.begin() : titles.end(),
                      header.names.begin(), std::next(header.names.begin(), header.FilledCount()));
    }
    return titles;
}

}  // namespace

bool OutputFacet::OutPrintHeader() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    // A channel that is switched off counts as success, so false is left to mean a real failure.
    if (!ResultsChooseChannels(control) && control.outputPrint == 0)
        return true;
    return engine.PrintList(HeaderLines(engine, FormatTarget::Print));
}

bool OutputFacet::OutFileHeader() {
    CEngine& engine = Engine();
    CONTROL_STRUCT& control = engine.GetControl();
    if (!ResultsChooseChannels(control) && !IsDataFileOn(control))
        return true;
    // The trimmed name is stored back into the settings, so later users of it see the same text. A
    // name of blanks only ends up empty and fails here.
    control.currentResultFileName = Trim(control.currentResultFileName);
    if (control.currentResultFileName.empty())
        return false;
    // Header lines go only into a text data file. With another kind the method succeeds without
    // writing.
    return KindOfDataFile(control) != DataFileKind::Text ||
           AppendDataLines(m_state->files.TextData(engine),
                           HeaderLines(engine, FormatTarget::File));
}

bool OutputFacet::OutComportHeader() {
    return SendComLines(HeaderLines(Engine(), FormatTarget::File));
}

bool OutputFacet::OutDDEHeader() {
    CEngine& engine = Engine();
    if (!engine.IfDDEConnected(Conversation::Sheet))
        return false;
    // The plain table gets its heading in the first run alone, and later runs leave the sheet as
    // it is.
    if (engine.GetControl().resultFormat == kPlainTableFormat) {
        if (engine.GetRunCounter() == 1)
            StartPlainSheet(engine);
        return true;
    }

    std::string& reference = engine.GetDDEConv(Conversation::Sheet).item2;
    // The upper-case form is kept in the conversation itself. A reference that cannot be read as a
    // cell gives way to a default SheetCell.
    reference = Upper(reference);
    SheetCell cell = engine.GetDDEColRow(reference).value_or(SheetCell{});

    const CFormat& format = engine.GetFormat(FormatTarget::Dde);
    if (format.GetDdeProperties() == DdeProperties::Header) {
        for (const Texts& row : {engine.GetRunHeader().names, engine.GetRunHeader().values}) {
            PokeCells(engine, cell, kRightwards, row);
            // Names and values take a row each, and the header items follow beneath: from row 1,
            // names are in 1, values in 2 and items start in 3.
            ++cell.row;
        }
    }
    Texts items;
    for (const HeaderItem item : format.m_arrHeader)
        items.push_back(HeaderItemText(engine, item).value_or(""));
    PokeCells(engine, cell, kDownwards, items);

    // Passing the start position itself means that the check on row or column in OutDDETitle is
    // met.
    if (engine.GetSheetSettings().mode == SheetSettings::kOwnCellMode)
        OutDDETitle(engine.GetSheetPosition().startColumn, engine.GetSheetPosition().startRow, {});
    return true;
}

bool OutputFacet::OutDDETitle(int column, int row, std::string_view text) {
    CEngine& engine = Engine();
    if (engine.GetControl().resultFormat == kPlainTableFormat) {
        if (engine.GetRunCounter() == 1)
            PokeCells(engine, {column, row - 1}, kRightwards, {std::string{text}});
        return true;
    }

    const SheetPosition& position = engine.GetSheetPosition();
    const bool alongRow = engine.GetSheetSettings().RunsAlongRow();
    // Titles belong only beside the first line of results. Any later row, or column when results
    // run downwards, returns false and sends nothing.
    if (alongRow ? row != position.startRow : column != position.startColumn)
        return false;
    // The titles take the line just before the results: with results along row 5 they go into row
    // 4, and with results down column 5 into column 4.
    if (alongRow)
        PokeCells(engine, {column, row - 1}, kRightwards, SheetTitles(engine));
    else
        PokeCells(engine, {column - 1, row}, kDownwards, SheetTitles(engine));
    return true;
}

}  // namespace kep
