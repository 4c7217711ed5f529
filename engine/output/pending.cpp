#include "engine/output/link_facet.h"
#include "engine/output/links/report_facet.h"
#include "engine/output/links/shared_value.h"
#include "engine/output/links/sheet_facet.h"
#include "platform/not_built.h"

namespace kep {

// No conversation can be connected yet, and no port opened.
bool LinkFacet::IfDDEConnected(Conversation) {
    return false;
}

bool LinkFacet::IfComPortOpened() {
    return false;
}

bool LinkFacet::DDEConnection(Conversation) {
    return NotBuilt("connecting a conversation");
}

bool LinkFacet::DDEDisconnection(Conversation) {
    return NotBuilt("ending a conversation");
}

bool LinkFacet::DDECheck(Conversation) {
    return NotBuilt("checking a conversation");
}

bool LinkFacet::DDEExec(Conversation, std::string_view) {
    return NotBuilt("commands over a conversation");
}

bool LinkFacet::DDEPoke(Conversation) {
    return NotBuilt("data over a conversation");
}

bool LinkFacet::DDEPoke(Conversation, std::string_view) {
    return NotBuilt("data over a conversation");
}

bool LinkFacet::DDEPoke(Conversation, std::string_view, std::string_view) {
    return NotBuilt("data over a conversation");
}

std::optional<std::string> LinkFacet::DDERequest(Conversation, std::string_view) {
    NotBuilt("requests over a conversation");
    return {};
}

bool LinkFacet::DDEInit() {
    return NotBuilt("conversation server");
}

bool LinkFacet::TCPIPOpen(const std::filesystem::path&) {
    return NotBuilt("reading the network settings");
}

bool LinkFacet::TCPIPSave(const std::filesystem::path&) {
    return NotBuilt("saving the network settings");
}

bool LinkFacet::TCPIPConnect() {
    return NotBuilt("network link");
}

bool LinkFacet::OpenComPort(int) {
    return NotBuilt("serial port for results");
}

bool LinkFacet::SendComString(std::string_view) {
    return NotBuilt("serial port for results");
}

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

bool ReportFacet::ComPortList(std::span<const std::string>) {
    return NotBuilt("list to the serial port");
}

bool ReportFacet::SendResultRS232() {
    return NotBuilt("result list to the serial port");
}

bool ReportFacet::SendResultExcel() {
    return NotBuilt("result list to the spreadsheet");
}

bool LinkFacet::ICPIPIfConnected() const {
    return NotBuilt("network link");
}

bool LinkFacet::ICPIPWaitData() {
    return NotBuilt("network link");
}

std::unique_ptr<SharedValue> SharedValue::OpenExisting(std::string_view) {
    NotBuilt("shared memory");
    return nullptr;
}

std::unique_ptr<SharedValue> SharedValue::OpenOrCreate(std::string_view) {
    NotBuilt("shared memory");
    return nullptr;
}

}  // namespace kep
