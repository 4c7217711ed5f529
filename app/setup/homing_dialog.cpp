/*
 * Polls the motion controller from a timer until the axes report home, or, in index mode, leaves
 * the stage to the operator with index search switched on, which OnCancel switches off again. The
 * first tick decides whether homing is needed and starts it; later ticks only watch for its end.
 * The engine's move thread is paused while homing runs, so whatever ends the wait has to resume
 * it.
 */
#include "app/setup/homing_dialog.h"

#include "app/frames/machine/machine_dialogs.h"
#include "app/shell/main_app.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr auto kPoll = 500ms;

}  // namespace

CHomingDlg::CHomingDlg(CEngine& engine, bool findIndex)
    : FormDialog{findIndex ? Phrase{TextId::FindIndex} : Phrase{Id::Homing}, DialogButtons::None},
      m_engine{engine},
      m_findIndex{findIndex} {
    SetLayout(Column{
        Label(findIndex ? Phrase{TextId::CrossIndexPositions} : Phrase{Id::HomingPleaseWait})
            .Centered(),
        Row{
            Stretch{},
            Button(Id::Zero, [this] { m_engine.Motion()->ZeroScale(); }).ShownIf(&m_findIndex),
            Button(TextId::Ok, [this] { Reject(); }).ShownIf(&m_findIndex),
        },
    });
    // Only homing needs the timer; in index mode Tick never runs, so no tick closes that dialog.
    if (!findIndex)
        Every(kPoll, [this] { Tick(); });
}

void CHomingDlg::OnInit() {
    m_started = false;
    if (m_findIndex)
        m_engine.Motion()->SetSetting(MotionSetting::IndexSearch, 1);
}

bool CHomingDlg::OnCancel() {
    CMotion& motion = *m_engine.Motion();
    m_engine.AbortTask();
    motion.Stop(kAllAxes);
    if (m_findIndex)
        motion.SetSetting(MotionSetting::IndexSearch, 0);
    m_engine.PauseMoveThread(false);
    return true;
}

void CHomingDlg::Tick() {
    CMotion& motion = *m_engine.Motion();
    if (!m_started) {
        m_started = true;
        // A stage that knows where it is counts from where it stands.
        if (!motion.NeedHoming(kAllAxes)) {
            motion.ZeroScale();
            Accept();
            return;
        }
        // Paused before the command is given; the failure branch below, the tick that sees
        // HasHomed and OnCancel each resume it.
        m_engine.PauseMoveThread(true);
        if (!motion.Homing(kAllAxes)) {
            m_engine.PauseMoveThread(false);
            ShowMessage(Tr(TextId::FailToZeroTheStage), Buttons::Ok, Severity::Warning);
            Reject();
        }
        return;
    }
    if (!motion.HasHomed(kAllAxes))
        return;
    m_engine.PauseMoveThread(false);
    if (motion.GetSetting(MotionSetting::LensOutput) > 0)
        motion.Outport(kLensPort, m_engine.GetCurLens(), 1);
    Accept();
}

void RunHomingDialog(bool findIndex) {
    CHomingDlg homing{App().Engine(), findIndex};
    homing.DoModal();
}

}  // namespace kep
