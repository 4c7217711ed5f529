/*
 * Lets the operator place, size and turn the crosshair mark and set its prompt and options.
 * `ReadOwn` copies the engine's state into the bound members, and an edited field sends its group
 * back through `WriteOwn`; sizes typed in display units first pass through `WidthFromUnits` or
 * `HeightFromUnits`, which turn them into pixels. The shape decides which fields show and whether
 * sizes are doubled, and `m_sizeDoubled` carries that last choice from a read to the next write.
 * `Widget` adds a helper that stacks the two columns when the pane is narrow.
 */
#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;
using Shape = CCrosshairToolView::Shape;

// Directions and angles are held in eighths of a turn, so 2.5 steps show as 112.5 degrees.
constexpr double kDegreesPerStep = 45.0;
/// A size typed in display units keeps the mark this far inside the image.
constexpr int kImageMargin = 10;
constexpr bool kNever = false;
/// Room for a prompt beside its caption, as the panel may stand in a narrow pane; longer ones
/// scroll.
constexpr int kPromptDigits = 26;  ///< The prompt that the engine proposes, whole.
/// A size or an angle in display units, and beside it a size in pixels.
constexpr int kSizeDigits = 7;
constexpr int kPixelDigits = 4;

/// The size captions, by shape: the first size value's, then the second's.
std::string SizeCaption(Shape shape, bool second) {
    // The default serves the shapes with a plain width and height, such as the rectangle and the
    // grid.
    switch (shape) {
    case Shape::Circle: return second ? "D" : "d";
    case Shape::Lines: return second ? "W" : "A";
    case Shape::Intersected: return second ? "a" : "A";
    default: return second ? "H" : "W";
    }
}

/// Puts the panel's two columns one under the other while the pane is too narrow for them side by
/// side, so that nothing hides behind a sideways scroll bar.
class ColumnStacker : public QObject {
public:
    // The pane is the parent and deletes this object, so the reference to it holds as long as the
    // filter lives.
    ColumnStacker(QScrollArea& pane, QBoxLayout& columns)
        : QObject{&pane}, m_pane{pane}, m_columns{columns} {
        // The viewport reports a change of the room available, the inner widget a change of the
        // room needed; both have to be watched.
        pane.viewport()->installEventFilter(this);
        pane.widget()->installEventFilter(this);
    }

    // Compares the width of the columns side by side with the viewport. Columns of 200 and 180
    // with a spacing of 6 and margins of 9 each need 404: a viewport of 404 keeps them side by
    // side, one of 403 stacks them.
    void Fit() {
        int needed = m_columns.spacing() * (m_columns.count() - 1);
        for (int index = 0; index < m_columns.count(); ++index) {
            // Items without a widget, such as stretches, add nothing but their spacing.
            if (const QWidget* column = m_columns.itemAt(index)->widget())
                needed += column->sizeHint().width();
        }
        // The margins belong to the scrolled widget, so they take room from the columns as well.
        const QMargins margins = m_pane.widget()->contentsMargins();
        needed += margins.left() + margins.right();
        const auto direction =
            needed > m_pane.viewport()->width() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        // A new direction lays the pane out again, which can lead back here through the event
        // filter; leaving an equal direction alone ends that round.
        if (m_columns.direction() != direction)
            m_columns.setDirection(direction);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A shape shows other sizes, and the columns change their width.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
            event->type() == QEvent::LayoutRequest)
            Fit();
        // The base filter returns false, so the watched widget still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

    QScrollArea& m_pane;
    QBoxLayout& m_columns;
};

}  // namespace

// Fetches the base panel's widget and, once it is a scroll area with the expected layout, attaches
// the `ColumnStacker`. If the row is not found, `m_stacked` stays false and the next call tries
// again.
QWidget& CCrosshairToolView::Widget() {
    QWidget& pane = CToolPanel::Widget();
    auto* area = qobject_cast<QScrollArea*>(&pane);
    // Gives null for a null holder, a holder without a layout, an index past the end or an item
    // that is no widget, so the calls below can be nested without checks between them.
    const auto part = [](const QWidget* holder, int index) -> QWidget* {
        const QLayoutItem* item =
            holder && holder->layout() ? holder->layout()->itemAt(index) : nullptr;
        return item ? item->widget() : nullptr;
    };
    if (!m_stacked && area) {
        // The form's column holds the caption, and under it the row of the two columns.
        const QWidget* row = part(part(area->widget(), 0), 1);
        if (auto* columns = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr) {
            // Set once, as each further call would otherwise add another filter to the same pane.
            // The pane owns the new object, so nothing here deletes it.
            m_stacked = true;
            (new ColumnStacker{*area, *columns})->Fit();
        }
    }
    return pane;
}

