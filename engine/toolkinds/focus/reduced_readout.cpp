/*
 * Switches the camera to a smaller input mode for as long as the object lives, and back again at
 * its end. The constructor notes the full input and the tool's position, then either opens a
 * readout window about the tool or takes a smaller image about the same middle. Both look for the
 * first mode that holds the tool's upright box, and change nothing when there is none. The
 * destructor acts only after a reduction.
 */
#include "engine/toolkinds/focus/reduced_readout.h"

#include <algorithm>
#include <cstdlib>

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

// Read, the first tells whether there is a readout window; written, it brackets the change to it.
constexpr CameraAdjustment kReadoutWindow{500};
constexpr CameraAdjustment kWindowLeft{501};
constexpr CameraAdjustment kWindowTop{502};
constexpr CameraAdjustment kWindowWidth{503};
constexpr CameraAdjustment kWindowHeight{504};

/// Cameras from this type up may have input modes of several sizes.
constexpr int kFirstCameraTypeWithModes = 20;
// Added once to the whole width and height, which leaves about five pixels on either side of a
// centred tool.
constexpr int kWindowMargin = 10;

/// Along one axis: about `middle`, as far as the image allows.
int WindowStart(int middle, int window, int image) {
    // With a window of 400 in an image of 1000, a middle of 900 gives 700, which is past 600 and
    // becomes 598; a middle of 100 gives -100 and becomes 0.
    const int start = middle - window / 2;
    return std::max(start >= image - window ? image - window - 2 : start, 0);
}

}  // namespace

ReducedReadout::ReducedReadout(CEngine& engine, CImageToolFeature& tool)
    : m_engine{engine},
      m_tool{tool},
      m_fullInput{tool.Camera().GetInput()},
      m_fullPosition{tool.GetPos()} {
    const CVision& camera = tool.Camera();
    if (camera.GetType() < kFirstCameraTypeWithModes ||
        camera.GetAdjustment(CameraAdjustment::ScaledByView) != 0)
        return;
    if (camera.GetAdjustment(kReadoutWindow) > 0)
        OpenWindow();
    else
        ShrinkAboutMiddle();
}

ReducedReadout::~ReducedReadout() {
    if (!m_isReduced)
        return;
    m_tool.Camera().ChangeInput(m_fullInput);
    m_engine.ChangeImageSize(m_tool.IsA());
    // The tool may have been moved into the window's coordinates, which mean nothing in the full
    // image.
    m_tool.SetPos(m_fullPosition);
}

/// Of the upright box about the tool.
Size ReducedReadout::ToolExtent() const {
    const auto [along, across] = m_tool.GetSize();
    if (m_tool.GetFocusType() == FocusType::Circle)
        return {2 * across, 2 * across};
    // The tool's size counts from its centre, hence the doubling. Two neighbouring corners are
    // enough, as the other two mirror them: 40 by 30 unturned gives a box of 80 by 60.
    const Point one = TurnedOffset(along, across, m_tool.GetDirection());
    const Point other = TurnedOffset(-along, across, m_tool.GetDirection());
    return {2 * std::max(std::abs(one.x), std::abs(other.x)),
            2 * std::max(std::abs(one.y), std::abs(other.y))};
}

// The sizes of the modes lie at consecutive adjustment numbers, so the mode is added to the first.
Size ReducedReadout::SizeOfMode(int mode) const {
    const auto read = [&](CameraAdjustment first) {
        return m_tool.Camera().GetAdjustment(CameraAdjustment{static_cast<int>(first) + mode});
    };
    return {read(CameraAdjustment::ViewWidth), read(CameraAdjustment::ViewHeight)};
}

/// Neither the camera's first mode nor its last is a reduction.
std::optional<int> ReducedReadout::FirstModeLargerThan(Size needed) const {
    // Of five modes, 1 to 3 are tried. The first that fits wins, even if a later one is smaller,
    // and one of exactly the needed size does not fit.
    for (int mode = 1; mode < m_tool.Camera().GetInputTotal() - 1; ++mode) {
        if (const Size size = SizeOfMode(mode);
            size.width > needed.width && size.height > needed.height)
            return mode;
    }
    return std::nullopt;
}

void ReducedReadout::OpenWindow() {
    const Size extent = ToolExtent();
    const auto mode =
        FirstModeLargerThan({extent.width + kWindowMargin, extent.height + kWindowMargin});
    if (!mode)
        return;

    CVision& camera = m_tool.Camera();
    const Size window = SizeOfMode(*mode);
    // Worked out while the camera still gives the full image, whose size limits the corner.
    const Point corner{WindowStart(m_fullPosition.x, window.width, camera.GetImageWidth()),
                       WindowStart(m_fullPosition.y, window.height, camera.GetImageHeight())};
    camera.SetAdjustment(kWindowLeft, corner.x);
    camera.SetAdjustment(kWindowTop, corner.y);
    camera.SetAdjustment(kWindowWidth, window.width);
    camera.SetAdjustment(kWindowHeight, window.height);
    camera.SetAdjustment(kReadoutWindow, 1);
    camera.ChangeInput(*mode);
    Sleep(100ms);
    m_engine.ChangeImageSize(m_tool.IsA());
    camera.SetAdjustment(kReadoutWindow, 0);
    // In the window the tool's place counts from the corner: 900 with a corner at 598 becomes 302.
    m_tool.SetPos(m_fullPosition - corner);
    m_isReduced = true;
}

void ReducedReadout::ShrinkAboutMiddle() {
    const Size extent = ToolExtent();
    const Point offset = m_fullPosition - Rect::Of(m_tool.Camera().GetImageSize()).Center();
    // The image shrinks evenly about its middle, so an offset counts on both sides: a box 80 wide,
    // 100 off the middle, needs a mode wider than 280.
    const auto mode = FirstModeLargerThan(
        {extent.width + 2 * std::abs(offset.x), extent.height + 2 * std::abs(offset.y)});
    if (!mode)
        return;

    m_tool.Camera().ChangeInput(*mode);
    m_engine.ChangeImageSize(m_tool.IsA());
    m_isReduced = true;
}

}  // namespace kep
