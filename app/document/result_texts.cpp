#include "app/document/result_texts.h"

#include <fmt/printf.h>

#include <algorithm>
#include <vector>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/output/result_value_facet.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "support/annotation/draw_text.h"

namespace kep {
namespace {

/// How far a label reaches from its anchor, towards the middle of the image, in image pixels.
constexpr int kLabelReach = 50;

bool ShowsDegreesMinutesSeconds(const CEngine& engine, const CResult& result) {
    return result.m_wUnit == ResultUnit::Angle &&
           engine.GetControl().angleUnit == AngleUnit::DegreesMinutesSeconds;
}

std::string AngleAsDegreesMinutesSeconds(const CResult& result) {
    return CompactAngleText(result.m_dActual * kDegreesPerRadian);
}

/// In the display unit: degrees or radians for an angle, the length unit to its power otherwise.
double ShownValue(const CEngine& engine, const CResult& result) {
    return result.m_dActual * engine.GetUnit(result);
}

/// In image pixels, from a position in machine units about the camera's centre.
std::optional<Point> ImagePixel(const CEngine& engine, const CVision& camera, const CItem& item) {
    const CONTROL_STRUCT& control = engine.GetControl();
    if (control.pixelX == 0 || control.pixelY == 0)
        return std::nullopt;
    const CDPoint at = PointOf(item);
    return Point{round_to_int(at.x / control.pixelX) + camera.GetCenterX(),
                 camera.GetCenterY() - round_to_int(at.y / control.pixelY)};
}

/// The mean of the pixels of the steps that these sources name; nothing when one is missing.
std::optional<Point> MeanOfSources(const CEngine& engine, const CVision& camera,
                                   std::span<const std::string> names) {
    if (names.empty())
        return std::nullopt;
    Point sum{};
    for (const std::string& name : names) {
        const CItem* source = engine.GetItem(name);
        if (!source)
            return std::nullopt;
        const std::optional<Point> pixel = ImagePixel(engine, camera, *source);
        if (!pixel)
            return std::nullopt;
        sum.x += pixel->x;
        sum.y += pixel->y;
    }
    const int count = static_cast<int>(names.size());
    return Point{sum.x / count, sum.y / count};
}

/// Where a measurement's label stands: between the features it measures, or on the circle.
std::optional<Point> LabelAnchor(const CEngine& engine, const CVision& camera, const CItem& item) {
    const std::span<const std::string> sources = item.m_arrName;
    const auto first = [&](std::size_t count) {
        return MeanOfSources(engine, camera, sources.first(std::min(count, sources.size())));
    };
    switch (item.m_wKind) {
    case StepKind::MeasureDistance: return first(2);
    case StepKind::MeasureCircle: return ImagePixel(engine, camera, item);
    case StepKind::MeasureAngle: return first(sources.size() >= 3 ? 4 : 2);
    case StepKind::MeasureLinewidth: return sources.size() > 3 ? first(4) : std::nullopt;
    case StepKind::MeasureArea: return MeanOfSources(engine, camera, sources);
    case StepKind::MeasureLength:
        return sources.empty()
                   ? std::nullopt
                   : MeanOfSources(engine, camera, sources.subspan(sources.size() / 2, 1));
    default: return std::nullopt;
    }
}

/// Moves `label` a line at a time, down or else up, until its text covers none that is drawn
/// already; where no place within the picture is clear, it stays at its anchor.
void KeepClearOfOtherTexts(CDrawText& label, const CDrawTextList& drawn, Size picture) {
    // The texts are measured as the picture's own size draws them.
    Surface measure{Size{std::max(picture.width, 1), std::max(picture.height, 1)}};
    const Canvas canvas{measure};
    std::vector<Rect> taken;
    for (const CDrawText& other : drawn) {
        if (other.drawn && other.kind == AnnotationKind::Text && !other.text.empty())
            taken.push_back(other.TextFrame(canvas));
    }
    const auto isClear = [&](const CDrawText& placed) {
        const Rect frame = placed.TextFrame(canvas);
        return std::ranges::none_of(
            taken, [&](const Rect& other) { return !frame.Intersected(other).IsEmpty(); });
    };
    if (isClear(label))
        return;
    const int line = label.TextFrame(canvas).Height();
    for (const int direction : {1, -1}) {
        for (CDrawText moved = label;;) {
            moved.Move({0, direction * line});
            const Rect frame = moved.TextFrame(canvas);
            if (frame.top < 0 || frame.bottom > picture.height)
                break;
            if (isClear(moved)) {
                label = std::move(moved);
                return;
            }
        }
    }
}

}  // namespace

double ListedFactor(const CEngine& engine, ResultUnit unit) {
    const double length = engine.GetControl().unitFactor;
    switch (unit) {
    case ResultUnit::Length: return length;
    case ResultUnit::Angle: return kDegreesPerRadian;
    case ResultUnit::Area: return length * length;
    case ResultUnit::Volume: return length * length * length;
    }
    return 1;
}

std::string ListedValueText(const CEngine& engine, ResultUnit unit, double value) {
    const CONTROL_STRUCT& control = engine.GetControl();
    if (unit == ResultUnit::Angle && control.angleUnit == AngleUnit::DegreesMinutesSeconds)
        return CompactAngleText(value * kDegreesPerRadian);
    return fmt::sprintf("%.*f", control.displayDigits, value * ListedFactor(engine, unit));
}

std::string ResultText(const CKEDoc& doc, const CResult& result) {
    const CEngine& engine = doc.Engine();
    std::string text =
        ShowsDegreesMinutesSeconds(engine, result)
            ? fmt::format("{} = {}", result.m_strName, AngleAsDegreesMinutesSeconds(result))
            : fmt::sprintf("%s = %.*f %s", result.m_strName, engine.GetResultDigit(result),
                           ShownValue(engine, result), engine.GetUnitText(result));
    // The small machines' labels can be asked to show the value alone.
    const std::size_t equals = text.find('=');
    if (doc.Settings().IsSmallModel() && doc.Settings().windows.viewTextPos >= 1 && equals > 0 &&
        equals != std::string::npos)
        text.erase(0, equals + 1);
    return text;
}

std::string ReportValueText(const CEngine& engine, const CResult& result) {
    if (ShowsDegreesMinutesSeconds(engine, result))
        return AngleAsDegreesMinutesSeconds(result);
    const std::string value =
        fmt::sprintf("%.*f", engine.GetResultDigit(result), ShownValue(engine, result));
    // Decimal degrees take the degree sign; radians, like lengths, go bare.
    const bool degrees =
        result.m_wUnit == ResultUnit::Angle && engine.GetControl().angleUnit != AngleUnit::Radians;
    return degrees ? value + "°" : value;
}

/// The label starts at its anchor and reaches towards the middle of the image.
void AddResultLabel(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (doc.Settings().program.autoAddText == 0 || engine.GetTotal() == 0)
        return;
    const CItem& item = *engine.GetItem(engine.GetTotal() - 1);
    const CVision& camera = App().Camera();
    CDrawText label = doc.GetTextTemplate();
    label.kind = AnnotationKind::Text;
    label.drawn = true;
    label.color = Color::FromStored(doc.Settings().display.drawingColor);
    label.fillColor = Color::FromStored(doc.Settings().display.drawingTextColor);
    const std::optional<Point> anchor = LabelAnchor(engine, camera, item);
    const Point at = anchor.value_or(Point{});
    label.text = anchor && !item.m_arrResult.empty() ? ResultText(doc, item.m_arrResult.front())
                                                     : std::string{};
    label.SetStart(at);
    label.SetEnd({at.x < camera.GetCenterX() ? at.x + kLabelReach : at.x - kLabelReach,
                  at.y < camera.GetCenterY() ? at.y + kLabelReach : at.y - kLabelReach});
    if (!label.text.empty())
        KeepClearOfOtherTexts(label, doc.GetAnnotations(), camera.GetImageSize());
    doc.GetAnnotations().AddTail(std::move(label));
}

}  // namespace kep