CCrosshairToolView::CCrosshairToolView(CKEDoc& document)
    : CToolPanel{
          document, ToolType::Crosshair, {EdgeKind, Centre, ColourWord, Pause, Export, InView}} {
    m_shape.SetFlagA(false);
    m_shape.SetFlagB(false);
    const CSystemSettings& settings = document.Settings();
    const bool options = !settings.IsModelSeries1();
    const bool inView = settings.Machine().OffersInView();
    const auto digits = [this] { return DigitsOf(Decimals::Display); };
    // The names must stand in the order of the edge type's values, because the position chosen
    // goes into `m_edgeType` and from there to the engine.
    const auto shapes = [] {
        std::vector<std::string> names;
        for (const Phrase& shape :
             {Phrase{TextId::Cross}, Phrase{TextId::Rect}, Phrase{EngineText::CircleResult},
              Phrase{TextId::Grid}, Phrase{TextId::Lines}, Phrase{TextId::Intersected},
              Phrase{TextId::DoubleCross}})
            names.push_back(Tr(shape));
        // The user's style comes last, so its absence does not move the other positions.
        if (UserToolCount() > 0)
            names.push_back(UserToolName(0));
        return names;
    };
    // One row for a size: the editable value in display units and, beside it, the pixels it comes
    // to. `second` picks the height instead of the width.
    const auto sizeField = [this, digits](bool second) {
        return Row{
            Field([this, second] { return SizeCaption(GetShape(), second); },
                  second ? m_heightUnits : m_widthUnits)
                .Digits(digits)
                .Named(second ? Id::SizeY : Id::SizeX)
                .Width(kSizeDigits)
                .OnChange([this, second] { second ? HeightFromUnits() : WidthFromUnits(); }),
            Readout(
                second ? "W" : "w",
                [this, second] { return std::to_string(second ? m_heightPixels : m_widthPixels); })
                .Unit("px")
                .Width(kPixelDigits),
        };
    };
    // The template offset is in pixels; the pixel size of its own axis makes it a length before
    // the display unit is applied.
    const auto offset = [this](bool second) {
        return [this, second] {
            const Point offset = Engine().GetToolTemplateOffset();
            return second
                       ? InDisplayUnits(offset.y * Engine().GetControl().pixelY, Decimals::Display)
                       : InDisplayUnits(offset.x * Engine().GetControl().pixelX, Decimals::Display);
        };
    };
    SetLayout(Column{
        Caption(EngineText::CrosshairTool),
        Flow{
            Column{
                Form{Choice(Id::Type, m_edgeType, shapes).OnChange(Writes(Geometry))},
                Group{Id::Center, Form{CentreRows(Writes(Geometry))}},
                Form{
                    ColourChoice(),
                    Choice(EngineText::Line, m_lineStyle,
                           {TextId::Solid, TextId::Dot, TextId::Dash})
                        .ShownIf(kNever)
                        .OnChange(Writes(Geometry)),
                },
            },
            Column{
                Group{Id::Size,
                      Form{
                          sizeField(false).ShownIf([this] { return ShowsWidth(); }),
                          sizeField(true).ShownIf([this] { return ShowsHeight(); }),
                          Field(EngineText::Angle, m_turn)
                              .Digits(2)
                              .Unit("°")
                              .Width(kSizeDigits)
                              .ShownIf([this] {
                                  return GetShape() == Shape::Lines ||
                                         GetShape() == Shape::Intersected;
                              })
                              .OnChange(Writes(Geometry)),
                          Field("a", m_angle)
                              .Digits(2)
                              .Unit("°")
                              .Width(kSizeDigits)
                              .ShownIf([this] { return GetShape() == Shape::Intersected; })
                              .OnChange(Writes(Geometry)),
                          Readout(Id::OffsetX, offset(false)).Width(kSizeDigits).ShownIf([this] {
                              return GetShape() == Shape::Rect;
                          }),
                          Readout(Id::OffsetY, offset(true)).Width(kSizeDigits).ShownIf([this] {
                              return GetShape() == Shape::Rect;
                          }),
                      }}  // The user's style sizes itself from its placement, and nothing in the
                          // group applies to it.
                    .ShownIf([this] {
                        return GetShape() != Shape::Cross && GetShape() != Shape::UserTool;
                    }),
                Group{Id::Option,
                      Column{
                          // A sentence for the operator: under its caption, as wide as the group.
                          Label(Id::Prompt),
                          Field(Id::Prompt, m_prompt)
                              .Unlabelled()
                              .Width(kPromptDigits)
                              .EnabledIf(&m_pause)
                              .OnChange(Writes(Parameters)),
                          Check(Id::Pause, m_pause).OnChange(Writes(Parameters)),
                          Check(Id::Export, m_export).OnChange(Writes(Parameters)),
                      }}
                    .ShownIf(options),
                Row{
                    Check(Id::InView, m_inView).ShownIf(inView).OnChange(Writes(Parameters)),
                    Check("Skip", m_skip).OnChange(Writes(Parameters)),
                    Check(TextId::Laser, m_laser).OnChange(Writes(Parameters)),
                },
            },
        },
    });
}

bool CCrosshairToolView::EditsActiveTool() const {
    // A tool of another type counts too, as only the presence of a tool is tested.
    return Engine().GetTool() != nullptr;
}

