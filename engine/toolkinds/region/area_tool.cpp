/*
 * Measures a region by grey value, as a pixel count or as a histogram, and writes what it finds
 * into m_Tool. Search picks the way by mode: the finder does the counting, and AreaToolResult puts
 * the figures into the record. FillHistogramArea applies the same band to a bitmap, so that a user
 * can see what would count. Drawing and the wizard work on the same position and sizes, with the
 * shape deciding between rectangle, disc and ring.
 */
#include "engine/toolkinds/region/area_tool.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "engine/core/control.h"
#include "engine/tools/base/tool_painter.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

constexpr ToolTraits kTraits{.type = ToolType::Area,
                             .name = EngineText::AreaTool,
                             .outline = OutlineShape::Rectangle,
                             .gives = {KindBit::Point, KindBit::AreaTool, KindBit::Area},
                             .searchDisplay = SearchDisplay::LeftToHost,
                             .followsOnOverlay = true};

constexpr int kWhiteLevel = 255;

OutlineShape OutlineOf(AreaShape shape) {
    switch (shape) {
    case AreaShape::Disc: return OutlineShape::Disc;
    case AreaShape::Ring: return OutlineShape::Ring;
    default: return OutlineShape::Rectangle;
    }
}

}  // namespace

CAreaTool::CAreaTool(CEngine& engine) : CFinderTool{engine, kTraits} {}

std::string CAreaTool::GetString(int) const {
    const std::string name = CImageToolFeature::GetString();
    // The comparison rests on the order of AreaMode: what comes after Count has no text here and
    // keeps the plain name.
    if (Mode() > AreaMode::Count)
        return name;
    const EngineText mode = Mode() == AreaMode::Count       ? EngineText::CountMode
                            : Mode() == AreaMode::Histogram ? EngineText::Histogram
                                                            : EngineText::Area;
    return fmt::format("{}, {}", name, GetTextEntry(mode));
}

void CAreaTool::Reset() {
    ResetPosition();
    SetSize({60, 80});
    SetPole(5);
    SetInterval(1);
    // The band starts out as 50 to 255, and polarity Any counts inside it, so a fresh tool counts
    // whatever is at least 50 bright.
    SetFixThreshold(50);
    SetRelThreshold(kWhiteLevel);
    EnableExpected(false);
    EnableFocus(true);
    SetPolarity(Polarity::Any);
    ResetResult();
}

// Measuring

bool CAreaTool::Search() {
    if (Mode() == AreaMode::Histogram)
        return TakeHistogram();
    if (Mode() > AreaMode::Count)
        return false;

    const CONTROL_STRUCT& control = m_engine.GetControl();
    const double pixels = m_finder.MeasureArea();
    // Only the centre is taken from the finder's record. It goes in before the area, which is kept
    // as the centre's z.
    m_Tool.SetCenter(m_finder.GetTool().GetCenter());
    AreaToolResult result{m_Tool};
    // Pixels need not be square, so both sides enter: 2500 pixels of 0.001 by 0.002 inches make
    // 0.005 square inches.
    result.SetArea(pixels * control.pixelX * control.pixelY);
    result.SetPixelCount(pixels);
    return true;
}

bool CAreaTool::TakeHistogram() {
    // A failed histogram returns before m_Tool is touched.
    if (!m_finder.CalcHistogram())
        return false;
    const GreyRange range = m_finder.GetGreyRange();
    // A histogram has no centroid, so the tool's own position serves as the centre.
    m_Tool.SetCenter(ToEdge(GetPos()));
    AreaToolResult{m_Tool}.SetGreys(range.mostFrequent, range.lowest, range.highest);
    // Takes entries 0 to 254, in order of grey value, so the histogram must hold at least 255 of
    // them.
    for (const int count : std::span{m_finder.GetHistogram()}.first(kWhiteLevel))
        m_Tool.m_pEdge.push_back({static_cast<double>(count), 0.0});
    return true;
}

