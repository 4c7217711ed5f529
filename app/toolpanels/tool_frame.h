// The frame round the tool panel, which shows the panel of the active tool's type. The document
// asks it to swap the panel after each change of the active tool.
#pragma once

#include <cstdint>
#include <memory>

#include "app/frames/menus/command_bar.h"
#include "app/frames/panes/child_frame.h"

namespace kep {

class CToolWizardView;

class CToolFrameBar : public CommandBar {
public:
    CToolFrameBar(const MenuEntries& entries, QWidget* parent);
};

class CToolFrame : public CChildFrame {
public:
    CToolFrame(CKEDoc& document, Pane pane);
    ~CToolFrame() override;

    /// Brings the panel of a tool type, or in the image-only edition of a panel index. A value
    /// that is shown already, or that has no panel, changes nothing.
    void SelectToolView(std::uint16_t value);
    std::uint16_t GetPanelType() const { return m_panelType; }
    void Refresh() override;

private:
    void resizeEvent(QResizeEvent* event) override;
    /// The wheel scrolls the panel and never changes a control in it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FilterWheel(QObject& widget);
    /// Beside the panel where it leaves the panel its width, else over its top right corner.
    void PlaceBar();
    /// The wizard's strip as high as its controls are at the frame's width.
    void FitWizard();

    CToolFrameBar* m_bar = nullptr;
    int m_sideBarWidth = 0;
    bool m_barBeside = true;
    /// Above the panel while the tool wizard collects positions.
    std::unique_ptr<CToolWizardView> m_wizard;
    std::uint16_t m_panelType = 0;
    /// The panel that the last swap replaced. It lives until the next swap, as the swap may have
    /// been asked for by one of its own controls, which is still at work.
    std::unique_ptr<View> m_retiredView;
};

}  // namespace kep
