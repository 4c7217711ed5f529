// The set-up of a Camera step. While the dialog is open the camera shows what the step sets, and
// every slider moves it at once; OK keeps in the step what the camera then has, and Cancel gives
// the camera back what it had before.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupCameraStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
