#include "engine/output/links/report_facet.h"
#include "platform/not_built.h"

namespace kep {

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

bool ReportFacet::SaveResult(const std::filesystem::path&) {
    return NotBuilt("saving the result list");
}

bool ReportFacet::SendResultFile(const std::filesystem::path&) {
    return NotBuilt("result list to a file");
}

}  // namespace kep
