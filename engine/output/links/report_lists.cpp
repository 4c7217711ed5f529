#include "engine/engine.h"
#include "engine/output/links/report_facet.h"

namespace kep {

// Each line end goes out as a send of its own.
bool ReportFacet::ComPortList(std::span<const std::string> lines) {
    CEngine& engine = Engine();
    if (!engine.IfComPortOpened())
        return false;
    for (const std::string& line : lines) {
        engine.SendComString(line);
        engine.SendComString("\r\n");
    }
    return true;
}

}  // namespace kep
