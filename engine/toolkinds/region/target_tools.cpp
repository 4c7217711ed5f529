/*
 * Finds a taught mark within the region of interest and moves the tool onto it. CTargetTool holds
 * the whole sequence of reset, teach, search and draw, while each kind passes in a Pattern with
 * its default size and the finder methods to call, and adds a DrawPattern of its own. Those method
 * pointers are called on the one m_finder, so a kind's methods must belong to CCrossTargetFinder
 * or to a base class of it.
 */
#include "engine/toolkinds/region/target_tools.h"

#include "engine/tools/base/tool_painter.h"

namespace kep {
namespace {

constexpr Point kDefaultSearchReach{300, 220};
constexpr int kFoundMarkArm = 20;

}  // namespace

CTargetTool::CTargetTool(CEngine& engine, const Pattern& pattern)
    : CFinderTool{engine,
                  {.type = pattern.type,
                   .name = pattern.name,
                   .outline = pattern.outline,
                   .gives = kGives,
                   .searchDisplay = SearchDisplay::Always}},
      m_pattern{pattern} {}

void CTargetTool::Reset() {
    ResetPosition();
    SetSize(m_pattern.defaultSize);
    // Laid about the position that ResetPosition has just set, so the order matters.
    SetROI(Rect::Around(GetPos(), kDefaultSearchReach.x, kDefaultSearchReach.y));
    SetPole(5);
    SetInterval(5);
    SetRelThreshold(50);
    EnableExpected(false);
    EnableFocus(true);
    ResetResult();
}

bool CTargetTool::Search() {
    // The finder gets the current region before each search, since the user may have changed it
    // since the last one.
    m_finder.SetSearchRect(GetROI());
    const bool found = (m_finder.*m_pattern.search)();
    // The record is taken over whole, whether or not the mark was found; the return value alone
    // tells the two apart.
    m_Tool = m_finder.GetTool();
    return found;
}

bool CTargetTool::Learn(const TeachSwitches&) {
    Camera().FreeROI();
    (m_finder.*m_pattern.teach)();
    // The teach methods return nothing, so there is no failure to pass on.
    return true;
}

void CTargetTool::Show() {
    // Kept across Redraw, so that showing the tool again does not lose the mark on what was found.
    const bool found = m_hasResult;
    Redraw();
    m_hasResult = found;
}

void CTargetTool::Draw(ToolPainter& painter) {
    if (painter.HasFreshResult())
        painter.DrawPlus(painter.Pos(), kFoundMarkArm);

    const int lines = painter.NeedsDoubleLines() ? 2 : 1;
    for (int wider = 0; wider < lines; ++wider)
        painter.DrawRectScaled(GetROI().Inflated(wider, wider));
    // Comes between the two loops: the search rectangle is drawn before the switch, the pattern
    // after it.
    Camera().SetDrawType(1);
    for (int wider = 0; wider < lines; ++wider)
        DrawPattern(painter, wider);
    painter.DrawHandles();
}

// The cross

CCrossTargetTool::CCrossTargetTool(CEngine& engine)
    : CTargetTool{engine,
                  {.type = ToolType::CrossTarget,
                   .name = EngineText::CrossTargetTool,
                   .outline = OutlineShape::CrossTarget,
                   .defaultSize = {50, 60},
                   .teach = &CCrossTargetFinder::TeachCross,
                   .search = &CCrossTargetFinder::SearchCross}} {}

/// The sides of the arms, from each of the four inner corners; their ends stay open.
void CCrossTargetTool::DrawPattern(ToolPainter& painter, int wider) const {
    // The pole comes from the record and needs converting, while the painter's position and size
    // are used as they are.
    const int pole = painter.ToDisplay(GetPole());
    const ToolSize reach = painter.GetSize();
    // Each way mirrors one corner. Unscaled, with pole 5 and reach (50, 60), the first draws from
    // (5, 5) to (5, 60) and to (50, 5), measured from the centre.
    for (const Point way : {Point{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
        const auto at = [&](int x, int y) { return painter.Pos() + Point{way.x * x, way.y * y}; };
        // The second copy shifts across its line, not along it, and so thickens it.
        const Point right{wider, 0};
        const Point down{0, wider};
        painter.DrawLine(at(pole, pole) + right, at(pole, reach.y) + right);
        painter.DrawLine(at(pole, pole) + down, at(reach.x, pole) + down);
    }
}

// The rectangle

CRectTargetTool::CRectTargetTool(CEngine& engine)
    : CTargetTool{engine,
                  {.type = ToolType::RectTarget,
                   .name = EngineText::RectTargetTool,
                   .outline = OutlineShape::RectTarget,
                   .defaultSize = {40, 60},
                   .teach = &CCrossTargetFinder::TeachRect,
                   .search = &CCrossTargetFinder::SearchRect}} {}

void CRectTargetTool::DrawPattern(ToolPainter& painter, int wider) const {
    const int pole = painter.ToDisplay(GetPole());
    const Rect mark = Rect::Around(painter.Pos(), painter.GetSize().x, painter.GetSize().y);
    // Two frames enclose the rectangle's edge: half sides of 40 and 60 with pole 5 give 45 by 65
    // and 35 by 55.
    for (const int growth : {wider + pole, wider - pole})
        painter.DrawFrame(mark.Inflated(growth, growth));
}

// The round mark

CCircleTargetTool::CCircleTargetTool(CEngine& engine)
    : CTargetTool{engine,
                  {.type = ToolType::CircleTarget,
                   .name = EngineText::CircleTargetTool,
                   .outline = OutlineShape::CircleTarget,
                   .defaultSize = {20, 60},
                   .teach = &CRoundTargetFinder::TeachTarget,
                   .search = &CRoundTargetFinder::SearchTarget}} {}

void CCircleTargetTool::DrawPattern(ToolPainter& painter, int wider) const {
    const int pole = painter.ToDisplay(GetPole());
    // Radius 60 with pole 5 gives circles of 55 and 65; size x plays no part.
    for (const int growth : {wider - pole, wider + pole})
        painter.DrawArc(painter.Pos(), painter.GetSize().y + growth);
}

}  // namespace kep
