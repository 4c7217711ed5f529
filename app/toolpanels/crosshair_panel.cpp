#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/tool_parameters.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;
using Shape = CCrosshairToolView::Shape;

constexpr double kDegreesPerStep = 45.0;
constexpr int kColourBits = 16;  // the colour word keeps the line style above the colour
/// A size typed in display units keeps the mark this far inside the image.
constexpr int kImageMargin = 10;
constexpr bool kNever = false;

}  // namespace

CCrosshairToolView::CCrosshairToolView(CKEDoc& document)
    : CToolPanel{document, ToolType::Crosshair, {EdgeKind, Centre, Pause, Export, InView}} {
    m_shape.SetFlagA(false);
    m_shape.SetFlagB(false);
    const CSystemSettings& settings = document.Settings();
    const bool options = !settings.IsModelSeries1();
    const bool inView = settings.model >= 1000;
    const auto digits = [this] { return Engine().GetControl().displayDigits; };
    const auto sizeLabel = [this](bool second) {
        return [this, second]() -> std::string {
            switch (GetShape()) {
            case Shape::Circle: return second ? "D" : "d";
            case Shape::Lines: return second ? "W" : "A";
            case Shape::Intersected: return second ? "a" : "A";
            default: return second ? "H" : "W";
            }
        };
    };
    SetLayout(Column{
        Caption(EngineText::CrosshairTool),
        Form{Choice(Id::Type, m_edgeType,
                    {TextId::Cross, TextId::Rect, EngineText::CircleResult, TextId::Grid,
                     TextId::Lines, TextId::Intersected, TextId::DoubleCross})
                 .OnChange(Writes(Geometry))},
        Group{Id::Center,
              Form{
                  Row{Field("X", m_centre.x)
                          .Spin(-300, 300)
                          .Accepts(Mask::Digits)
                          .OnChange(Writes(Geometry)),
                      Readout(Id::CenterX,
                              [this] {
                                  return InDisplayUnits(m_centre.x * Engine().GetControl().pixelX);
                              })
                          .Unlabelled()},
                  Row{Field("Y", m_centre.y)
                          .Spin(-220, 220)
                          .Accepts(Mask::Digits)
                          .OnChange(Writes(Geometry)),
                      Readout(Id::CenterY,
                              [this] {
                                  return InDisplayUnits(m_centre.y * Engine().GetControl().pixelY);
                              })
                          .Unlabelled()},
              }},
        Group{Id::Size,
              Form{
                  Row{Field(Phrase{sizeLabel(false)}, m_widthUnits)
                          .Digits(digits)
                          .OnChange([this] { WidthFromUnits(); })
                          .Named(Id::SizeX),
                      Readout("w", [this] { return std::to_string(m_width); }).Unit("px")}
                      .ShownIf([this] { return ShowsWidth(); }),
                  Row{Field(Phrase{sizeLabel(true)}, m_heightUnits)
                          .Digits(digits)
                          .OnChange([this] { HeightFromUnits(); })
                          .Named(Id::SizeY),
                      Readout("W", [this] { return std::to_string(m_height); }).Unit("px")}
                      .ShownIf([this] { return ShowsHeight(); }),
                  Field(EngineText::Angle, m_direction)
                      .Digits(2)
                      .Unit("°")
                      .ShownIf([this] {
                          return GetShape() == Shape::Lines || GetShape() == Shape::Intersected;
                      })
                      .OnChange(Writes(Geometry)),
                  Field("a", m_angle)
                      .Digits(2)
                      .Unit("°")
                      .ShownIf([this] { return GetShape() == Shape::Intersected; })
                      .OnChange(Writes(Geometry)),
                  Readout(Id::OffsetX,
                          [this] {
                              return InDisplayUnits(Engine().GetToolTemplateOffset().x *
                                                    Engine().GetControl().pixelX);
                          })
                      .ShownIf([this] { return GetShape() == Shape::Rect; }),
                  Readout(Id::OffsetY,
                          [this] {
                              return InDisplayUnits(Engine().GetToolTemplateOffset().y *
                                                    Engine().GetControl().pixelY);
                          })
                      .ShownIf([this] { return GetShape() == Shape::Rect; }),
              }}
            .ShownIf([this] { return GetShape() != Shape::Cross; }),
        Form{
            ColourChoice(Id::Color),
            Choice(EngineText::Line, m_lineStyle, {TextId::Solid, TextId::Dot, TextId::Dash})
                .ShownIf(kNever)
                .OnChange(Writes(Geometry)),
        },
        Group{
            Id::Option,
            Column{
                Form{Field(Id::Prompt, m_prompt).EnabledIf(&m_pause).OnChange(Writes(Parameters))},
                Check(Id::Pause, m_pause).OnChange(Writes(Parameters)),
                Check(Id::Export, m_export).OnChange(Writes(Parameters)),
            }}
            .ShownIf([options] { return options; }),
        Check(Id::InView, m_inView)
            .ShownIf([inView] { return inView; })
            .OnChange(Writes(Parameters)),
        Check("Skip", m_skip).OnChange(Writes(Parameters)),
        Check(TextId::Laser, m_laser).OnChange(Writes(Parameters)),
    });
}

