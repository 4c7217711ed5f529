// The panels of the tools that look along rays: circle, ball, arc and ellipse.

#include "app/toolpanels/tool_panels.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

/// The circle, ball and arc tools all keep their diameter as the main measure.
double Diameter(const CTool& tool) {
    return ToolResultView{tool}.MainMeasure();
}

// A free function of this form can be handed to ResultReadout as it stands, which is how the
// ellipse panel gets a row for each axis without a class of its own.
double MajorAxis(const CTool& tool) {
    return EllipseToolResult{tool}.Major();
}

double MinorAxis(const CTool& tool) {
    return EllipseToolResult{tool}.Minor();
}

}  // namespace

// Of the four panels here, only this one lists the rank among its properties, and it alone has the
// controls for it. Those two controls appear and vanish with RanksEdges, which is asked again as
// the settings change.
CCircleToolView::CCircleToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Circle,
                 {Centre, SizeValues, ScanSign, Colour, FixedThreshold, RelativeThreshold, Outlier,
                  EdgePolarity, Interval, Fit, Filter, Pause, Export, Focus, InView, Rank}} {
    m_shape.SetRound(false);
    m_shape.SetFlagA(false);
    // The form is put together from four parts: caption, position fields, measured points and edge
    // search. The rank asks for a write of the whole tool, while its window, limited to 5 to 50,
    // and the fit ask for the parameters only.
    SetLayout(EdgeToolForm(
        EngineText::CircleTool,
        // The edge rank of a two-stage fit stands under the ring, as the search column is full.
        Form{
            RingFields(),
            Choice(Id::Edge, m_rank, RankList())
                .ShownIf([this] { return RanksEdges(); })
                .OnChange(Writes(Whole)),
            Field(Id::Window, m_rankWindow)
                .Spin(5, 50)
                .ShownIf([this] { return RanksEdges(); })
                .OnChange(Writes(Parameters)),
        },
        Group{Id::Points, Form{PointReadouts(Decimals::Display),
                               ResultReadout(EngineText::Diameter, Diameter, Decimals::Display)}},
        Form{
            EdgeSearchFields(80, 10, IntervalTold::No),
            Choice(Id::Fit, m_fit, {TextId::Fit, TextId::Inner, TextId::Outer, TextId::Multiple})
                .OnChange(Writes(Parameters)),
        }));
}

// Shares the ring fields, readouts and edge search of the circle panel, but has no rank controls,
// so the rank is missing from its properties as well.
CBallToolView::CBallToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Ball,
                 {Centre, SizeValues, ScanSign, Colour, FixedThreshold, RelativeThreshold, Outlier,
                  EdgePolarity, Interval, Fit, Filter, Pause, Export, Focus, InView}} {
    m_shape.SetRound(false);
    m_shape.SetFlagA(false);
    // The fit is stored as an index, and its meaning depends on the panel: 1 is the grid here but
    // the inner fit for a circle. Keep the order of each list, and do not carry an index from one
    // tool to another.
    SetLayout(EdgeToolForm(
        EngineText::Ball, Form{RingFields()},
        Group{Id::Points, Form{PointReadouts(Decimals::Display),
                               ResultReadout(EngineText::Diameter, Diameter, Decimals::Display)}},
        Form{
            EdgeSearchFields(80, 10, IntervalTold::No),
            Choice(Id::Fit, m_fit, {TextId::Single, TextId::Grid}).OnChange(Writes(Parameters)),
        }));
}

// Adds the arc angles to the properties that the ball uses, as an arc needs a direction and an
// opening besides its size.
CArcToolView::CArcToolView(CKEDoc& document)
    : CToolPanel{
          document,
          ToolType::Arc,
          {Centre, SizeValues, ArcAngles, ScanSign, Colour, FixedThreshold, RelativeThreshold,
           Outlier, EdgePolarity, Interval, Fit, Filter, Pause, Export, Focus, InView}} {
    // The position fields are listed singly in place of the ring fields. The size is read in its
    // own way here: y is the radius and x the length. The opening takes whole degrees from 0 to
    // 180 and is written with the geometry. The readouts use the result decimals, where circle and
    // ball use the display ones.
    SetLayout(EdgeToolForm(
        EngineText::ArcTool,
        Form{
            CentreFields(),
            SizeField(EngineText::Radius, m_size.y),
            SizeField(Id::Length, m_size.x),
            AngleField(m_degrees),
            Field(EngineText::Arc, m_arcDegrees)
                .Spin(0, 180)
                .Unit("°")
                .Accepts(Mask::Digits)
                .OnChange(Writes(Geometry)),
            ScanChoice(),
            ColourChoice(),
        },
        Group{Id::Points, Form{PointReadouts(Decimals::Result),
                               ResultReadout(EngineText::Diameter, Diameter, Decimals::Result)}},
        Form{
            EdgeSearchFields(80, 10, IntervalTold::No),
            Choice(Id::Fit, m_fit, {TextId::Fit, TextId::Inner, TextId::Outer})
                .OnChange(Writes(Parameters)),
        }));
}

// Has the same properties as the ball, without the angles of the arc.
CEllipseToolView::CEllipseToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Ellipse,
                 {Centre, SizeValues, ScanSign, Colour, FixedThreshold, RelativeThreshold, Outlier,
                  EdgePolarity, Interval, Fit, Filter, Pause, Export, Focus, InView}} {
    // An ellipse has no single diameter, so two rows read the major and the minor axis from its
    // own result type. The fit list has one entry, which leaves 0 as the only index to choose.
    SetLayout(EdgeToolForm(EngineText::EllipseTool, Form{RingFields()},
                           Group{Id::Points,
                                 Form{
                                     PointReadouts(Decimals::Result),
                                     ResultReadout(EngineText::Major, MajorAxis, Decimals::Result),
                                     ResultReadout(EngineText::Minor, MinorAxis, Decimals::Result),
                                 }},
                           Form{
                               EdgeSearchFields(80, 10, IntervalTold::No),
                               Choice(Id::Fit, m_fit, {TextId::Fit}).OnChange(Writes(Parameters)),
                           }));
}

}  // namespace kep
