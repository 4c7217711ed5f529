/*
 * Carries an image tool through a search and on to the screen. `BeginSearch` empties the records
 * and takes the frame, the kind's search fills the record, usually by `TakeResult`, and
 * `EndSearch` publishes the outcome, restarts the video and settles the drawing. `m_Tool` holds
 * the settings and the corrected points, `m_DrawTool` the points as found, which are drawn when
 * `mapPixel` is set. `m_hasResult` links the two halves: `EndSearch` sets it, `OpenPainter` passes
 * it on and `Redraw` clears it.
 */
#include "engine/tools/base/image_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/tool_display.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr int kSearchMargin = 5;
/// Cameras of a kind from this one up to those that draw themselves show no tool after a search.
constexpr int kFirstKindUndrawnInRuns = 10;

// Kind 0 and the kinds that draw themselves show every search. In between, kind 4 shows one only
// during a run, and kind 10 not at all.
bool ShowsSearches(int cameraKind, bool running) {
    return cameraKind == 0 || cameraKind >= CameraKind::DrawsItself ||
           (running && cameraKind < kFirstKindUndrawnInRuns);
}

}  // namespace

CImageToolFeature::CImageToolFeature(CEngine& engine, const ToolTraits& traits)
    : CMyObject{traits.type}, m_engine{engine}, m_Outline{engine}, m_traits{traits} {
    m_Tool.m_wType = traits.type;
    SetPos(engine.GetImageCenter());
    SetColor(engine.GetControl().toolColor);
    Camera().SetColor(GetColor());
    m_Outline.Enable(engine.IfToolsFollowMouse());
    m_Outline.SetShape(traits.outline);
}

std::string CImageToolFeature::GetString(int) const {
    return GetTextEntry(m_traits.name);
}

// An empty mask admits every item, but asks for no tool.
bool CImageToolFeature::IfRightKind() const {
    return m_engine.GetMaskArraySize() > 0 && m_engine.IsInTeachMask(m_traits.gives);
}

CVision& CImageToolFeature::Camera() const {
    return m_engine.ToolCamera();
}

double CImageToolFeature::Ratio() const {
    return m_engine.GetRatio();
}

bool CImageToolFeature::Edit(ToolType, int) {
    m_Tool.Clear();
    m_hasResult = false;
    Show();
    return true;
}

void CImageToolFeature::Reset() {
    SetPos(m_engine.GetImageCenter());
    // Half extents, so the figure spans about 200 by 160 pixels.
    SetSize({100, 80});
    SetContrast({127, 127});
    SetColor(ToolColor::Red);
    EnablePause(true);
    SetEdgeType(EdgeType::Mean);
    EnableExpected(false);
    Show();
}

void CImageToolFeature::ResetPosition() {
    SetPos(m_engine.GetImageCenter());
    Camera().Reset();
}

void CImageToolFeature::ForgetResult() {
    m_Tool.Clear();
    m_Tool.m_seenFrom.reset();
    m_DrawTool.Clear();
    m_hasResult = false;
}

void CImageToolFeature::ResetResult() {
    m_Outline.Update(m_Tool);
    m_Tool.Clear();
    m_hasResult = false;
}

double CImageToolFeature::DefaultOutlierShare(double plain) const {
    return m_engine.GetControl().outlierType == 0 ? plain : 3.0;
}

bool CImageToolFeature::AutoTeach(AutoTeachMode) {
    // Without a collected position the tool stays where it is, and that still counts as success.
    if (const CTool* first = m_engine.GetToolWizard(0))
        SetPos(first->GetPos());
    return true;
}

bool CImageToolFeature::CanDoWizard() const {
    const int points = m_engine.GetToolWizardTotal();
    return m_traits.wizard && points >= m_traits.wizard->least && points <= m_traits.wizard->most;
}

void CImageToolFeature::ClearEdge(EdgeClearing when) {
    if (when == EdgeClearing::Always || !IfExported())
        m_Tool.Clear();
}

ToolPainter CImageToolFeature::OpenPainter() {
    // `TakeResult` fills `m_DrawTool` under the same flag, so the two tests have to agree.
    const CTool& result = m_engine.GetControl().mapPixel ? m_DrawTool : m_Tool;
    return {m_engine, m_Tool, m_Outline, result, m_hasResult};
}

void CImageToolFeature::Show() {
    if (m_engine.GetToolDisplay().showTool)
        Redraw();
}

