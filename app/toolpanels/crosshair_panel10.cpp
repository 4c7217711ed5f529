// The crosshair panel of the small models and of the image-only edition.

#include <algorithm>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;
using Shape = CCrosshairToolView10::Shape;

// The engine counts a tool's direction in steps of 45 degrees. ReadOwn multiplies by this for the
// angle field and WriteOwn divides by it, so direction 1 shows as 45 and a typed 90 goes back as
// 2.
constexpr double kDegreesPerStep = 45.0;

/// The most frames that a camera can average: 256, the ninth entry.
constexpr int kLastAverage = 8;
/// Camera types below this, and the one below, have brightness and contrast of their own.
constexpr int kFirstFixedCameraType = 10;
// This one type is let through although it lies above the limit: types 9 and 19 get the sliders,
// types 10 and 18 do not.
constexpr int kAdjustableCameraType = 19;
// Passed to ShownIf to keep a control in the layout while hiding it. Its value and its write
// action stay wired up.
constexpr bool kNever = false;
/// Room in the narrow pane for a size, an angle or a tolerance.
constexpr int kBoxDigits = 6;
/// A slider under its caption, with its value beside it.
constexpr int kSliderDigits = 12;
constexpr bool kStacked = true;

/// The name that the tool's own panel carries.
Phrase ToolName(ToolType type) {
    // The crosshair has no case of its own and shares the default, so a tool type added without a
    // case here is captioned as a crosshair.
    switch (type) {
    case ToolType::Edge: return EngineText::EdgeTool;
    case ToolType::Circle: return EngineText::CircleTool;
    case ToolType::Arc: return EngineText::ArcTool;
    case ToolType::Linewidth: return EngineText::LinewidthTool;
    case ToolType::Area: return EngineText::AreaTool;
    case ToolType::Slot: return EngineText::SlotTool;
    case ToolType::Corner: return EngineText::CornerTool;
    case ToolType::Focus: return EngineText::FocusTool;
    case ToolType::CrossTarget: return EngineText::CrossTargetTool;
    case ToolType::RectTarget: return EngineText::RectTargetTool;
    case ToolType::CircleTarget: return EngineText::CircleTargetTool;
    case ToolType::Ellipse: return EngineText::EllipseTool;
    case ToolType::Scan: return Id::LineScan;
    case ToolType::BgaSide: return "BGA";
    case ToolType::Ball: return EngineText::Ball;
    default: return EngineText::CrosshairTool;
    }
}

}  // namespace

