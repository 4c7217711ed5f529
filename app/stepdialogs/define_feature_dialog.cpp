/*
 * Describes a point, line, circle or arc through typed coordinates, and carries the result into a
 * program step, a new drawing figure or an existing one. One form serves all three uses: the
 * constructor chosen decides whether the type can change and whether a Create button shows. Text
 * boxes are the shared state: a caller fills them before DoModal and reads them back afterwards.
 * Stored lengths are multiplied by a unit factor for display and divided by it on return, and
 * angles are held in radians but typed in degrees. ShownNumber objects sit beside the boxes while
 * the dialog is open, so that a value can be read back against what was shown.
 */
#include "app/stepdialogs/define_feature_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "app/document/document.h"
#include "app/stepdialogs/frame_choice.h"
#include "app/stepdialogs/shown_number.h"
#include "app/ui/language/lang_text.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/features/defined/define_step.h"
#include "engine/geometry/point.h"
#include "engine/output/draw.h"
#include "engine/output/draw_list.h"
#include "engine/output/figure_values.h"

namespace kep {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr std::uint16_t kEveryEntity = 0xFFFF;

}  // namespace

// Starts as a point, since m_type keeps its default. A caller may still change the type, frame and
// boxes up to DoModal, because the captions and visibility tests built here look at the members
// when they are called.
CDefineFeatureDlg::CDefineFeatureDlg(std::vector<std::string> frames, int axes)
    : FormDialog{EngineText::DefineFeature}, m_frames{std::move(frames)} {
    Build(axes);
}

// Having a `create` function is what makes the Create button appear; the other two constructors
// leave m_create empty.
CDefineFeatureDlg::CDefineFeatureDlg(std::vector<std::string> frames, int axes,
                                     std::function<void(const CDefineFeatureDlg&)> create)
    : FormDialog{TextId::Create}, m_frames{std::move(frames)}, m_create{std::move(create)} {
    Build(axes);
}

// The type has to be set before Build runs, as Build uses it at once to pick the single entry of
// the type list. It must lie in 0 to 3, the range of kTypeNames.
CDefineFeatureDlg::CDefineFeatureDlg(std::vector<std::string> frames, int axes, Type figure)
    : FormDialog{TextId::Create}, m_type{figure}, m_frames{std::move(frames)}, m_editsFigure{true} {
    Build(axes);
}

void CDefineFeatureDlg::Build(int axes) {
    // With no frames given, the base frame's name stands in. The list then has at least one entry,
    // which the clamp below relies on: an empty list would make its upper bound -1, below its
    // lower bound of 0.
    if (m_frames.empty())
        m_frames.emplace_back(kBaseFrameName);
    m_frame = std::clamp(m_frame, 0, static_cast<int>(m_frames.size()) - 1);
    const bool threeAxes = axes > 2;
    // The types are copied into a vector because the returned test runs long after this call, when
    // the array behind the initializer list is gone.
    const auto is = [this](std::initializer_list<int> types) {
        return [this, types = std::vector<int>(types)] {
            return std::ranges::find(types, m_type) != types.end();
        };
    };
    const auto firstCaption = [this] {
        if (m_type == kLine)
            return Tr(EngineText::Point) + " 1";
        return m_type == kPoint ? Tr(EngineText::Point) : Tr(Id::Center);
    };
    // Captions of the second column follow the type. For a line, rows 0 to 2 read X, Y and Z; for
    // an arc they read diameter, angle 1 and angle 2. A circle shows row 0 alone.
    const auto secondLabel = [this](int row) {
        return [this, row] {
            static constexpr const char* kAxes[] = {"X", "Y", "Z"};
            if (m_type == kCircle || m_type == kArc) {
                if (row == 0)
                    return Tr(EngineText::Diameter);
                return Tr(EngineText::Angle) + std::to_string(row);
            }
            return std::string{kAxes[row]};
        };
    };
    const auto first = [this](const char* axis, int row) {
        return Field(axis, m_first[row]).Accepts(Mask::Decimal).Unlabelled().Width(10);
    };
    const auto second = [this](const char* axis, int row) {
        return Field(axis, m_second[row]).Accepts(Mask::Decimal).Unlabelled().Width(10);
    };
    const auto secondY = is({kLine, kArc});
    // An arc needs the third row even on a two-axis machine, since it holds the second angle there
    // and not a Z coordinate. A line needs it only with a third axis.
    const auto secondZ = [this, threeAxes] {
        return m_type == kArc || (m_type == kLine && threeAxes);
    };
    // Indexed by Type, so the order must stay point, line, circle, arc.
    static constexpr EngineText kTypeNames[] = {EngineText::Point, EngineText::Line,
                                                EngineText::Circle, EngineText::Arc};
    // A figure of a drawing keeps its type, and lies in the drawing's own coordinates.
    auto type = m_editsFigure
                    ? Choice(TextId::Feature, m_type, {kTypeNames[m_type]}).Values({m_type})
                    : Choice(TextId::Feature, m_type,
                             {kTypeNames[0], kTypeNames[1], kTypeNames[2], kTypeNames[3]});
    const auto inFrame = [this] { return !m_editsFigure; };
    SetLayout(Column{
        Form{
            type,
            Choice(Id::FrameName, m_frame, m_frames).EnabledIf(inFrame),
        },
        Grid{
            Row{Label(""), Label(firstCaption), Label(""),
                Label(Tr(EngineText::Point) + " 2").ShownIf(is({kLine}))},
            Row{Label("X"), first("X", 0),
                Label(secondLabel(0)).ShownIf(is({kLine, kCircle, kArc})),
                second("X", 0).ShownIf(is({kLine, kCircle, kArc}))},
            Row{Label("Y"), first("Y", 1), Label(secondLabel(1)).ShownIf(secondY),
                second("Y", 1).ShownIf(secondY)},
            Row{Label("Z").ShownIf(threeAxes), first("Z", 2).ShownIf(threeAxes),
                Label(secondLabel(2)).ShownIf(secondZ), second("Z", 2).ShownIf(secondZ)},
        },
        Button(TextId::Create, [this] { m_create(*this); }).ShownIf([this] {
            // Keeps the button away where m_create is empty; calling an empty std::function would
            // throw.
            return static_cast<bool>(m_create);
        }),
    });
}

