/*
 * Fits the document's measuring viewport to a small picture and paints that picture's ground.
 * While teaching, it also draws the named items over the camera field; otherwise it adds a raised
 * frame and fits the viewport to the current item. The drawers are given no canvas, so Draw passes
 * it through the shared viewport record, which FitViewport must fill before they run. Create has
 * to come first, since it sets the document that the rest uses.
 */
#include "app/graphics/item_preview.h"

#include <algorithm>
#include <vector>

#include "app/document/document.h"
#include "app/graphics/camera_field.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr int kTeachMargin = 20;  // pixels around the box
constexpr int kMargin = 6;
constexpr double kLeastSpan = 0.001;
constexpr double kLeastUnitsPerPixel = 1e-10;
constexpr Color kPickedColour = kGreen;
constexpr Color kShadow = Color::Grey(128);

bool IsTeaching(const CEngine& engine) {
    return engine.GetMode() == WorkMode::Teach;
}

void TakeCameraField(const CEngine& engine, DrawExtent& box) {
    const HalfField half = HalfCameraField(engine);
    box.minX = -half.x;
    box.maxX = half.x;
    box.minY = -half.y;
    box.maxY = half.y;
}

}  // namespace

CItemPreview::CItemPreview() {
    m_drawers.SetDefaultMode(DrawerMode::Measure);
}

void CItemPreview::Create(CKEDoc& document) {
    m_document = &document;
    m_drawers.Build(document);
}

void CItemPreview::Draw(Canvas& canvas) {
    CEngine& engine = m_document->Engine();
    VIEWPORT_STRUCT& record = m_document->GetMeasViewport();
    const ScopedValue lent{record.canvas, &canvas};
    const bool teaching = IsTeaching(engine);
    if (!teaching && engine.GetTotal() <= 0)
        return;

    canvas.Fill(m_rect, m_highlight ? kBlack : m_background);
    FitViewport();
    if (!teaching) {
        DrawFrame(canvas);
        return;
    }
    Canvas picked = canvas;
    picked.SetPen(Pen{kPickedColour});
    // DrawGDI gets only the item's drawing data, so the green pen reaches it through the record.
    record.canvas = &picked;
    for (int i = 0; i < engine.GetNameArraySize(); ++i) {
        if (const CItem* item = engine.GetItem(engine.GetNameString(i)))
            m_drawers.DrawGDI(item->m_Draw);
    }
}

// Light edges at the left and top and grey ones at the right and bottom make it look raised. Grey
// is drawn after white and so wins where the two meet.
void CItemPreview::DrawFrame(Canvas& canvas) const {
    const auto [left, top, right, bottom] = m_rect;
    const auto stroke = [&](Color colour, std::initializer_list<Point> points) {
        Canvas pen = canvas;
        pen.SetPen(Pen{colour});
        pen.Polyline(std::vector<Point>(points));
    };
    stroke(kBlack, {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
    for (const int in : {1, 2}) {
        stroke(kWhite, {{left + in, bottom - in}, {left + in, top + in}, {right, top + in}});
        stroke(kShadow,
               {{right - in, top + in}, {right - in, bottom - in}, {left + in, bottom - in}});
    }
}

void CItemPreview::FitViewport() {
    CEngine& engine = m_document->Engine();
    const bool teaching = IsTeaching(engine);
    const int margin = teaching ? kTeachMargin : kMargin;
    DrawExtent box{1000, 1000, -1000, -1000, 1000, -1000};
    if (teaching) {
        TakeCameraField(engine, box);
    } else {
        const CItem* item = engine.GetItem(engine.GetItemLine());
        // The viewport record then keeps its previous values.
        if (!item)
            return;
        m_drawers.GetExtents(item->m_Draw, box);
        // A point alone, or a step of one source, would fill the picture; the field shows where.
        if (item->m_Draw.m_wType == EntityType::Point || item->m_arrName.size() < 2) {
            TakeCameraField(engine, box);
        } else {
            // The sources are included so that the picture holds the result together with what it
            // was made from.
            for (const std::string& name : item->m_arrName) {
                if (const CItem* source = engine.GetItem(name))
                    m_drawers.GetExtents(source->m_Draw, box);
            }
        }
    }
    // Keeps both spans above 0 for a level or upright line, or a box that nothing has filled.
    box.maxX = std::max(box.maxX, box.minX + kLeastSpan);
    box.maxY = std::max(box.maxY, box.minY + kLeastSpan);

    const double width = std::max(m_rect.Width() - 2 * margin, 1);
    const double height = std::max(m_rect.Height() - 2 * margin, 1);
    const double spanX = box.maxX - box.minX;
    const double spanY = box.maxY - box.minY;
    // The larger ratio wins, so that both sides fit. In a 200 x 100 box with a margin of 6, spans
    // of 10 and 8 need 10 / 188 and 8 / 88; the second is larger and gives 11 pixels per unit.
    const double unitsPerPixel = std::max(std::max(spanX / width, kLeastUnitsPerPixel),
                                          std::max(spanY / height, kLeastUnitsPerPixel));
    const double pixelsPerUnit = 1 / unitsPerPixel;

    VIEWPORT_STRUCT& record = m_document->GetMeasViewport();
    record.scale = 1.0;
    record.offset[0] = box.minX;
    record.offset[1] = box.minY;
    record.frameOrigin[0] = record.frameOrigin[1] = 0;
    record.rect = m_rect;
    // Despite the name, this member takes pixels per unit, 11 in that example.
    record.spanPerPixel = {pixelsPerUnit, pixelsPerUnit};
    record.span = {spanX, spanY};
    // Not the local value of the same name: it ignores the margin and divides by the right and
    // bottom edges. With the box at 0, 0 the example gives max(10 / 200, 8 / 100) = 0.08.
    record.unitsPerPixel =
        std::max(spanX / std::max(m_rect.right, 1), spanY / std::max(m_rect.bottom, 1));
    record.frame = -1;
    // Centred on (right / 2, bottom / 2), each cut toward zero before it is halved.
    record.origin = {static_cast<int>(m_rect.right - pixelsPerUnit * spanX) / 2,
                     static_cast<int>(pixelsPerUnit * spanY + m_rect.bottom) / 2};
}

}  // namespace kep
