#include "app/document/hooks/app_engine.h"
#include "app/document/hooks/header_entry.h"
#include "platform/drawing/rect.h"
#include "platform/not_built.h"

namespace kep {

bool EditRunHeader(HeaderEntry&) {
    return NotBuilt("run header dialog");
}

bool HasRunHeaderDialog() {
    return false;
}

void CAppEngine::ShowPassFailMag(std::span<const CResult* const>, std::chrono::milliseconds) {
    NotBuilt("result pop-up");
}

void CAppEngine::ShowPromptMag(int, int, const std::string&, const std::string&) {
    NotBuilt("instruction dialog");
}

bool CAppEngine::DoAreaScan(CFeature&, CItem&, LASER_STRUCT&) {
    return NotBuilt("area scan");
}

}  // namespace kep