CDraw0 CDefineFeatureDlg::Figure(double lengthFactor,
                                 const std::function<void(CDPoint&)>& place) const {
    // Text that doesn't start with a number counts as 0, as atof returns that. The factor must not
    // be 0.
    const auto length = [lengthFactor](const std::string& text) {
        return std::atof(text.c_str()) / lengthFactor;
    };
    const auto angle = [](const std::string& text) {
        return static_cast<float>(std::atof(text.c_str()) / kDegreesPerRadian);
    };
    // Both triples are read as lengths whatever the type. For a circle or an arc, b is then
    // meaningless, and the cases below don't use it.
    CDPoint a{length(m_first[0]), length(m_first[1]), length(m_first[2])};
    CDPoint b{length(m_second[0]), length(m_second[1]), length(m_second[2])};
    // Runs before the figure is filled, so the figure receives the moved points. An empty `place`
    // leaves the coordinates as typed.
    if (place) {
        place(a);
        place(b);
    }
    // The box is labelled with the diameter, and a drawing's circle holds its radius.
    const double radius = length(m_second[0]) / 2;
    CDraw0 figure;
    // Each case sets m_wType and then writes the geometry through the wrapper for that type, which
    // works on `figure` itself. Taking the radius from the text and not from b keeps it free of
    // what `place` did. With a factor of 25.4, a typed diameter of 50.8 becomes 2, and the radius
    // 1.
    switch (m_type) {
    case kPoint:
        figure.m_wType = EntityType::Point;
        PointFigure{figure}.SetAt(a);
        break;
    case kLine:
        figure.m_wType = EntityType::Line;
        LineFigure{figure}.SetEnds(a, b);
        break;
    case kCircle: {
        figure.m_wType = EntityType::Circle;
        RoundFigure circle{figure};
        circle.SetCentre(a);
        circle.SetRadius(radius);
        break;
    }
    default: {
        figure.m_wType = EntityType::Arc;
        ArcFigure arc{figure};
        arc.SetCentre(a);
        arc.SetRadius(radius);
        arc.SetAngles(angle(m_second[1]), angle(m_second[2]));
        break;
    }
    }
    return figure;
}

namespace {

/// What the second column's row means for that type: a length or an angle.
double SecondFactor(int type, int row, double lengthFactor) {
    // Row 0 of an arc is its diameter, hence the test for row > 0. An arc's rows 1 and 2 are
    // angles, and all other cases use the length factor.
    return type == CDefineFeatureDlg::kArc && row > 0 ? kDegreesPerRadian : lengthFactor;
}

// Gives the stored values in the order of the second column's rows. Here the round types yield a
// diameter, unlike drawing figures, which yield a radius.
std::array<double, 3> SecondValues(const DefineStep& step) {
    if (step.Type() == DefineType::Line) {
        const CDPoint second = step.Second();
        return {second.x, second.y, second.z};
    }
    return {step.Diameter(), step.StartAngle(), step.EndAngle()};
}

}  // namespace

