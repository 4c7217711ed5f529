/*
 * Runs the dialogs for steps that hold a position, a frame or a choice of axes, and writes the
 * values into the step only after OK. Position steps go through EditPosition, which shows the
 * stored values with ShownPosition, opens the Move To dialog and reads the texts back through the
 * same object, so that untouched values stay exact. A point that combines others takes
 * EditCombination instead. Point and offset steps are passed to the handler's Calculation after
 * OK; the relative tool, frame, zero and translate steps are only stored.
 */
#include "app/stepdialogs/position_setups.h"

#include <numbers>

#include "app/stepdialogs/frame_choice.h"
#include "app/stepdialogs/move_to_dialog.h"
#include "app/stepdialogs/position_dialogs.h"
#include "app/stepdialogs/shown_number.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/features/fitted/point_step.h"
#include "engine/geometry/item_geometry.h"
#include "engine/toolkinds/steps/tool_step.h"

namespace kep {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
/// An offset is shown to the eighth decimal whatever the display digits are.
constexpr int kOffsetDigits = 8;

/// The four values of a step's stored position, m_dScale, as the Move To dialog shows them: X, Y
/// and Z in the display unit, A in degrees. Reading back keeps what the operator left alone.
CDPoint StageOf(const CItem& item) {
    CDPoint stage;
    stage.GetScale(item);
    return stage;
}

// Keeps the stored values beside the texts made from them, so the object that filled the dialog
// must also read it back. With a unit factor of 25.4 and four digits, a stored 1 shows as 25.4000,
// and a typed 50.8 is stored as 2.
class ShownPosition {
public:
    ShownPosition(const CEngine& engine, const CItem& item, int digits)
        : ShownPosition{engine, StageOf(item), digits} {}

    ShownPosition(const CEngine& engine, const CDPoint& stage, int digits)
        : m_x{stage.x, engine.GetControl().unitFactor, digits},
          m_y{stage.y, engine.GetControl().unitFactor, digits},
          m_z{stage.z, engine.GetControl().unitFactor, digits},
          m_a{stage.w, kDegreesPerRadian, digits} {}

    void Fill(CMoveToDlg& dialog) const {
        dialog.m_x = m_x.Text();
        dialog.m_y = m_y.Text();
        dialog.m_z = m_z.Text();
        dialog.m_a = m_a.Text();
    }
    void Store(const CMoveToDlg& dialog, CItem& item) const {
        const CDPoint stage{m_x.ReadBack(dialog.m_x), m_y.ReadBack(dialog.m_y),
                            m_z.ReadBack(dialog.m_z), m_a.ReadBack(dialog.m_a)};
        stage.SetScale(item);
    }

private:
    ShownNumber m_x, m_y, m_z, m_a;
};

/// The frame that a dialog opens on, and the name that the step keeps after OK: the chosen frame's,
/// unless the operator left the choice as it was.
class FrameChoice {
public:
    FrameChoice(CEngine& engine, const CItem& item)
        : m_engine{engine}, m_opened{FrameIndexOf(engine, item.m_strRefName)} {}

