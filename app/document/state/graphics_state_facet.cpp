/*
 * Sets up the first viewports from the stage's travel and keeps a short history of the main
 * viewport's views, which SaveGraphView fills and RestoreGraphView steps back through.
 */
#include "app/document/state/graphics_state_facet.h"

#include <algorithm>

#include "app/document/document.h"
#include "devbase/motion/motion.h"

namespace kep {
namespace {

constexpr double kFirstScale = 10.0;
constexpr int kFirstOrigin = 1000;

VIEWPORT_STRUCT FirstViewport(double travelX, double travelY) {
    VIEWPORT_STRUCT viewport{};
    viewport.rect = {0, 0, 500, 400};
    viewport.frame = -1;
    viewport.colors = {kBlack, kWhite, kRed, kBlue, kGreen, kCyan};
    viewport.origin = {kFirstOrigin, kFirstOrigin};
    viewport.scale = kFirstScale;
    viewport.travel = {travelX, travelY};
    // A travel of 10 by 8 gives 10 * 2 * 1000 / 10 = 2000; with no travel the division is skipped.
    if (const double longer = std::max(travelX, travelY); longer > 0)
        viewport.spanPerPixel.fill(kFirstScale * 2 * kFirstOrigin / longer);
    return viewport;
}

}  // namespace

void GraphicsStateFacet::InitViewports() {
    const CMotion& motion = App().Motion();
    m_graphViewports[0] = m_graphViewports[1] =
        FirstViewport(motion.GetAxisConfig(kAxisX).size, motion.GetAxisConfig(kAxisY).size);
}

void GraphicsStateFacet::SaveGraphView(int slot) {
    if (slot >= kSavedViews)
        return;
    // Without a slot the view goes after the newest. Once index 9 is taken, views 1 to 9 move down
    // to 0 to 8 and index 9 is written again.
    if (slot >= 0)
        m_newestView = slot;
    else if (m_newestView < kSavedViews - 1)
        ++m_newestView;
    else
        std::shift_left(m_savedViews.begin(), m_savedViews.end(), 1);
    m_savedViews[m_newestView] = m_graphViewports[0];
}

void GraphicsStateFacet::RestoreGraphView(int slot) {
    if (slot < 0)
        slot = m_newestView;
    if (slot < 0 || slot >= kSavedViews)
        return;
    // Only the ViewportView part is assigned; the viewport's other members stay as they are.
    static_cast<ViewportView&>(m_graphViewports[0]) = m_savedViews[slot];
    m_newestView = std::max(m_newestView - 1, -1);
}

void GraphicsStateFacet::ClearPartDrawers() {
    Doc().SendViewMessage(&PartGraphicsRole::DeleteDrawers);
}

}  // namespace kep
