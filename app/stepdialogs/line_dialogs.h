// The dialogs of the Line, Intersect and Circle steps: how a line is fitted, which connection or
// crossing a construction takes, and the plane that a step is worked in.
#pragma once

#include <string>
#include <vector>

#include "app/stepdialogs/shown_number.h"
#include "app/ui/dialogs/step_dialog.h"
#include "app/ui/form/form_sheet.h"
#include "engine/geometry/circle.h"
#include "engine/geometry/line.h"

namespace kep {

class Canvas;
class CFeature;
struct CItem;

/// Whether the machine works in planes other than XY at all.
bool OffersPlanes();

/// A line fitted to many points: by least squares, or resting on them as a straightedge would.
class CLineDlg : public CStepDialog {
public:
    CLineDlg();

    int m_axis = -1;  ///< LineAxis
    int m_frame = -1;
    int m_direction = -1;  ///< SittingSide: 0 below or left of the points, 1 above or right
    int m_type = -1;       ///< 0 best fit, 1 sitting
    int m_plane = -1;      ///< ProjectionPlane XY, YZ or ZX

private:
    void OnInit() override;
    bool IsSitting() const { return m_type == 1; }

    std::vector<std::string> m_frameNames;
};

/// Which line joins two circles, or which crossing of two sources an Intersect step takes, with
/// the result drawn in red over the sources.
class CConstructLineDlg : public FormDialog {
public:
    enum class Construction { Connect, Intersect };

    explicit CConstructLineDlg(Construction construction);

    int m_choice = 0;  ///< Contact, or Crossing
    int m_plane = 0;
    /// The stored source pair of a Line step, or the IntersectType of an Intersect step.
    int m_case = 0;
    /// The sources. A point is a circle of no size; of a line and a circle, `m_line` is the line.
    /// Of two lines, `m_line` and `m_lineB`; their circles give only their middles.
    CDCircle m_circleA, m_circleB;
    CDLine m_line, m_lineB;

private:
    std::vector<std::string> Choices() const;
    void DrawPreview(Canvas& canvas) const;
    void DrawConnectPreview(Canvas& canvas) const;
    void DrawIntersectPreview(Canvas& canvas) const;

    Construction m_construction;
};

class CPlaneDlg : public FormDialog {
public:
    CPlaneDlg();

    int m_plane = -1;
};

/// How a circle or an arc is fitted, and what the fit gives. Applying it refits the step.
class CFitCirclePage : public FormPage {
public:
    CFitCirclePage(CEngine& engine, CFeature& feature, CItem& item);

    int m_fit = -1;  ///< CircleFit, least squares, inner or outer
    /// Of the points, in whole percent.
    std::string m_outlier;
    std::string m_diameter;
    std::string m_roundness;
    int m_points = 0;

private:
    bool OnApply() override;
    void ShowResults();

    CEngine& m_engine;
    CFeature& m_feature;
    CItem& m_item;
    ShownNumber m_shownOutlier;
};

}  // namespace kep