// The base is given only the edge kind and the colour word as properties. Centre, angle and
// tolerance are fetched in ReadOwn and sent in WriteOwn, so a value added to this panel belongs in
// both of those.
CCrosshairToolView10::CCrosshairToolView10(CKEDoc& document)
    : CToolPanel{document, ToolType::Crosshair, {EdgeKind, ColourWord}} {
    m_shape.SetFlagA(false);
    m_shape.SetFlagB(false);
    const CSystemSettings& settings = document.Settings();
    const bool imageOnly = settings.typeCode == Edition::ImageOnly;
    // There may be no live camera. Its type then counts as 0, which is below the limit, so the
    // image-only edition still shows the brightness and contrast sliders.
    const CVision* second = Engine().Vision(CameraSlot::Live);
    const int secondType = second ? second->GetType() : 0;
    const bool adjustable =
        imageOnly && (secondType < kFirstFixedCameraType || secondType == kAdjustableCameraType);
    // The stored number is an index into the list of averages and may lie outside it: 12 becomes 8
    // and -1 becomes 0. In the image-only edition OnAverageChosen then hands the corrected index
    // to the camera and writes it back to the settings.
    m_average = std::clamp(settings.vision.averageNumber, 0, kLastAverage);
    if (imageOnly)
        OnAverageChosen();

    // The angle and tolerance fields use this in place of a write. It marks the typed value as
    // pending, so that ReadOwn does not overwrite it before the Update button or another write
    // sends it to the engine.
    const Action hold = [this] { m_held = true; };
    // Label and text are functions, not fixed strings, because both change with the chosen shape.
    // The row is captured by value, as the readout calls them after this constructor has returned.
    // Rows run from 1 to 4.
    const auto pixelsRow = [this](int row) {
        return Readout([this, row] { return RowLabel(row); }, [this, row] { return SizeText(row); })
            .Named("Size" + std::to_string(row))
            .Width(kBoxDigits);
    };
    // Each slider under its caption, so that slider and value share the narrow pane's width.
    const auto adjustment = [this, adjustable](CameraAdjustment which, int& position,
                                               const Phrase& caption) {
        // The callbacks keep a reference to position and run long after the constructor, so only a
        // member of the panel may be passed for it, never a local variable.
        return Column{
            Label(caption),
            Slider(caption, position, 0, 100)
                .Shows([&position] { return std::to_string(position); })
                .Unlabelled()
                .Width(kSliderDigits)
                .OnChange([this, which, &position] { OnSlider(which, position); }),
        }
            .ShownIf(adjustable);
    };
    // One column, as the small models give the panel a narrow pane.
    SetLayout(Column{
        // The image-only edition has this one panel for every tool, which it edits.
        Caption(Phrase{[this] {
            // The tool is looked up each time the caption is built, so the name follows the active
            // tool. With no tool the crosshair's name stands.
            const CTool* tool = Engine().GetTool();
            return ToolName(tool ? tool->m_wType : ToolType::Crosshair).Text();
        }}),
        Column{
            Column{
                Form{
                    // The shapes are the crosshair's: another tool's edge type means more.
                    Choice(Id::Type, m_edgeType,
                           {TextId::Cross, TextId::Rect, EngineText::CircleResult, TextId::Grid,
                            TextId::Lines})
                        .ShownIf([this] { return EditsCrosshair(); })
                        .OnChange(Writes(Geometry)),
                    ColourChoice(),
                    Choice(EngineText::Line, m_lineStyle,
                           {TextId::Solid, TextId::Dot, TextId::Dash})
                        .ShownIf(kNever)
                        .OnChange(Writes(Geometry)),
                },
                Group{Id::Center, Form{CentreRows(Writes(Geometry), kStacked)}},
                Button(TextId::Update, [this] { WriteNow(Geometry); }),
            },
            Column{
                Group{Id::Size,
                      Form{
                          pixelsRow(1),
                          pixelsRow(2).ShownIf([this] { return GetShape() != Shape::Lines; }),
                          Field("A", m_turn)
                              .Digits(2)
                              .Unit("°")
                              .Width(kBoxDigits)
                              .ShownIf([this] { return GetShape() == Shape::Lines; })
                              .OnChange(hold),
                          pixelsRow(3).ShownIf([this] { return GetShape() != Shape::Lines; }),
                          pixelsRow(4),
                      }}
                    .ShownIf([this] { return GetShape() != Shape::Cross; }),
                Group{TextId::Tolerance,
                      Row{
                          Check("+/-", m_tolerant).OnChange(Writes(Geometry)),
                          Field(TextId::Tolerance, m_tolerance)
                              .Digits([this] { return DigitsOf(Decimals::Display); })
                              .Unlabelled()
                              .Width(kBoxDigits)
                              .EnabledIf(&m_tolerant)
                              .OnChange(hold),
                      }}
                    .ShownIf(
                        [this] { return GetShape() != Shape::Cross && GetShape() != Shape::Grid; }),
                Form{
                    Choice(TextId::Average, m_average,
                           Entries::Texts{"1", "2", "4", "8", "16", "32", "64", "128", "256"})
                        .ShownIf(imageOnly)
                        .OnChange([this] { OnAverageChosen(); }),
                },
                adjustment(CameraAdjustment::Brightness, m_brightness, Id::Brightness),
                adjustment(CameraAdjustment::Contrast, m_contrast, Id::Contrast),
            },
        },
    });
}

// The type of the tool plays no part: whichever tool is active is edited here, and only the
// absence of a tool gives false.
bool CCrosshairToolView10::EditsActiveTool() const {
    return Engine().GetTool() != nullptr;
}

void CCrosshairToolView10::Invalidate() {
    // A change from elsewhere shows the truth, over what was typed and not yet applied.
    m_held = false;
    // This call comes after the flag is cleared, so that a read it brings about is not turned away
    // by the check in ReadOwn.
    CToolPanel::Invalidate();
}

// The tolerance switch and the two sliders are refreshed on each read. Centre, angle and tolerance
// are skipped while a typed value is pending, because replacing them would lose the input.
void CCrosshairToolView10::ReadOwn(const CEngine& engine) {
    m_tolerant = engine.IfToolOutlier();
    const CVision& camera = App().Camera();
    // A negative answer from the camera is taken as 0, which keeps the position inside the
    // slider's range of 0 to 100.
    m_brightness = std::max(camera.GetAdjustment(CameraAdjustment::Brightness), 0);
    m_contrast = std::max(camera.GetAdjustment(CameraAdjustment::Contrast), 0);
    if (m_held)
        return;
    m_centre = engine.GetToolPos0();
    // The engine's own value is kept beside the one in degrees, and the tolerance below is treated
    // likewise. WriteOwn needs both to tell whether the user changed the field.
    m_exactTurn = engine.GetToolDirection();
    m_turn = m_exactTurn * kDegreesPerStep;
    m_exactTolerance = engine.GetToolOutlier();
    m_tolerance = m_exactTolerance * UnitFactor();
}

