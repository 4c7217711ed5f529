// A geometric element described by typed coordinates: a point, a line by two points, a circle by
// its centre and diameter, or an arc by its centre, diameter and two angles, in a chosen frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

class CDefineFeatureDlg : public FormDialog {
public:
    enum Type { kPoint = 0, kLine = 1, kCircle = 2, kArc = 3 };

    CDefineFeatureDlg(std::vector<std::string> frames, int axes);

    int m_type = kPoint;
    int m_frame = 0;
    /// In display units and degrees: the first column holds the point, a line's first point or
    /// a centre; the second a line's second point, or a diameter and two angles.
    std::array<std::string, 3> m_first{"0", "0", "0"};
    std::array<std::string, 3> m_second{"0", "0", "0"};

private:
    std::vector<std::string> m_frames;
};

/// Sets up a defined feature in the dialog; true after OK.
bool SetupUserFeatureStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