bool CCrosshairToolView::ShowsWholeSize() const {
    const Shape shape = GetShape();
    // For these shapes the panel shows twice the engine's size: a circle held with 40 pixels
    // appears with 80, its diameter.
    return shape == Shape::Rect || shape == Shape::Circle || shape == Shape::Lines;
}

bool CCrosshairToolView::ShowsWidth() const {
    const Shape shape = GetShape();
    // Relies on the numeric order of `Shape`: what lies between `Cross` and `Lines` has a width,
    // and `DoubleCross`, outside that range, is named by itself. A new shape has to be placed with
    // this in mind.
    return (shape != Shape::Cross && shape < Shape::Lines) || shape == Shape::DoubleCross;
}

bool CCrosshairToolView::ShowsHeight() const {
    const Shape shape = GetShape();
    // The same range but with `Lines` included, which therefore shows the second size alone.
    return (shape != Shape::Cross && shape <= Shape::Lines) || shape == Shape::DoubleCross;
}

double CCrosshairToolView::UnitsPerPixelX() const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    // Each axis has its own pixel size, so a mark with equal pixel counts may show different sizes
    // in X and Y.
    return control.pixelX * control.unitFactor;
}

double CCrosshairToolView::UnitsPerPixelY() const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    return control.pixelY * control.unitFactor;
}

void CCrosshairToolView::ReadOwn(const CEngine& engine) {
    const ToolSize size = engine.GetToolSize();
    // Kept for `WriteOwn`, since the operator may pick another shape before the sizes are written
    // back.
    m_sizeDoubled = ShowsWholeSize();
    const int factor = m_sizeDoubled ? 2 : 1;
    m_widthPixels = factor * size.x;
    m_heightPixels = factor * size.y;
    m_widthUnits = m_widthPixels * UnitsPerPixelX();
    m_heightUnits = m_heightPixels * UnitsPerPixelY();
    // The unrounded direction and, below, the angle are kept beside the shown degrees, so that
    // `WriteOwn` can tell whether the operator changed them.
    m_exactTurn = engine.GetToolDirection();
    m_turn = m_exactTurn * kDegreesPerStep;
    m_exactAngle = engine.GetToolAngle().start;
    m_angle = m_exactAngle * kDegreesPerStep;
    m_prompt = engine.GetToolPromptString();
    // A crosshair uses the tool's convolution and outlier switches for Skip and Laser; `WriteOwn`
    // must use the same pairs.
    m_skip = engine.IfToolConvolution();
    m_laser = engine.IfToolOutlier();
}

void CCrosshairToolView::WriteOwn(CEngine& engine, PanelGroup group) {
    // Returns before the geometry, so ticking a box or editing the prompt neither sizes nor turns
    // the mark.
    if (group == Parameters) {
        engine.SetToolPromptString(m_prompt);
        engine.EnableToolConvolution(m_skip);
        engine.EnableToolOutlier(m_laser);
        return;
    }
    // Only what the last read doubled is halved again, so that the mark keeps its size.
    const int divisor = m_sizeDoubled ? 2 : 1;
    // If a rectangle shown with 80 pixels becomes a grid, the divisor is still 2 and the engine
    // keeps 40. Whole-number division drops the odd pixel: 81 is written as 40 and reads back as
    // 80.
    engine.SizeTool(ToolSize{m_widthPixels / divisor, m_heightPixels / divisor});
    // Repeats the product from `ReadOwn`, so an untouched value compares equal and the engine's
    // exact direction is not replaced by one converted there and back.
    if (m_turn != m_exactTurn * kDegreesPerStep)
        engine.RotateTool(m_turn / kDegreesPerStep);
    if (m_angle != m_exactAngle * kDegreesPerStep)
        engine.SetToolAngle({m_angle / kDegreesPerStep, 0.0});
    engine.SetToolEdgeType(m_edgeType);
}

void CCrosshairToolView::WidthFromUnits() {
    const double scale = UnitsPerPixelX();
    // With a scale of zero there is nothing to divide by: the pixels stay as they are, and the
    // geometry is still written.
    if (scale != 0) {
        const int most = Engine().ToolCamera().GetImageWidth() - kImageMargin;
        // Rounds to the nearest pixel before the limit applies: 0.5 units at 0.01 per pixel gives
        // 50, and in an image 640 wide a result of 700 becomes 630.
        m_widthPixels = std::min(static_cast<int>(std::lround(m_widthUnits / scale)), most);
    }
    Writes(Geometry)();
}

void CCrosshairToolView::HeightFromUnits() {
    const double scale = UnitsPerPixelY();
    if (scale != 0) {
        // The limit follows the image of the tool's own camera, here its height: 480 rows allow at
        // most 470.
        const int most = Engine().ToolCamera().GetImageHeight() - kImageMargin;
        m_heightPixels = std::min(static_cast<int>(std::lround(m_heightUnits / scale)), most);
    }
    Writes(Geometry)();
}

}  // namespace kep
