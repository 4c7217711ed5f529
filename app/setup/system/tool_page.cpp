/*
 * Edits the tools' global switches on copies held by the page. Load fills the copies from the
 * engine and the settings, the layout built in the constructor works on them, and Store writes
 * them back field by field. Until Store runs, neither the engine nor the settings see a change.
 */
#include "app/setup/system/tool_page.h"

#include "engine/core/engine_text.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kMinus = 1;

// The result is a position in the list of signs: 1 gives 0 (+1), while 0 and -1 both give 1 (-1).
int SignIndex(int sign) {
    return sign < 1 ? kMinus : 0;
}

// Serves the manual and the automatic row alike. The checks work on the row passed in, so it has
// to live as long as the form; the constructor passes members of the page.
form::Item TeachGroup(Phrase title, TeachSwitches& row) {
    using form::Check;
    return form::Group{title, form::Column{
                                  Check(Id::Position, row.position),
                                  Check(Id::Size, row.size),
                                  Check(EngineText::Angle, row.direction),
                                  Check(Id::Polarity, row.polarity),
                                  Check(Id::Threshold, row.threshold),
                              }};
}

}  // namespace

// The layout is built before Load has run, so it ties the controls to the members and not to their
// values at this moment.
CSysToolPage::CSysToolPage() : CSetupPage{EngineText::Tool} {
    CONTROL_STRUCT& c = m_control;
    const form::Entries signs{"+1", "-1"};
    SetLayout(Row{
        Column{
            Check(Id::ShiftTool, c.toolShift),
            Check(Id::RotateTool, c.toolRotate),
            Check(Id::SkipOnToolFail, c.skipOnFail),
            Check(TextId::ConfirmToolUpdate, m_tool.warnUpdate),
            Check(Id::ShowRatio, c.showRatio),
            Check(Id::FastProcess, c.singleSnap),
            Check(Id::MagCorrection, c.correctMagnification),
            Check(Id::AutoTeach, m_autoTeach),
            Check(Id::KeepToolSetting, c.persistentTools),
            Check(Id::VisualToolAtEdit, m_tool.visualToolAtEdit),
            Check(Id::VisualToolAtRun, m_tool.visualToolAtRun),
            Check(Id::ChangeFocus, c.changeFocusSize),
            Stretch(),
        },
        Column{
            Row{TeachGroup(TextId::Teach, m_teach), TeachGroup(Id::AutoTeach, m_autoTeachRow)}
                .Named(Phrase("TeachSwitches")),
            Form{
                Field(Id::Delay, c.toolDelay).Unit("ms"),
                Field(Id::DelayAfter, c.toolDelayAfter).Unit("ms"),
                Field(TextId::Averaging, c.averaging).Spin(1, 32),
                Choice(Id::SignX, m_signX, signs),
                Choice(Id::SignY, m_signY, signs),
            },
            Group{Id::OverlayOffset,
                  Form{
                      Field("X", m_overlayOffset.x).Spin(-20, 20),
                      Field("Y", m_overlayOffset.y).Spin(-20, 20),
                  }},
            Stretch(),
        },
    });
}

void CSysToolPage::Load(const SetupContext& context) {
    const CEngine& engine = context.engine;
    // Copies the whole record, though the page shows only some of its fields; Store takes back
    // just those.
    m_control = engine.GetControl();
    m_tool = context.settings.tool;
    m_overlayOffset = context.settings.vision.offset;
    m_autoTeach = engine.IfToolAutoTeach();
    m_signX = SignIndex(m_control.signX);
    m_signY = SignIndex(m_control.signY);
    m_teach = engine.GetToolTeach(TeachRow::Manual);
    m_autoTeachRow = engine.GetToolTeach(TeachRow::Automatic);
}

void CSysToolPage::Store(SetupContext& context) const {
    CEngine& engine = context.engine;
    CONTROL_STRUCT& to = engine.GetControl();
    const CONTROL_STRUCT& from = m_control;
    // The record is not assigned as a whole, because other pages write to it too. The view page is
    // stored before this one, and a full copy would put its result digits back to what they were
    // when the sheet opened. A new control on m_control therefore needs its own line here.
    to.toolShift = from.toolShift;
    to.toolRotate = from.toolRotate;
    to.skipOnFail = from.skipOnFail;
    to.singleSnap = from.singleSnap;
    to.toolDelay = from.toolDelay;
    to.toolDelayAfter = from.toolDelayAfter;
    to.averaging = from.averaging;
    to.showRatio = from.showRatio;
    to.persistentTools = from.persistentTools;
    to.correctMagnification = from.correctMagnification;
    to.changeFocusSize = from.changeFocusSize;
    // A stored sign of 0 shows as -1, and is stored so.
    to.signX = m_signX == kMinus ? -1 : 1;
    to.signY = m_signY == kMinus ? -1 : 1;

    CSystemSettings& settings = context.settings;
    settings.tool.warnUpdate = m_tool.warnUpdate;
    settings.tool.visualToolAtEdit = m_tool.visualToolAtEdit;
    settings.tool.visualToolAtRun = m_tool.visualToolAtRun;
    settings.vision.offset = m_overlayOffset;
    // The teaching switches are kept by the engine outside the control record, so they go through
    // its own calls.
    engine.EnableToolAutoTeach(m_autoTeach);
    engine.SetToolTeach(TeachRow::Manual, m_teach);
    engine.SetToolTeach(TeachRow::Automatic, m_autoTeachRow);
}

}  // namespace kep
