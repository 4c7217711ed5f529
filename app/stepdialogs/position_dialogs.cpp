/*
 * Lays out three small dialogs whose controls are bound to public members, which the opener fills
 * before DoModal and reads after OK. The radio and list members hold positions in their lists, and
 * the opener converts them to and from enum numbers, so the order of the captions must follow
 * those numbers. Only the point dialog prepares a list when it opens, from the frames of its
 * engine.
 */
#include "app/stepdialogs/position_dialogs.h"

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/frame_choice.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/features/fitted/point_step.h"

namespace kep {
namespace {

int AxesOf(const CEngine* engine) {
    return engine ? engine->GetAxes() : 2;
}

}  // namespace

CPointDlg::CPointDlg() : CStepDialog{EngineText::Point} {
    // Reads m_type whenever it is asked, so one condition drives the frame, axis and min/max
    // controls together.
    const form::Condition extreme{[this] { return TakesExtreme(); }};
    SetLayout(Column{
        Form{
            Choice(Id::Type, m_type, {TextId::Average, TextId::MinMax, Id::Center}),
            Choice(Id::FrameName, m_frame, [this] { return m_frameNames; }).EnabledIf(extreme),
        },
        Row{
            Group{Id::Axis,
                  Column{
                      Radio("X", m_axis, ExtremeAxis::X),
                      Radio("Y", m_axis, ExtremeAxis::Y),
                      Radio("Z", m_axis, ExtremeAxis::Z).ShownIf([this] {
                          return AxesOf(m_engine) > 2;
                      }),
                  }}
                .EnabledIf(extreme),
            Group{EngineText::Point, Radios(m_extreme, {TextId::Min, TextId::Max})}.EnabledIf(
                extreme),
        },
        Check(Id::Move, m_move).ShownIf([] {
            return App().Settings().Machine().OffersMoveToPoint();
        }),
    });
}

bool CPointDlg::TakesExtreme() const {
    return m_type == static_cast<int>(PointCombination::Extreme);
}

void CPointDlg::OnInit() {
    m_frameNames.clear();
    // Without an engine the frame list stays empty and m_frame keeps the opener's index.
    if (!m_engine)
        return;
    const int offered = FramesBeforeEditedLine(*m_engine);
    m_frameNames = FrameNames(*m_engine, offered);
    m_frame = ClampToList(m_frame, offered);
}

CFrameDlg::CFrameDlg() : FormDialog{Id::FrameName} {
    SetLayout(Row{
        Group{Id::Axis, Radios(m_axis, {Id::ParallelToX, Id::ParallelToY})},
        Group{Id::Direction, Radios(m_direction, {Id::Plus, Id::Minus})},
    });
}

CShiftDlg::CShiftDlg() : CStepDialog{EngineText::Zero} {
    // Runs after a tick changes: with Y alone ticked, clearing Y ticks X. X itself cannot be
    // cleared while Y and Z are both off.
    const auto keepOne = [this] {
        if (!m_shiftY && !m_shiftZ)
            m_shiftX = true;
    };
    SetLayout(Column{
        Check(Id::ShiftX, m_shiftX).OnChange(keepOne),
        Check(Id::ShiftY, m_shiftY).OnChange(keepOne),
        Check(Id::ShiftZ, m_shiftZ).OnChange(keepOne).ShownIf([this] {
            return AxesOf(m_engine) > 2;
        }),
    });
}

}  // namespace kep
