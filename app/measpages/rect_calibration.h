// The page that calibrates the camera's pixel size on a target of known size in the middle of the
// picture: a square, a circle or a rectangle. The target is found from grey-level gradients along
// the middle row and column, measured with pairs of edge tools, and its typed size over its size
// in pixels is the new pixel size. On a circle it can also take the current lens's offset.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/setup/calibration_target.h"
#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;
class CVision;
class CZoom;
struct OpticsSettings;

/// The target's box as the grey-level search finds it, in pixels.
struct TargetBox {
    int centerX = 0;
    int centerY = 0;
    int halfX = 0;
    int halfY = 0;
};

/// Searches the middle row and then the middle column from 50 pixels inside the border towards
/// the middle, for the first gradient above half the row's steepest. Empty when a search reaches
/// the middle.
std::optional<TargetBox> FindTargetEdges(const CVision& camera);

/// Takes the size of the target from the operator's own tool: an ellipse tool's axes, or twice a
/// circle tool's radius. Empty when the tool cannot run.
std::optional<TargetSize> MeasureTargetByTool(CEngine& engine);

/// Whether X and Y differ by more than the settings allow, in percent of their mean.
bool PixelRatioExceedsLimit(const OpticsSettings& optics, double pixelX, double pixelY);

/// The lens offsets against lens 0, which outlive the page: the position taken on lens 0 and the
/// offsets of the current lens from it, in inches.
struct LensOffsetCalibration {
    bool calculate = false;
    int referenceChoice = 0;  ///< On a zoom: 0 takes the offsets from step 0, 1 from step 10.
    std::array<double, 3> reference{};
    std::array<double, 3> offsets{};
};

class CCalibrateRectPage : public FormPage {
public:
    enum Target { kSquare = 0, kCircle = 1, kRectangle = 2 };

    /// Starts from the engine's pixel size and the zoom's current lens.
    CCalibrateRectPage(CEngine& engine, CZoom& zoom, LensOffsetCalibration& lens);

    /// Find and measure the target in the camera's picture, after the page's messages.
    std::optional<TargetSize> FindCircleTarget();
    std::optional<TargetSize> FindRectTarget();

    /// The Calibrate button. False, with the old values kept, when the target was not measured.
    bool OnCalibrate();

    /// What the opener sets before the page shows, and reads after OK; inches and inches per
    /// pixel. What the operator did not edit or calibrate comes back exactly as it was given.
    int m_type = kSquare;
    double m_sizeX = 1.0 / 25.4;
    double m_sizeY = 1.0 / 25.4;
    double m_newPixelX = 0;
    double m_newPixelY = 0;

    bool m_withinArea = true;
    bool m_enableOffset = false;
    bool m_calculateOffset = false;
    std::string m_status;

private:
    void OnInit() override;
    bool OnApply() override;

    /// Whether the operator's round tool may give the size.
    bool AreaOption() const;
    void TakeLensOffset();

    CEngine& m_engine;
    CZoom& m_zoom;
    LensOffsetCalibration& m_lens;
    double m_oldPixelX = 0;
    double m_oldPixelY = 0;
    std::array<double, 2> m_offset{};  ///< of the current lens, inches
    TargetBox m_box;
};

}  // namespace kep