// The group is ignored: whichever control caused the write, centre, tolerance and angle are all
// considered, so a pending angle goes out together with a change of the centre.
void CCrosshairToolView10::WriteOwn(CEngine& engine, PanelGroup) {
    // The sizes are only shown here, so a write leaves them as they are.
    engine.MoveTool0(m_centre);
    engine.EnableToolOutlier(m_tolerant);
    // This repeats the product that ReadOwn formed, so an untouched field compares equal and the
    // engine keeps its exact value. Dividing and storing it each time could shift it by a rounding
    // error. The two expressions must stay alike.
    if (m_tolerance != m_exactTolerance * UnitFactor())
        engine.SetToolOutlier(m_tolerance / UnitFactor());
    // The same test for the angle: direction 1 was shown as 45, so 45 sends nothing, while 135
    // rotates the tool to 3.
    if (m_turn != m_exactTurn * kDegreesPerStep)
        engine.RotateTool(m_turn / kDegreesPerStep);
    // The shape choice is hidden for other tools, so their edge type is left alone.
    if (EditsCrosshair())
        engine.SetToolEdgeType(m_edgeType);
    // The engine now holds what was typed, so the next read may fill the fields again.
    m_held = false;
}

// Having no tool counts as editing the crosshair, which keeps the shape choice visible and lets
// WriteOwn send the edge type in that state too.
bool CCrosshairToolView10::EditsCrosshair() const {
    const CTool* tool = Engine().GetTool();
    return !tool || tool->m_wType == ToolType::Crosshair;
}

// Rows 1 and 2 give pixels, or the template offset for a rectangle, and rows 3 and 4 the size in
// display units. Cross, rectangle and lines are doubled, as the engine keeps half their extent;
// circle and grid are shown as stored. A circle of x 50 and y 80 gives 50 and 80, then both
// multiplied by the pixel size.
std::string CCrosshairToolView10::SizeText(int row) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    const ToolSize size = Engine().GetToolSize();
    const Shape shape = GetShape();
    const bool fullPixels = shape == Shape::Cross || shape == Shape::Rect || shape == Shape::Lines;
    const bool fullUnits =
        shape != Shape::Circle && shape != Shape::Grid && shape != Shape::DoubleCross;
    const int pixels = fullPixels ? 2 : 1;
    const int units = fullUnits ? 2 : 1;
    const Point offset = Engine().GetToolTemplateOffset();
    switch (row) {
    // A rectangle shows its template offset where the others show pixels.
    case 1:
        // The doubled shapes take y in the first row and x in the second, the reverse of the
        // others. For lines of y 20 this row shows 40 pixels, and the fourth row shows the same
        // width in units.
        return shape == Shape::Rect ? InDisplayUnits(offset.x * control.pixelX, Decimals::Display)
               : fullPixels         ? std::to_string(pixels * size.y)
                                    : std::to_string(size.x);
    case 2:
        return shape == Shape::Rect ? InDisplayUnits(offset.y * control.pixelY, Decimals::Display)
               : fullPixels         ? std::to_string(pixels * size.x)
                                    : std::to_string(size.y);
    case 3: return InDisplayUnits(units * size.x * control.pixelX, Decimals::Display);
    default: return InDisplayUnits(units * size.y * control.pixelY, Decimals::Display);
    }
}

std::string CCrosshairToolView10::RowLabel(int row) const {
    static const char* const kLabels[][4] = {
        {"", "", "", ""},        // cross
        {"OX", "OY", "W", "H"},  // rectangle
        {"pr", "PR", "r", "R"},  // circle
        {"PW", "PH", "W", "H"},  // grid
        {"PW", "", "", "W"},     // lines, whose second row is the angle
    };
    const int shape = m_edgeType;
    // The table follows the order of the entries in the shape choice, so a new shape needs a row
    // there and a higher bound here. An edge type outside it gives an empty label. The row itself
    // is not checked and must be 1 to 4.
    return shape >= 0 && shape < 5 ? kLabels[shape][row - 1] : "";
}

// The value is an index, not a number of frames: 3 stands for 8 frames.
void CCrosshairToolView10::OnAverageChosen() {
    CVision& camera = App().Camera();
    // Only a camera that reports averaging by itself is given the index. The settings are updated
    // in either case, so the choice is kept for a camera without it.
    if (camera.GetAdjustment(CameraAdjustment::AveragesItself) > 0)
        camera.SetAdjustment(CameraAdjustment::AveragingIndex, m_average);
    App().Settings().vision.averageNumber = m_average;
}

// The position goes straight to the camera and touches no tool, so it needs no write of a group
// and does not end a pending edit.
void CCrosshairToolView10::OnSlider(CameraAdjustment which, int position) {
    App().Camera().SetAdjustment(which, position);
}

}  // namespace kep
