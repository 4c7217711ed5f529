// The set-ups of the fitted and constructed lines, circles and crossings.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupLineStep(CEngine& engine, CFeature& feature, CItem& item);
/// Circles and arcs. (The circle measurement has the plainer name.)
bool SetupCircleFitStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupIntersectStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
