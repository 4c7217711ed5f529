/*
 * Gives the graphics a bar for saving, printing, zooming and turning, and shows or hides it at
 * each Refresh. The multi-sensor edition adds selectors for probe and tip, whose lists are read
 * from the engine whenever the bar is to be seen.
 */
#include "app/frames/panes/graph_frame.h"

#include <QComboBox>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kSelectorWidth = 100;

}  // namespace

CGraphFrame::CGraphFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    using enum CommandId;
    const CSystemSettings& settings = document.Settings();
    // clang-format off
    m_bar = AddToolBar({
        OnlyIf(settings.typeCode == Edition::MultiSensor, {
            Selector(ProbeSelector, [this] { return MakeProbeSelector(); }),
            Selector(TipSelector, [this] { return MakeTipSelector(); }),
        }),
        Separator(),
        SaveGraphics, PrintGraphics, Separator(),
        ZoomIn, ZoomOut, ZoomWindow, ZoomAll, ZoomView, ZoomPrevious, Separator(),
        PanView, OnlyIf(settings.Machine().HasStage(), {RotateView}),
    });
    // clang-format on
}

QWidget* CGraphFrame::MakeProbeSelector() {
    return m_probeSelector = MakeSelector(kSelectorWidth, [this](int probe) {
               Document().Engine().ChangeProbe(probe);
               // A new probe can change the tips that the engine reports, so both lists are filled
               // again. A new tip leaves the lists as they are.
               FillProbeList();
           });
}

QWidget* CGraphFrame::MakeTipSelector() {
    return m_tipSelector = MakeSelector(kSelectorWidth,
                                        [this](int tip) { Document().Engine().ChangeTip(tip); });
}

void CGraphFrame::Refresh() {
    const CSystemSettings& settings = Document().Settings();
    // Small models never count as maximized here, so their bar can appear only through the probe
    // page.
    const bool maximized = Document().MainFrame().IsGraphMaximized() && !settings.IsSmallModel();
    const bool probing =
        settings.typeCode == Edition::MultiSensor && settings.system.page == Page::Probe;
    m_bar->setVisible(maximized || probing);
    if (maximized || probing)
        FillProbeList();
}

void CGraphFrame::FillProbeList() {
    // Both selectors are offered under one condition in the constructor, so this check covers the
    // tip selector too. Separate conditions would need a check for each.
    if (!m_probeSelector)
        return;
    const CEngine& engine = Document().Engine();
    FillSelector(*m_probeSelector, engine.GetProbeNames(), engine.GetActiveProbeIndex());
    FillSelector(*m_tipSelector, engine.GetTipNames(), engine.GetActiveTipIndex());
}

}  // namespace kep