// Works in three stages: turn the stored values into text, run the dialog, then write the answers
// to the item and recalculate. Cancel returns before the first write, so the item stays as it was.
bool SetupUserFeatureStep(CEngine& engine, CFeature& feature, CItem& item) {
    DefineStep step{item};
    const CONTROL_STRUCT& control = engine.GetControl();
    const double factor = control.unitFactor;
    const int loadedType = static_cast<int>(step.Type());
    // Stored values are shown only if the run flag is set and the type is one of the four offered.
    // The cast relies on DefineType and the dialog's Type using the same numbers.
    const bool known = feature.IfRunFlag() && loadedType >= 0 && loadedType <= 3;

    // Holds six entries: 0 to 2 for the first column, 3 to 5 for the second. The reading code
    // below uses the same positions.
    std::vector<ShownNumber> shown;
    const CDPoint first = step.First();
    const std::array<double, 3> firstValues{first.x, first.y, first.z};
    const std::array<double, 3> secondValues = SecondValues(step);
    // A step not yet defined shows zeros, whatever it holds.
    for (int row = 0; row < 3; ++row)
        shown.emplace_back(known ? firstValues[row] : 0, factor, known ? control.displayDigits : 0);
    // The factor goes by the loaded type, because these values still have the meaning that type
    // gave them.
    for (int row = 0; row < 3; ++row)
        shown.emplace_back(known ? secondValues[row] : 0, SecondFactor(loadedType, row, factor),
                           known ? control.displayDigits : 0);

    CDefineFeatureDlg dialog{FrameNames(engine, engine.GetValidFrameTotal(-1)), engine.GetAxes()};
    // A stored type outside the range opens as the nearest one offered: -1 as a point, 7 as an
    // arc.
    dialog.m_type = std::clamp(loadedType, 0, 3);
    dialog.m_frame = FrameIndexOf(engine, item.m_strRefName);
    for (int row = 0; row < 3; ++row) {
        dialog.m_first[row] = shown[row].Text();
        dialog.m_second[row] = shown[3 + row].Text();
    }
    if (!dialog.DoModal())
        return false;

    const int type = dialog.m_type;
    // A value keeps its exact self only while it means what it meant.
    const auto read = [&](int index, const std::string& text, double newFactor) {
        // The first column means a place for every type, so it can be read back even after a
        // change of type. The second column can't: when a line becomes an arc, its Y box turns
        // from a length into an angle. It is then parsed afresh with the new factor, so a typed 90
        // gives 90 / 57.2958, about 1.5708 radians.
        if (known && (index < 3 || type == loadedType))
            return shown[index].ReadBack(text);
        return std::atof(text.c_str()) / newFactor;
    };
    step.SetType(static_cast<DefineType>(type));
    item.m_strRefName = FrameNameAt(engine, dialog.m_frame);
    step.SetFirst(CDPoint{read(0, dialog.m_first[0], factor), read(1, dialog.m_first[1], factor),
                          read(2, dialog.m_first[2], factor)});
    std::array<double, 3> second{};
    // Uses the type chosen in the dialog, not the loaded one, to decide between length and angle.
    for (int row = 0; row < 3; ++row)
        second[row] = read(3 + row, dialog.m_second[row], SecondFactor(type, row, factor));
    // A line stores a second point, the others a diameter. Angles are written for an arc alone, so
    // nothing here copies a circle's hidden angle boxes into the step.
    if (type == CDefineFeatureDlg::kLine) {
        step.SetSecond(CDPoint{second[0], second[1], second[2]});
    } else {
        step.SetDiameter(second[0]);
        if (type == CDefineFeatureDlg::kArc) {
            step.SetStartAngle(second[1]);
            step.SetEndAngle(second[2]);
        }
    }
    // Comes last, when the item already has its new type, frame and values.
    feature.Calculation(item, true);
    return true;
}

}  // namespace kep

