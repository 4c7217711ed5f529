// What the pages of the system set-up sheet work on: the settings record, the engine and the
// devices, and the display unit that was in force when the sheet opened.
#pragma once

namespace kep {

class CEngine;
class CMotion;
class CSystemSettings;
class CVision;
class CZoom;

struct SetupContext {
    CEngine& engine;
    CSystemSettings& settings;
    CMotion& motion;
    CZoom& zoom;
    CVision& camera;
    /// Display units per inch. Lengths are shown times it and stored divided by it.
    double factor = 1.0;
};

}  // namespace kep
