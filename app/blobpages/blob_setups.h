// The set-ups of the counting steps, on the blob analysis pages.
#pragma once

namespace kep {

class CEngine;
class CFeature;
class CItem;

bool SetupCountStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupDetectingStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupCheckCountStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