namespace kep {

// Figures are added by presses of Create while the dialog is open; OK only keeps them. Cancel has
// to undo the steps, which is why the total is noted before the dialog opens.
bool CreateDefinedSteps(CKEDoc& doc, const std::function<void()>& removeLast) {
    CEngine& engine = doc.Engine();
    const int before = engine.GetTotal();
    // The unit factor, the offline state and the frame are looked up on each press, so every
    // figure uses what holds at that moment.
    const auto create = [&doc, &engine](const CDefineFeatureDlg& dialog) {
        const double factor = engine.GetControl().unitFactor;
        // Offline the figure joins the drawing as typed, and its steps are made from the
        // drawing later on.
        if (engine.IfOffline()) {
            doc.GetDrawList().Add(dialog.Figure(factor));
            doc.UpdateAllViews(Hint::DrawingsChanged);
            return;
        }
        // Typed in the chosen frame.
        std::function<void(CDPoint&)> place;
        // With no frames defined, `place` stays empty and Figure leaves the points alone.
        // Otherwise the frame is captured by name, taken from the list position chosen at this
        // press.
        if (engine.GetFrameTotal() > 0) {
            place = [&engine, frame = FrameNameAt(engine, dialog.m_frame)](CDPoint& point) {
                engine.GetFrame(frame, point);
            };
        }
        engine.GenerateItemFromDraw(dialog.Figure(factor, place), 0, kEveryEntity);
        doc.UpdateAllViews(Hint::LinesInserted);
    };
    CDefineFeatureDlg dialog{FrameNames(engine, engine.GetValidFrameTotal(-1)), engine.GetAxes(),
                             create};
    const bool accepted = dialog.DoModal();
    if (!accepted) {
        // One press may add several steps, so the difference in totals is undone, not the number
        // of presses. From 12 steps to 15, removeLast is called three times; it must remove
        // exactly one step per call, since the loop doesn't read the total again.
        for (int added = engine.GetTotal() - before; added > 0; --added)
            removeLast();
    }
    doc.UpdateAllViews(Hint::Overlay);
    return accepted;
}

namespace {

// Also serves as the test for what can be edited: a figure of another type gives no value.
std::optional<CDefineFeatureDlg::Type> TypeOfFigure(EntityType type) {
    switch (type) {
    case EntityType::Point: return CDefineFeatureDlg::kPoint;
    case EntityType::Line: return CDefineFeatureDlg::kLine;
    case EntityType::Circle: return CDefineFeatureDlg::kCircle;
    case EntityType::Arc: return CDefineFeatureDlg::kArc;
    default: return std::nullopt;
    }
}

/// How a box of the dialog shows its value of the figure.
struct FigureBox {
    bool used;  ///< false for a box that the type leaves unused
    // Multiplies the stored value for display.
    double factor;
    int digits;
};

/// The first column's three boxes, then the second's.
std::array<FigureBox, 6> FigureBoxes(CDefineFeatureDlg::Type type, double lengthFactor) {
    // The factor of 1 keeps an unused box harmless to scale: its value of 0 is shown as 0.
    constexpr FigureBox kUnused{false, 1, 0};
    const FigureBox length{true, lengthFactor, 4};
    const FigureBox angle{true, kDegreesPerRadian, 2};
    // A drawing's circle holds its radius, and the box is labelled with the diameter.
    const FigureBox diameter{true, 2 * lengthFactor, 4};
    switch (type) {
    case CDefineFeatureDlg::kPoint: return {length, length, length, kUnused, kUnused, kUnused};
    case CDefineFeatureDlg::kLine: return {length, length, length, length, length, length};
    case CDefineFeatureDlg::kCircle: return {length, length, length, diameter, kUnused, kUnused};
    default: return {length, length, length, diameter, angle, angle};
    }
}

/// The figure's values in the order of the boxes: a point; a line's start and end; a circle's or
/// an arc's centre, radius and angles. An unused box reads 0.
std::array<double, 6> BoxValues(CDefineFeatureDlg::Type type, const CDraw0& figure) {
    // The order must match FigureBoxes and SetBoxValues position by position. Position 3 is a
    // line's end X but a circle's or arc's radius, which FigureBoxes doubles for display: a radius
    // of 0.5 at a factor of 25.4 shows as 25.4.
    switch (type) {
    case CDefineFeatureDlg::kPoint: {
        const FigurePoint at = PointFigure{figure}.At();
        return {at.x, at.y, at.z, 0, 0, 0};
    }
    case CDefineFeatureDlg::kLine: {
        const LineFigure line{figure};
        const FigurePoint start = line.Start();
        const FigurePoint end = line.End();
        return {start.x, start.y, start.z, end.x, end.y, end.z};
    }
    case CDefineFeatureDlg::kCircle: {
        const RoundFigure circle{figure};
        const FigurePoint c = circle.Centre();
        return {c.x, c.y, c.z, circle.Radius(), 0, 0};
    }
    default: {
        const ArcFigure arc{figure};
        const FigurePoint c = arc.Centre();
        return {c.x, c.y, c.z, arc.Radius(), arc.StartAngle(), arc.EndAngle()};
    }
    }
}

/// Writes back what BoxValues reads; the unused boxes change nothing.
void SetBoxValues(CDefineFeatureDlg::Type type, CDraw0& figure, const std::array<double, 6>& v) {
    // Values at unused positions are ignored, so a point takes only the first three.
    switch (type) {
    case CDefineFeatureDlg::kPoint: PointFigure{figure}.SetAt({v[0], v[1], v[2]}); break;
    case CDefineFeatureDlg::kLine:
        LineFigure{figure}.SetEnds({v[0], v[1], v[2]}, {v[3], v[4], v[5]});
        break;
    case CDefineFeatureDlg::kCircle: {
        RoundFigure circle{figure};
        circle.SetCentre({v[0], v[1], v[2]});
        circle.SetRadius(v[3]);
        break;
    }
    default: {
        ArcFigure arc{figure};
        arc.SetCentre({v[0], v[1], v[2]});
        arc.SetRadius(v[3]);
        arc.SetAngles(v[4], v[5]);
        break;
    }
    }
}

}  // namespace

bool CanEditDrawnFigure(CKEDoc& doc) {
    const int index = doc.GetSelectedDrawing();
    const CDrawList& drawing = doc.GetDrawList();
    // The order of the tests matters: the list is indexed only after both bounds hold. cmp_less
    // compares the signed index with the unsigned size by value, without turning a negative number
    // into a huge one.
    return index >= 0 && std::cmp_less(index, drawing.size()) &&
           TypeOfFigure(drawing[index].m_wType).has_value();
}

bool EditDrawnFigure(CKEDoc& doc) {
    if (!CanEditDrawnFigure(doc))
        return false;
    CEngine& engine = doc.Engine();
    const auto index = static_cast<std::size_t>(doc.GetSelectedDrawing());
    // A copy is edited, not the list's element, so Cancel needs no undo. Starting from the whole
    // figure also carries along whatever the boxes don't show.
    CDraw figure = doc.GetDrawList()[index];
    // The optional has a value here, because CanEditDrawnFigure has just tested the same figure.
    const CDefineFeatureDlg::Type type = *TypeOfFigure(figure.m_wType);
    const std::array<FigureBox, 6> boxes = FigureBoxes(type, engine.GetControl().unitFactor);
    // Maps positions 0 to 5 onto the two columns: 2 is m_first[2], 4 is m_second[1].
    const auto box = [](CDefineFeatureDlg& dialog, std::size_t n) -> std::string& {
        return n < 3 ? dialog.m_first[n] : dialog.m_second[n - 3];
    };

    CDefineFeatureDlg dialog{FrameNames(engine, engine.GetValidFrameTotal(-1)), engine.GetAxes(),
                             type};
    std::array<double, 6> values = BoxValues(type, figure);
    std::vector<ShownNumber> shown;
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const FigureBox& b = boxes[n];
        shown.emplace_back(b.used ? values[n] : 0.0, b.factor, b.digits);
        box(dialog, n) = shown.back().Text();
    }
    const bool accepted = dialog.DoModal();
    // The list is fetched again and the index and type are tested again before writing, as the
    // earlier checks say nothing about the state after the dialog.
    CDrawList& drawing = doc.GetDrawList();
    // The drawing may have been replaced while the dialog was open.
    if (accepted && index < drawing.size() && drawing[index].m_wType == figure.m_wType) {
        for (std::size_t n = 0; n < boxes.size(); ++n) {
            // Unused boxes keep the 0 from BoxValues. The others are read by the ShownNumber made
            // for the same position, which knows their factor.
            if (boxes[n].used)
                values[n] = shown[n].ReadBack(box(dialog, n));
        }
        SetBoxValues(type, figure, values);
        drawing[index] = figure;
        doc.UpdateAllViews(Hint::DrawingsChanged);
    }
    doc.UpdateAllViews(Hint::Overlay);
    return accepted;
}

}  // namespace kep
