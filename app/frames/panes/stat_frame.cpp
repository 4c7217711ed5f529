/*
 * Fills the statistics frame's toolbar on construction: the setting, a separator, then the
 * commands on the collected statistics.
 */
#include "app/frames/panes/stat_frame.h"

#include "app/frames/menus/command_bar.h"

namespace kep {

CStatFrame::CStatFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    using enum CommandId;
    AddToolBar({StatisticsSetting, Separator(), OpenStatistics, SaveStatistics, ClearStatistics,
                PrintStatistics});
}

}  // namespace kep
