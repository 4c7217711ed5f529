/*
 * Opens the dialog that fits a line, circle or crossing step and writes the accepted values back
 * into its item. Each set-up function first looks at the sources and point count to choose between
 * a construction dialog, a fitting dialog, a plane dialog or none. Wrappers such as LineStep read
 * and write the item itself. False means that a dialog was cancelled; true also covers steps with
 * nothing to ask.
 */
#include "app/stepdialogs/geometry_setups.h"

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/frame_choice.h"
#include "app/stepdialogs/line_dialogs.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/features/fitted/line_step.h"

namespace kep {
namespace {

/// A circle is fitted, rather than copied from its tool, from this many points on.
constexpr int kFewestFittedCirclePoints = 8;
/// Sources from which a circle is fitted in a plane of its own.
constexpr std::size_t kFewestPlaneCircleSources = 3;

/// A machine that measures in space, where a step may be worked in another plane than XY.
bool MeasuresInSpace(const CEngine& engine) {
    const CSystemSettings& settings = App().Settings();
    return settings.Machine().OffersPlanes() && engine.GetAxes() > 2;
}

// A source name that the engine does not know gives a default circle, so the dialog can still
// open.
CDCircle SourceCircle(const CEngine& engine, const std::string& name) {
    const CItem* source = engine.GetItem(name);
    return source ? CircleOf(*source) : CDCircle{};
}

/// Asks for the step's plane and stores it on OK.
bool EditPlane(CItem& item) {
    CPlaneDlg dialog;
    dialog.m_plane = static_cast<int>(ProjectionPlaneOf(item));
    if (!dialog.DoModal())
        return false;
    SetProjectionPlane(item, static_cast<ProjectionPlane>(dialog.m_plane));
    return true;
}

bool EditConnection(CEngine& engine, CFeature& feature, CItem& item) {
    // LineStep works on the item in place, so every setter must wait until the dialog has been
    // accepted.
    LineStep line{item};
    CConstructLineDlg dialog{CConstructLineDlg::Construction::Connect};
    // The case tells the dialog which pair of sources it deals with; it is not written back.
    dialog.m_case = static_cast<int>(line.Pair());
    dialog.m_choice = static_cast<int>(line.CircleContact());
    dialog.m_plane = static_cast<int>(line.Plane());
    dialog.m_circleA = SourceCircle(engine, item.m_arrName[0]);
    dialog.m_circleB = SourceCircle(engine, item.m_arrName[1]);
    if (!dialog.DoModal())
        return false;
    // A negative choice means that no contact was picked, and the stored one stays. The plane is
    // written either way.
    if (dialog.m_choice >= 0)
        line.SetCircleContact(static_cast<Contact>(dialog.m_choice));
    line.SetPlane(static_cast<ProjectionPlane>(dialog.m_plane));
    // The calculation comes last because it has to see the contact and the plane just stored.
    feature.Calculation(item, true);
    return true;
}

bool EditFit(CEngine& engine, CFeature& feature, CItem& item) {
    LineStep line{item};
    // A frame name that no numbered frame has opens as 0, the machine's frame.
    const int openedFrame = FrameIndexOf(engine, line.FrameName());
    CLineDlg dialog;
    dialog.SetEngine(engine);
    dialog.m_type = line.IsSitting();
    dialog.m_direction = static_cast<int>(line.Side());
    dialog.m_axis = static_cast<int>(line.Axis());
    dialog.m_plane = static_cast<int>(line.Plane());
    dialog.m_frame = openedFrame;
    if (!dialog.DoModal())
        return false;
    line.SetSitting(dialog.m_type == 1);
    line.SetSide(static_cast<SittingSide>(dialog.m_direction));
    line.SetAxis(static_cast<LineAxis>(dialog.m_axis));
    line.SetPlane(static_cast<ProjectionPlane>(dialog.m_plane));
    // The name is written only when another frame was picked. A step whose stored name matches no
    // frame opens as 0, and pressing OK without touching the list keeps that name instead of
    // replacing it with the base name.
    if (dialog.m_frame != openedFrame)
        line.SetFrameName(FrameNameAt(engine, dialog.m_frame));
    feature.Calculation(item, true);
    return true;
}

}  // namespace

bool SetupLineStep(CEngine& engine, CFeature& feature, CItem& item) {
    const LineStep line{item};
    // Two sources that are not both points are connected, whatever the point count. This test must
    // stay ahead of the point count, or such a line could open the fitting dialog.
    if (item.m_arrName.size() == 2 && line.Pair() != SourcePair::TwoPoints)
        return EditConnection(engine, feature, item);
    if (line.PointCount() >= LineStep::kFewestSittingPoints)
        return EditFit(engine, feature, item);
    // A line with too few points for the fitting dialog has only its plane to choose, and that
    // only on a machine measuring in space.
    if (MeasuresInSpace(engine))
        return EditPlane(item);
    return true;
}

bool SetupCircleStep(CEngine& engine, CFeature& feature, CItem& item) {
    // A circle with 8 points or more gets the fitting sheet first, and may still be asked for its
    // plane afterwards. Cancelling the plane dialog returns false even though the sheet was
    // accepted.
    if (CircleStep{item}.PointCount() >= kFewestFittedCirclePoints) {
        CFitCirclePage page{engine, feature, item};
        CKESheet sheet{TextId::Feature};
        sheet.AddPage(page);
        if (!sheet.DoModal())
            return false;
    }
    const CSystemSettings& settings = App().Settings();
    const bool inSpace = settings.Machine().OffersPlanes();
    if (inSpace && item.m_arrName.size() >= kFewestPlaneCircleSources)
        return EditPlane(item);
    return true;
}

bool SetupIntersectStep(CEngine& engine, CFeature& feature, CItem& item) {
    // Only a crossing of exactly two sources has anything to choose; any other number is accepted
    // as it is.
    if (item.m_arrName.size() != 2)
        return true;
    IntersectStep crossing{item};
    CConstructLineDlg dialog{CConstructLineDlg::Construction::Intersect};
    dialog.m_case = static_cast<int>(crossing.Type());
    dialog.m_choice = static_cast<int>(crossing.Solution());
    const CItem* first = engine.GetItem(item.m_arrName[0]);
    const CItem* second = engine.GetItem(item.m_arrName[1]);
    if (crossing.Type() == IntersectType::LineCircle && first && second) {
        // The two sources may be named in either order. With a line first and a circle second,
        // firstIsCircle is false, so the circle is taken from the second and the line from the
        // first.
        const bool firstIsCircle = first->Has(KindBit::Circle);
        dialog.m_circleA = CircleOf(firstIsCircle ? *first : *second);
        dialog.m_line = LineOf(firstIsCircle ? *second : *first);
    } else {
        dialog.m_circleA = SourceCircle(engine, item.m_arrName[0]);
        dialog.m_circleB = SourceCircle(engine, item.m_arrName[1]);
    }
    // Two lines have also passed through the else branch above; here their line shapes are added
    // for the dialog.
    if (crossing.Type() == IntersectType::LineLine && first && second) {
        dialog.m_line = LineOf(*first);
        dialog.m_lineB = LineOf(*second);
    }
    if (!dialog.DoModal())
        return false;
    // Choice 0 is the first solution and any higher one the second. A negative choice keeps the
    // stored solution.
    if (dialog.m_choice >= 0)
        crossing.SetSolution(dialog.m_choice == 0 ? Crossing::First : Crossing::Second);
    feature.Calculation(item, true);
    return true;
}

}  // namespace kep