    int Index() const { return m_opened; }
    void Store(int chosen, CItem& item) const {
        if (chosen != m_opened)
            item.m_strRefName = FrameNameAt(m_engine, chosen);
    }

private:
    CEngine& m_engine;
    int m_opened;
};

struct MoveToSettings {
    MoveToMode mode = MoveToMode::Offset;
    int digits = 0;
};

/// Opens the Move To dialog on the step's stored position and writes it back on OK.
bool EditPosition(CEngine& engine, CItem& item, const MoveToSettings& settings,
                  CoordinateMode* coordinates = nullptr) {
    const ShownPosition shown{engine, item, settings.digits};
    const FrameChoice frame{engine, item};
    CMoveToDlg dialog{settings.mode};
    dialog.SetEngine(engine);
    // The dialog writes converted texts with as many digits as ShownPosition does. With four
    // digits, X 3.0000 and Y 4.0000 turned to polar and back give the same texts again, which then
    // read back as the exact stored values.
    dialog.m_digits = settings.digits;
    dialog.m_frame = frame.Index();
    // Null leaves the dialog Cartesian; a caller that passes a mode gets the operator's choice
    // back, and only after OK.
    if (coordinates)
        dialog.m_coordinates = *coordinates;
    shown.Fill(dialog);
    if (!dialog.DoModal())
        return false;
    frame.Store(dialog.m_frame, item);
    shown.Store(dialog, item);
    if (coordinates)
        *coordinates = dialog.m_coordinates;
    return true;
}

/// Many points come from these, so that a Point built on one of them combines them.
bool GivesManyPoints(const CItem& source) {
    return source.Has(KindBit::PointBuffer) || source.Has(KindBit::LaserLine) ||
           source.Has(KindBit::LaserArea);
}

// Two or more sources are combined whatever they are. A single source counts only if it exists and
// yields many points, and a point with no source is edited as a plain position.
bool CombinesPoints(const CEngine& engine, const CItem& item) {
    if (item.m_arrName.size() > 1)
        return true;
    if (item.m_arrName.empty())
        return false;
    const CItem* source = engine.GetItem(item.m_arrName.front());
    return source && GivesManyPoints(*source);
}

bool EditCombination(CEngine& engine, CFeature& feature, CItem& item) {
    PointStep point{item};
    const FrameChoice frame{engine, item};
    CPointDlg dialog;
    dialog.SetEngine(engine);
    dialog.m_type = static_cast<int>(point.Combination());
    dialog.m_extreme = static_cast<int>(point.End());
    dialog.m_axis = static_cast<int>(point.Axis());
    dialog.m_move = point.MovesStage();
    const bool averaged = point.Combination() == PointCombination::Average;
    // An average uses no frame, so the dialog opens on index 0 for it rather than on what the
    // stored name gives.
    dialog.m_frame = averaged ? 0 : frame.Index();
    const int openedType = dialog.m_type;
    const int openedFrame = dialog.m_frame;
    if (!dialog.DoModal())
        return false;

    // Set first, because the frame name below depends on the new combination.
    point.SetCombination(static_cast<PointCombination>(dialog.m_type));
    point.SetEnd(static_cast<ExtremeEnd>(dialog.m_extreme));
    point.SetAxis(static_cast<ExtremeAxis>(dialog.m_axis));
    point.SetMovesStage(dialog.m_move);
    // An average has no frame of its own; an extreme is sought along the chosen frame's axis.
    if (dialog.m_type != openedType || dialog.m_frame != openedFrame) {
        // Reached on a change of type too: going from Average to an extreme while leaving the list
        // at 0 must still store the name of frame 0. Changing only the axis leaves the name alone.
        const bool nowAveraged = point.Combination() == PointCombination::Average;
        point.SetFrameName(nowAveraged ? std::string{} : FrameNameAt(engine, dialog.m_frame));
    }
    feature.Calculation(item, true);
    return true;
}

}  // namespace

bool SetupRelativeToolStep(CEngine& engine, CFeature&, CItem& item) {
    auto coordinates = static_cast<CoordinateMode>(ToolStep{item}.TypedCoordinates());
    if (!EditPosition(engine, item, {.digits = engine.GetControl().displayDigits}, &coordinates))
        return false;
    // Kept so that the next opening starts in the same mode, although the stored position itself
    // is Cartesian.
    ToolStep{item}.SetTypedCoordinates(static_cast<int>(coordinates));
    return true;
}

bool SetupPointStep(CEngine& engine, CFeature& feature, CItem& item) {
    if (CombinesPoints(engine, item))
        return EditCombination(engine, feature, item);
    if (!EditPosition(engine, item, {.digits = engine.GetControl().displayDigits}))
        return false;
    feature.Calculation(item, true);
    return true;
}

bool SetupFrameStep(CEngine&, CFeature&, CItem& item) {
    FrameStep frame{item};
    if (!frame.HasDirection())
        return true;
    CFrameDlg dialog;
    dialog.m_axis = static_cast<int>(frame.Axis());
    // False and true become 0 and 1, the positions of Plus and Minus in the dialog's list.
    dialog.m_direction = frame.IsReversed();
    if (!dialog.DoModal())
        return false;
    frame.SetAxis(static_cast<FrameAxis>(dialog.m_axis));
    frame.SetReversed(dialog.m_direction != 0);
    return true;
}

bool SetupZeroStep(CEngine& engine, CFeature&, CItem& item) {
    FrameStep zero{item};
    CShiftDlg dialog;
    dialog.SetEngine(engine);
    dialog.m_shiftX = zero.Selects(FrameAxis::X);
    dialog.m_shiftY = zero.Selects(FrameAxis::Y);
    dialog.m_shiftZ = zero.Selects(FrameAxis::Z);
    if (!dialog.DoModal())
        return false;
    zero.Select(FrameAxis::X, dialog.m_shiftX);
    zero.Select(FrameAxis::Y, dialog.m_shiftY);
    // On a machine with two axes the Z box is hidden, so this writes back the value read above.
    zero.Select(FrameAxis::Z, dialog.m_shiftZ);
    return true;
}

bool SetupTranslateFrameStep(CEngine& engine, CFeature&, CItem& item) {
    return EditPosition(
        engine, item, {.mode = MoveToMode::Translate, .digits = engine.GetControl().displayDigits});
}

bool SetupOffsetStep(CEngine& engine, CFeature& feature, CItem& item) {
    // An offset in Line mode has nothing to ask here, which counts as confirmed and skips the
    // calculation.
    if (OffsetStep{item}.Mode() == ConstructMode::Line)
        return true;
    if (!EditPosition(engine, item, {.digits = kOffsetDigits}))
        return false;
    feature.Calculation(item, true);
    return true;
}

}  // namespace kep
