#include "app/document/hooks/app_engine.h"
#include "platform/drawing/rect.h"
#include "platform/not_built.h"

namespace kep {

bool CAppEngine::DoAreaScan(CFeature&, CItem&, LASER_STRUCT&) {
    return NotBuilt("area scan");
}

}  // namespace kep