bool CCrosshairToolView::EditsActiveTool() const {
    return Engine().GetTool() != nullptr;
}

bool CCrosshairToolView::ShowsWholeSize() const {
    const Shape shape = GetShape();
    return shape == Shape::Rect || shape == Shape::Circle || shape == Shape::Lines;
}

bool CCrosshairToolView::ShowsWidth() const {
    const Shape shape = GetShape();
    return (shape != Shape::Cross && shape < Shape::Lines) || shape == Shape::DoubleCross;
}

bool CCrosshairToolView::ShowsHeight() const {
    const Shape shape = GetShape();
    return (shape != Shape::Cross && shape <= Shape::Lines) || shape == Shape::DoubleCross;
}

double CCrosshairToolView::UnitsPerPixelX() const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    return control.pixelX * control.unitFactor;
}

double CCrosshairToolView::UnitsPerPixelY() const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    return control.pixelY * control.unitFactor;
}

void CCrosshairToolView::ReadOwn(const CEngine& engine) {
    const ToolSize size = engine.GetToolSize();
    m_sizeDoubled = ShowsWholeSize();
    const int factor = m_sizeDoubled ? 2 : 1;
    m_width = factor * size.x;
    m_height = factor * size.y;
    m_widthUnits = m_width * UnitsPerPixelX();
    m_heightUnits = m_height * UnitsPerPixelY();
    m_direction = engine.GetToolDirection() * kDegreesPerStep;
    m_angle = engine.GetToolAngle().start * kDegreesPerStep;
    const int word = engine.GetToolColor();
    m_colour = word % kColourBits;
    m_lineStyle = word / kColourBits;
    m_prompt = engine.GetToolPromptString();
    m_skip = engine.IfToolConvolution();
    m_laser = engine.IfToolOutlier();
}

void CCrosshairToolView::WriteOwn(CEngine& engine, PanelGroup group) {
    if (group == Parameters) {
        engine.SetToolPromptString(m_prompt);
        engine.EnableToolConvolution(m_skip);
        engine.EnableToolOutlier(m_laser);
        return;
    }
    // Only what the last read doubled is halved again, so that the mark keeps its size.
    const int divisor = m_sizeDoubled ? 2 : 1;
    engine.SizeTool(ToolSize{m_width / divisor, m_height / divisor});
    engine.RotateTool(m_direction / kDegreesPerStep);
    engine.SetToolAngle({m_angle / kDegreesPerStep, 0.0});
    engine.SetToolEdgeType(m_edgeType);
    engine.SetToolColor(m_colour + kColourBits * m_lineStyle);
}

void CCrosshairToolView::WidthFromUnits() {
    const double scale = UnitsPerPixelX();
    if (scale != 0) {
        const int most = Engine().ToolCamera().GetImageWidth() - kImageMargin;
        m_width = std::min(static_cast<int>(std::lround(m_widthUnits / scale)), most);
    }
    Writes(Geometry)();
}

void CCrosshairToolView::HeightFromUnits() {
    const double scale = UnitsPerPixelY();
    if (scale != 0) {
        const int most = Engine().ToolCamera().GetImageHeight() - kImageMargin;
        m_height = std::min(static_cast<int>(std::lround(m_heightUnits / scale)), most);
    }
    Writes(Geometry)();
}

}  // namespace kep
