#include "app/document/teaching/teaching_facet.h"

#include <QGuiApplication>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// These editions give the teach a screen layout of its own.
bool ArrangesForTeach(int typeCode) {
    return typeCode == 10 || typeCode == 12;
}

bool ArrangesAfterTeach(int typeCode) {
    return typeCode == 9 || ArrangesForTeach(typeCode);
}

void HandJoystickBack() {
    if (CMotion* motion = App().Engine().Motion(); motion && !motion->IfStickOn())
        motion->StickOn();
}

}  // namespace

bool TeachingFacet::TeachStep(StepKind kind, int argument) {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    if (!Settings().CheckPassword(PasswordLevel::Programming))
        return false;
    if (engine.GetMode() == WorkMode::Pick) {
        const bool made = engine.DoMeasWizard(kind);
        if (made) {
            engine.ClearNameArray();
            doc.UpdateAllViews(Hint::Display);
        }
        return made;
    }
    engine.ClearNameArray();
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        m_pendingKind = kind;
    if (engine.GetMode() == WorkMode::Teach) {
        m_pendingKind = kind;
        return true;
    }
    engine.SetMode(WorkMode::Teach);
    if (ArrangesForTeach(Settings().typeCode))
        MainFrame().ArrangeWindows();
    MainFrame().StartProbeWatch();
    doc.SendViewMessage(&ControlStripRole::ShowTeachControls);
    doc.ClearSelection();
    if (engine.Teach(kind, argument) == TeachResult::Completed) {
        // The kind needed nothing picked.
        doc.SetModifiedFlag();
        engine.SetMode(WorkMode::Idle);
        doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
        const int line = engine.GetActiveLine();
        doc.UpdateAllViews(Hint::Everything, CHint{Hint::LinesInserted, line, line});
    }
    HandJoystickBack();
    doc.UpdateAllViews(Hint::Everything);
    if (Settings().IsSmallModel() || Settings().IsModelSeries1()) {
        doc.SetModifiedFlag(false);
        doc.UpdateAllViews(Hint::Overlay);
    }
    return true;
}

bool TeachingFacet::FinishTeach() {
    CKEDoc& doc = Doc();
    CEngine& engine = Engine();
    bool made = false;
    if (engine.GetMode() == WorkMode::Teach) {
        made = engine.TeachDone();
        doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
        const int line = engine.GetActiveLine();
        doc.UpdateAllViews(Hint::Everything, CHint{Hint::LinesInserted, line, line});
        engine.SetEditLine(-1);
    }
    MainFrame().StopProbeWatch();
    SyncLensWithOptics();
    return made;
}

/// The lens that the optics are at now is the one the settings name.
void TeachingFacet::SyncLensWithOptics() {
    OpticsSettings& optics = Settings().optics;
    if (optics.curLens < 0 || optics.curLens >= 50)
        return;
    CEngine& engine = Engine();
    const CMotion* motion = engine.Motion();
    const CZoom* zoom = engine.Zoom();
    int lens = optics.curLens;
    if (motion && motion->IfZoomEnabled()) {
        lens = motion->GetZoomCurLens();
    } else if (zoom && zoom->GetType() == 0) {
        if (LensCalibration* entry = optics.CurrentLens()) {
            entry->pixelX = engine.GetControl().pixelX;
            entry->pixelY = engine.GetControl().pixelY;
        }
        return;
    } else if (zoom) {
        lens = zoom->GetCurLensIndex();
    }
    if (lens == optics.curLens)
        return;
    optics.curLens = lens;
    MainFrame().SyncLens(false);
}

void TeachingFacet::CancelTeach() {
    CKEDoc& doc = Doc();
    Engine().TeachCancel();
    Engine().SetEditLine(-1);
    doc.SendViewMessage(&ControlStripRole::ShowIdleControls);
    ClearPendingTeachKind();
    MainFrame().StopProbeWatch();
    if (ArrangesAfterTeach(Settings().typeCode))
        MainFrame().ArrangeWindows();
    if (Settings().IsSmallModel())
        doc.UpdateAllViews(Hint::Overlay);
}

void TeachingFacet::RemoveLastTeachPoint() {
    if (Engine().TeachRemoveLast())
        Doc().UpdateAllViews(Hint::Everything, CHint{Hint::TeachPointRemoved, -1, -1});
}

void TeachingFacet::AddStepToTeach(int line) {
    CEngine& engine = Engine();
    if (!engine.CanAddTeachItem())
        return;
    const CItem* item = engine.GetItem(line < 0 ? engine.GetItemLine() : line);
    if (!item)
        return;
    if (engine.AddActiveToTeach(std::string{item->m_strName}))
        Doc().UpdateAllViews(Hint::Everything);
}

}  // namespace kep
