// The share of the picture between two grey levels, as the histogram window reports it.
#include <cmath>

#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "devbase/util/plane_geometry.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/text/numbers.h"

namespace kep {

// The main frame is told to update even when the count returned early, so the window follows the
// reset figures too.
void ImageCaptureFacet::ComputeThresholdArea(bool countPixels, int low, int high) {
    CountThresholdArea(countPixels, low, high);
    MainFrame().UpdateThresholdArea();
}

void ImageCaptureFacet::CountThresholdArea(bool countPixels, int low, int high) {
    // Reset first, so that a return on an unsupported depth or a failed grab does not leave the
    // figures of the previous call.
    m_thresholdArea = {};
    CEngine& engine = Engine();
    CVision& camera = engine.ToolCamera();
    // The area tool marks a grey picture in grey; the other tools mark in colour.
    const bool areaTool = engine.GetToolID() == ToolType::Area;
    const int bits = areaTool ? camera.GetBits() : 24;
    if ((bits != 8 && bits != 24) || !GrabFrame(camera, m_histogramImage, bits))
        return;
    camera.Grab();

    const CONTROL_STRUCT& control = engine.GetControl();
    // The unit factor applies to a length, so it enters once for each axis: pixels of 0.01 by 0.01
    // with a factor of 2 give 0.0004.
    const double pixelArea =
        control.pixelX * control.pixelY * control.unitFactor * control.unitFactor;
    const Size frame = m_histogramImage.GetSize();
    Rect counted = Rect::Of(frame);
    if (areaTool) {
        // The levels must be on the engine before ProcessTool runs below, since that call takes no
        // arguments.
        engine.SetToolFixThreshold(low);
        engine.SetToolRelThreshold(high);
        const DPOINT centre = engine.GetToolCenter();
        const ToolSize half = engine.GetToolSize();
        const Point at{Truncate(centre.x), Truncate(centre.y)};
        // The tool size is half the area's extent: centre (100, 80) and size (20, 10) give 80 to
        // 120 by 70 to 90, which is 4 * 20 * 10 = 800 pixels.
        counted = Rect{at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y};
        m_thresholdArea.total = 4.0 * half.x * half.y * pixelArea;
    } else {
        m_thresholdArea.total = static_cast<double>(frame.width) * frame.height * pixelArea;
    }

    int pixels = 0;
    if (countPixels) {
        // Without a tool the total is already set, while area and ratio keep their reset values.
        CImageToolFeature* tool = engine.GetToolFeature(engine.GetToolID());
        if (!tool)
            return;
        pixels =
            tool->FillHistogramArea(m_histogramImage.AccessBitmap(), frame, counted, low, high);
    }
    if (areaTool) {
        const CTool* result = engine.ProcessTool() ? engine.GetTool() : nullptr;
        // The tool's own area takes only the unit factor squared, whereas a pixel count below also
        // needs the pixel size. A failed run counts as zero area.
        m_thresholdArea.area =
            result ? AreaToolResult{*result}.Area() * control.unitFactor * control.unitFactor : 0.0;
    } else {
        m_thresholdArea.area = pixels * pixelArea;
    }
    // An area tool of zero width or height has a total of zero; the ratio then keeps its reset
    // value instead of being divided.
    if (std::abs(m_thresholdArea.total) > 0.0)
        m_thresholdArea.ratio = m_thresholdArea.area / m_thresholdArea.total;
}

}  // namespace kep