int CAreaTool::FillHistogramArea(std::span<std::uint8_t> bitmap, Size size, const Rect& region,
                                 int low, int high) {
    constexpr std::array<std::uint8_t, 3> kMark{0xFF, 0, 0};
    const int bits = Camera().GetBits();
    const std::size_t pixelBytes = bits / 8;
    // Nothing is written unless the whole bitmap fits, with rows packed without padding: 640 by
    // 480 at 24 bits needs 921600 bytes.
    if ((bits != 8 && bits != 24) || size.IsEmpty() ||
        bitmap.size() < pixelBytes * size.width * size.height)
        return 0;

    const FrameView frame = Camera().PinFrame();
    // The bitmap and the frame may differ in size; keeping to their overlap holds both the read
    // and the write within bounds.
    const Size seen = Rect::Of(size).Intersected(Rect::Of(frame.GetSize())).GetSize();
    const bool countsInside = GetPolarity() == Polarity::Any;
    int marked = 0;
    ForEachPixelIn(IsRound() ? AreaPieces(m_Tool, Shape()) : std::vector{region}, seen,
                   [&](Point pixel) {
                       const int grey = frame.At(pixel.x, pixel.y);
                       // With a band of 50 to 200, grey 120 is marked under polarity Any, and 30
                       // or 230 under another polarity.
                       if ((grey >= low && grey <= high) != countsInside)
                           return;
                       // The bitmap is stored bottom row first: in a height of 480, image row 0
                       // lands in row 479.
                       const std::size_t row = size.height - 1 - pixel.y;
                       std::copy_n(kMark.begin(), pixelBytes,
                                   &bitmap[pixelBytes * (row * size.width + pixel.x)]);
                       ++marked;
                   });
    return marked;
}

// The wizard

bool CAreaTool::CanDoWizard() const {
    return m_engine.GetToolWizardTotal() == 2 || m_engine.GetToolWizardTotal() == 4;
}

bool CAreaTool::DoWizard() {
    if (!CanDoWizard())
        return false;
    const std::vector<Point> points = m_engine.GetToolWizardPoints();
    const int count = m_engine.GetToolWizardTotal();
    Point sum;
    for (const Point point : points)
        sum = sum + point;
    // The check above leaves a count of 2 or 4, so this never divides by zero. The division drops
    // fractions.
    const Point center{sum.x / count, sum.y / count};

    ToolSize size;
    // Sizes are half the sides. Corners (100, 100) and (200, 160) give centre (150, 130) and size
    // (50, 30); the opposite corner is as far away but for rounding, so one is enough. Of four
    // points, the farthest in each direction decides.
    for (const Point point : std::span{points}.first(count == 2 ? 1 : count))
        size = {std::max(size.x, std::abs(point.x - center.x)),
                std::max(size.y, std::abs(point.y - center.y))};
    SetPos(center);
    SetSize(size);
    return true;
}

// Drawing

void CAreaTool::Draw(ToolPainter& painter) {
    // The region does not turn with the part, so neither may its handles.
    m_Tool.m_dDirection = 0.0;
    // The shape can change between two drawings, so the outline is chosen anew before the handles
    // are drawn.
    UseOutline(OutlineOf(Shape()));

    DrawRegion(painter, 0);
    if (painter.NeedsDoubleLines())
        DrawRegion(painter, 1);
    // In histogram mode the centre is just the tool's position, so a cross would mark nothing
    // measured.
    if (painter.HasFreshResult() && Mode() != AreaMode::Histogram)
        DrawCentroid(painter);
    painter.DrawHandles();
}

void CAreaTool::DrawRegion(ToolPainter& painter, int wider) const {
    const ToolSize size{painter.GetSize().x + wider, painter.GetSize().y + wider};
    if (!IsRound())
        return painter.DrawRect(painter.Pos(), size, 0.0);
    // A ring has size x and size y as the radii of its two circles; a disc uses y alone.
    if (Shape() == AreaShape::Ring)
        painter.DrawArc(painter.Pos(), size.x);
    painter.DrawArc(painter.Pos(), size.y);
}

/// Larger and bolder on a scaled display.
void CAreaTool::DrawCentroid(ToolPainter& painter) const {
    const auto [x, y] = TruncateToPixel(painter.Scale() * m_Tool.GetCenter());
    const int extent = painter.IsScaled() ? 20 : 10;
    const int spread = painter.IsScaled() ? 1 : 0;
    // A spread of 1 draws three crosses, shifted by -1, 0 and 1 along the diagonal; a spread of 0
    // draws one.
    for (int shift = -spread; shift <= spread; ++shift)
        m_engine.ToolDrawCross(x + shift, y + shift, extent, extent);
}

}  // namespace kep
