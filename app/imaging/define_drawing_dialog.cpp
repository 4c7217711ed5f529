/*
 * Turns typed coordinates into a line or a circle in image pixels and appends it to a list of
 * annotations that the dialog does not own. The form writes straight into the public members,
 * which Create reads when its button is pressed, so the fields keep their values for the next
 * drawing. Lengths pass through PixelsAcross and points through ToImage, both of which use the
 * scale given at construction. After each change to the list the caller's callback runs.
 */
#include "app/imaging/define_drawing_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/ui/cursor_keys.h"
#include "app/ui/language/lang_text.h"
#include "engine/core/engine_text.h"
#include "support/annotation/draw_text.h"

namespace kep {
namespace {

constexpr int kSwatchWidth = 48;
constexpr int kSwatchHeight = 16;
/// The swatch stops short of the entry's edges.
constexpr int kSwatchInset = 3;
constexpr double kLeastPixelSize = 1e-10;

/// The colour changes only by the mouse: the keys that would step through the list do nothing.
class MouseOnly : public QObject {
public:
    using QObject::QObject;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning true swallows the key press before the list sees it. Other keys and events
        // take the normal way.
        if (event->type() == QEvent::KeyPress && IsCursorKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

QIcon SwatchOf(Color color) {
    QPixmap swatch{kSwatchWidth, kSwatchHeight};
    // The margin left around the inner pixmap stays transparent, so the entry's own background
    // shows there.
    swatch.fill(Qt::transparent);
    QPixmap inner{kSwatchWidth - 2 * kSwatchInset, kSwatchHeight - 2 * kSwatchInset};
    inner.fill(QColor{color.red, color.green, color.blue});
    QPainter{&swatch}.drawPixmap(kSwatchInset, kSwatchInset, inner);
    return QIcon{swatch};
}

// Text that does not begin with a number counts as 0, so an empty field is a valid coordinate.
double Number(const std::string& text) {
    return std::atof(text.c_str());
}

}  // namespace

// The index is read as three base-3 digits, for red, green and blue. 18 is 2-0-0 and gives {254,
// 0, 0}; 5 is 0-1-2 and gives {0, 127, 254}. An index out of range takes the nearest end of the
// table.
Color CDefineDrawingDlg::TableColor(int index) {
    constexpr std::uint8_t kLevels[] = {0, 127, 254};
    index = std::clamp(index, 0, kColors - 1);
    return {kLevels[index / 9], kLevels[index / 3 % 3], kLevels[index % 3]};
}

CDefineDrawingDlg::CDefineDrawingDlg(CDrawTextList* annotations, DrawingScale scale,
                                     std::function<void()> changed)
    : FormDialog{TextId::Annotation},
      m_annotations{annotations},
      m_scale{scale},
      m_changed{std::move(changed)} {
    // A circle needs one number besides its centre, so its radius is typed into the first box of
    // the second row and the other box is hidden.
    const form::Condition line{[this] { return m_shape == kLine; }};
    const auto field = [](const char* axis, std::string& value) {
        return Field(axis, value).Accepts(Mask::Decimal).Unlabelled().Width(10);
    };
    SetLayout(Column{
        Form{Choice(Id::Shape, m_shape, {EngineText::Line, EngineText::Circle})},
        Grid{
            Row{Label(""), Label("X").Centered(), Label("Y").Centered()},
            Row{Label([this] {
                    return m_shape == kLine ? Tr(EngineText::Point) + " 1" : Tr(Id::Center);
                }),
                field("X", m_first[0]), field("Y", m_first[1])},
            Row{Label([this] {
                    return m_shape == kLine ? Tr(EngineText::Point) + " 2" : Tr(EngineText::Radius);
                }),
                field("X", m_second[0]), field("Y", m_second[1]).ShownIf(line)},
        },
        Row{Label(Id::Color), Custom(Id::Color,
                                     [this] {
                                         auto* list = new QComboBox;
                                         list->setIconSize({kSwatchWidth, kSwatchHeight});
                                         for (int k = 0; k < kColors; ++k)
                                             list->addItem(SwatchOf(TableColor(k)), {});
                                         // The entry is selected before the signal is connected,
                                         // so building the list does not write to `m_color`.
                                         list->setCurrentIndex(std::clamp(m_color, 0, kColors - 1));
                                         // The list is the filter's parent and deletes it.
                                         list->installEventFilter(new MouseOnly{list});
                                         QObject::connect(list, &QComboBox::currentIndexChanged,
                                                          [this](int index) { m_color = index; });
                                         return list;
                                     })},
        Row{
            Button(TextId::Create, [this] { Create(); }),
            Button(Id::RemoveLast, [this] { RemoveLast(); }),
            Stretch{},
        },
    });
}

int CDefineDrawingDlg::PixelsAcross(const std::string& length) const {
    const double pixel = m_scale.pixelX < kLeastPixelSize ? 1.0 : m_scale.pixelX;
    return static_cast<int>(std::lround(Number(length) / pixel / m_scale.unitFactor));
}

Point CDefineDrawingDlg::ToImage(const std::string& x, const std::string& y) const {
    const double pixelY = m_scale.pixelY < kLeastPixelSize ? 1.0 : m_scale.pixelY;
    // Image rows count downward, so the typed Y is subtracted: 100 pixels up from an origin at row
    // 240 is row 140.
    return {
        m_scale.origin.x + PixelsAcross(x),
        m_scale.origin.y - static_cast<int>(std::lround(Number(y) / pixelY / m_scale.unitFactor))};
}

void CDefineDrawingDlg::Create() {
    if (!m_annotations)
        return;
    CDrawText drawing;
    drawing.color = TableColor(m_color < 0 ? 0 : m_color);
    const Point first = ToImage(m_first[0], m_first[1]);
    drawing.SetStart(first);
    if (m_shape == kCircle) {
        drawing.kind = AnnotationKind::Circle;
        // The end point lies on the circle, level with the centre, so the radius is scaled by the
        // horizontal pixel size alone.
        drawing.SetEnd(first + Point{PixelsAcross(m_second[0]), 0});
    } else {
        drawing.kind = AnnotationKind::Line;
        drawing.SetEnd(ToImage(m_second[0], m_second[1]));
    }
    // The list must hold the drawing before the callback runs, since `drawing` is moved from here
    // on.
    m_annotations->AddTail(std::move(drawing));
    if (m_changed)
        m_changed();
}

void CDefineDrawingDlg::RemoveLast() {
    if (!m_annotations)
        return;
    // The dialog does not remember which drawings it added; it asks the list to drop its last one.
    m_annotations->DeleteLast();
    if (m_changed)
        m_changed();
}

}  // namespace kep
