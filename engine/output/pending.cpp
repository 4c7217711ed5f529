#include "engine/output/links/report_facet.h"
#include "engine/output/links/sheet_facet.h"
#include "platform/not_built.h"

namespace kep {

std::string SheetFacet::ConvertDDEColRow(std::string_view) {
    NotBuilt("converting a cell reference");
    return {};
}

void SheetFacet::InitDDESetPos(SheetRestart) {
    NotBuilt("spreadsheet position");
}

void SheetFacet::NextDDECellPos() {
    NotBuilt("spreadsheet position");
}

void SheetFacet::NextDDESetPos() {
    NotBuilt("spreadsheet position");
}

void SheetFacet::NewDDESetPos() {
    NotBuilt("spreadsheet position");
}

bool SheetFacet::FindDDESelect() {
    return NotBuilt("spreadsheet selection");
}

bool SheetFacet::DDEPokeCurCell(std::string_view, bool) {
    return NotBuilt("spreadsheet cells");
}

bool SheetFacet::DDEPokeCell(int, int, std::string_view) {
    return NotBuilt("spreadsheet cells");
}

bool SheetFacet::OutDDEStep(bool, const CResult&) {
    return NotBuilt("results to the spreadsheet");
}

bool SheetFacet::OutFeatureDDEStep(bool, const CResult&) {
    return NotBuilt("features to the spreadsheet");
}

bool ReportFacet::PrintList(std::span<const std::string>) {
    return NotBuilt("printing");
}

bool ReportFacet::OutPrintString(bool, std::string_view) {
    return NotBuilt("printing a line");
}

bool ReportFacet::OutPrintStep(const CResult&) {
    return NotBuilt("printing a result");
}

bool ReportFacet::OutFeaturePrintStep(const CResult&) {
    return NotBuilt("printing a feature");
}

bool ReportFacet::OutPrintTeach(const CResult&) {
    return NotBuilt("printing a taught result");
}

bool ReportFacet::PrintResult(FormatTarget) {
    return NotBuilt("printing the result list");
}

bool ReportFacet::SaveList(const std::filesystem::path&, SaveMode, std::span<const std::string>) {
    return NotBuilt("saving a list");
}

bool ReportFacet::SaveResult(const std::filesystem::path&) {
    return NotBuilt("saving the result list");
}

bool ReportFacet::SendResultFile(const std::filesystem::path&) {
    return NotBuilt("result list to a file");
}

bool ReportFacet::SaveClipboard() {
    return NotBuilt("header to the clipboard");
}

bool ReportFacet::SaveClipboardArray() {
    return NotBuilt("a run's lines to the clipboard");
}

bool ReportFacet::SendResultClipboard() {
    return NotBuilt("result list to the clipboard");
}

bool ReportFacet::SendResultRS232() {
    return NotBuilt("result list to the serial port");
}

bool ReportFacet::SendResultExcel() {
    return NotBuilt("result list to the spreadsheet");
}

}  // namespace kep
