// The frame of the measuring view. Its toolbar turns the pages or, outside edit mode, runs
// programs.
#pragma once

#include <vector>

#include "app/frames/panes/child_frame.h"

namespace kep {

class CKEFrame : public CChildFrame {
public:
    CKEFrame(CKEDoc& document, Pane pane);

    void Refresh() override;

private:
    CommandRow PageCommand(CommandId id, Page page);
    bool CanTurnPage() const;
    bool HasDeviceOf(Page page) const;
    MenuEntries Buttons() const;

    CommandBar* m_bar = nullptr;
    std::vector<CommandId> m_buttons;
};

}  // namespace kep