void CImageToolFeature::ShowStored(const CTool& record) {
    // Drawing reads `m_Tool`, so the stored record has to stand in it meanwhile. `Redraw` clears
    // `m_hasResult`, hence the flag is saved and put back as well; otherwise the tool's own fresh
    // result would go undrawn.
    const CTool own = std::exchange(m_Tool, record);
    const bool fresh = m_hasResult;
    Show();
    m_Tool = own;
    m_Outline.Update(m_Tool);
    m_hasResult = fresh;
}

// The window that is to draw its content anew draws the tool with it, as it stands then; a figure
// drawn before would be wiped unseen. The result counts as shown all the same, as it would be.
void CImageToolFeature::Redraw() {
    ToolPainter painter = OpenPainter();
    if (!Camera().MarksAreWipedUnseen())
        Draw(painter);
    m_hasResult = false;
    if (DrawsOthers(painter))
        m_engine.ToolDrawOthers(0);
}

// Half as much again as the corners need, whichever way the tool is turned.
Rect CImageToolFeature::SearchRegion() const {
    // With half extents 100 and 80 the half diagonal is 128.06, and 1.5 times that is cut to 192
    // pixels on each side of the centre.
    const int reach = TruncateToPixel(1.5 * std::hypot(GetSize().x, GetSize().y));
    return Rect::Around(GetPos(), reach, reach);
}

void CImageToolFeature::BeginSearch() {
    InitImage();
    m_Tool.Clear();
    m_DrawTool.Clear();
    m_hasResult = false;
    // The region has to be set before `Snap`, which takes the frame that the finder then reads.
    Camera().SetROI(SearchRegion().Inflated(kSearchMargin, kSearchMargin));
    Camera().Snap();
}

void CImageToolFeature::TakeResult(const CTool& found) {
    if (m_engine.GetControl().mapPixel)
        m_DrawTool = found;
    // Mapping changes `m_Tool` in place, so the copy for drawing has to be made before it.
    m_Tool = found;
    m_engine.MapEdgePoints(m_Tool);
    m_engine.MapEdgePos(m_Tool);
}

void CImageToolFeature::EndSearch(bool found) {
    m_hasResult = found;
    // Counted whether or not the search succeeded, so points left by a failed one are published
    // too.
    const int points = GetEdgeTotal();
    m_Tool.m_seenFrom =
        found ? std::optional{CTool::Sighting{m_engine.GetImageCenterPos(), points}} : std::nullopt;
    m_engine.GetControl().toolEdgeTotal = points;
    Camera().Grab();
    ShowAfterSearch();
}

void CImageToolFeature::ShowAfterSearch() {
    if (m_traits.searchDisplay != SearchDisplay::UnlessHurried) {
        if (m_traits.searchDisplay == SearchDisplay::Always || Camera().GetClearType() == 0)
            Show();
        return;
    }
    const CONTROL_STRUCT& control = m_engine.GetControl();
    const bool running = m_engine.GetRunFlag();
    if (running && control.turboRun) {
        // Nothing is drawn now, and dropping the flag keeps a later `Show` from presenting this
        // result as fresh.
        m_hasResult = false;
    } else if (ShowsSearches(Camera().GetClearType(), running)) {
        Show();
        if (running && control.toolDelayAfter > 0)
            Sleep(Milliseconds{control.toolDelayAfter});
    }
}

int CImageToolFeature::FillHistogramArea(std::span<std::uint8_t> bitmap, Size size, const Rect&,
                                         int low, int high) {
    constexpr std::array<std::uint8_t, 3> kMark{0xFF, 0, 0};
    // Three bytes a pixel: 640 by 480 needs 921600. A shorter buffer is left untouched and counts
    // 0.
    if (size.IsEmpty() || bitmap.size() < kMark.size() * size.width * size.height)
        return 0;

    const FrameView frame = Camera().PinFrame();
    int marked = 0;
    auto pixel = bitmap.begin();
    for (int y = size.height - 1; y >= 0; --y) {
        for (int x = 0; x < size.width; ++x, pixel += kMark.size()) {
            // Both limits are included, and pixels outside them keep the colour they had.
            if (const int grey = frame.At(x, y); grey >= low && grey <= high) {
                std::ranges::copy(kMark, pixel);
                ++marked;
            }
        }
    }
    return marked;
}

}  // namespace kep
