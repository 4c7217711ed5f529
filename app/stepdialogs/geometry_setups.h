// The set-ups of the fitted and constructed lines, circles and crossings.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupLineStep(CEngine& engine, CFeature& feature, CItem& item);
/// Circles and arcs.
bool SetupCircleStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupIntersectStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
