#include "engine/core/records/result.h"
#include "engine/output/link_facet.h"
#include "engine/output/result_facet.h"
#include "engine/output/statistics_facet.h"
#include "platform/not_built.h"

namespace kep {

int ResultFacet::AddResult(CResult) {
    NotBuilt("filing a result");
    return -1;
}

void ResultFacet::GetTempResult(CResult&) {
    NotBuilt("result template");
}

void StatisticsFacet::ClearStat() {
    NotBuilt("clearing the statistics");
}

void StatisticsFacet::GenerateStatResults() {
    NotBuilt("statistics results");
}

bool StatisticsFacet::OpenStatistics(const std::filesystem::path&) {
    return NotBuilt("statistics file");
}

void StatisticsFacet::UseSimpleStatistics() {
    NotBuilt("simple statistics");
}

bool StatisticsFacet::OpenHistory(const std::filesystem::path&) {
    return NotBuilt("reading the run history");
}

bool StatisticsFacet::SaveHistory(const std::filesystem::path&) {
    return NotBuilt("saving the run history");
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

}  // namespace kep
