/*
 * paintEvent chooses between the matrix map, the teaching preview and the small preview with its
 * texts, and the engine's part of each is drawn on a picture as large as the view. Drawing, stage
 * cross and mouse therefore share the view's own coordinates. PreviewClick is the one place that
 * decides what the small preview offers, and the icon, the tip and the click all ask it. OnUpdate
 * refills the pick list and repaints, while a timer repaints during teaching so that the cross
 * follows the stage. A right click on the map stores a part's location for the MoveToPart command.
 */
#include "app/views/measure_view.h"

#include <fmt/printf.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QTableWidget>
#include <QToolTip>
#include <algorithm>

#include "app/document/commands/document_commands.h"
#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "app/views/setup_texts.h"
#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "engine/steps/matrix/run_matrix.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

constexpr int kPickListId = 125;
// Pixels from the centre to the end of each arm.
constexpr int kCrossArm = 20;
// The stage position is polled at this pace, since each tick just asks for a repaint.
constexpr int kCrossPeriodMs = 200;
/// The drawing on the small preview's button, within its raised frame.
constexpr int kPreviewIconSide = 24;
/// The picks that the list shows without scrolling, however low the pane.
constexpr int kPicksInView = 4;
/// The step's own menu.
constexpr int kStepMenu = 0;
const QRect kSmallPreview{0, 0, 50, 40};
constexpr int kMapMargin = 10;
/// Below the margin, above the map.
constexpr int kMapTop = 25;

/// The engine draws on a picture of the whole view, with whose mapping a click agrees.
template <class Draw>
void DrawOnPicture(const QWidget& view, QPainter& painter, Draw&& draw) {
    // Filled with the view's base colour and put on at the origin over the whole view, so callers
    // paint the cross, the icon and the texts after it.
    Surface surface{{view.width(), view.height()}, FromQt(view.palette().color(QPalette::Base))};
    Canvas canvas{surface};
    draw(canvas);
    surface.Read([&](const PictureView& pixels) { painter.drawImage(0, 0, ToQt(pixels)); });
}

/// Only a valid part is drawn, and so can be clicked.
const CPart* PartAt(const CRunMatrix& matrix, Point at) {
    // The parts must have been laid out by LayOutMap for the present size of the view. Where parts
    // overlap, the first in panel, strip and part order wins.
    for (int panel = 0; panel < matrix.GetPanelCount(); ++panel)
        for (int strip = 0; strip < matrix.GetStripCount(panel); ++strip)
            for (int part = 0; part < matrix.GetPartCount(panel, strip); ++part)
                if (const CPart* found = matrix.GetPart(panel, strip, part);
                    found && found->IfValid() && found->CheckSelection(at))
                    return found;
    return nullptr;
}

}  // namespace

CMeasView::CMeasView(CKEDoc& document) : m_document{document} {
    setObjectName("MeasureView");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_picks = new QTableWidget{this};
    m_picks->setObjectName(QString::number(kPickListId));
    m_picks->verticalHeader()->hide();
    m_picks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_picks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_picks->setGeometry(0, 0, 100, 80);
    // Needs the table made above, and the document for the axes and the model.
    MakeColumns();
    // Stays hidden until FillPickList finds the engine teaching.
    m_picks->hide();
    m_preview.Create(document);
    connect(&m_crossTimer, &QTimer::timeout, this, [this] { update(); });
    AddCommands({
        {CommandId::MoveToPart, [this] { MoveToChosenPart(); },
         [this] { return m_chosenPart.has_value(); }},
    });
}

// Gives 2 or 3 whatever the engine reports, so resizeEvent can divide by it.
int CMeasView::Axes() const {
    return m_document.Engine().GetAxes() > 2 ? 3 : 2;
}

// The order of the columns is shared with FillPickList and resizeEvent, so a change here needs one
// in both. A series 1 model with two axes has three columns, No, X and Y; another model with three
// axes has five, with the name in second place.
void CMeasView::MakeColumns() {
    QStringList titles{ToQt(Tr(TextId::No))};
    if (!m_document.Settings().IsModelSeries1())
        titles << ToQt(Tr(Id::NameColumn));
    titles << "X"
           << "Y";
    if (Axes() > 2)
        titles << "Z";
    m_picks->setColumnCount(static_cast<int>(titles.size()));
    m_picks->setHorizontalHeaderLabels(titles);
}

void CMeasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const CSystemSettings& settings = m_document.Settings();
    const CMotion* motion = m_document.Engine().Motion();
    const int layout = static_cast<int>(settings.general.screenRes);
    // The height wanted above the list, before a low pane reduces it.
    int top = 180;
    if (layout == 0)
        top = 120;
    else if (layout == 1 && settings.Machine().IsLarge() && motion && motion->GetLightType() > 0)
        top = 150;
    // In a low pane the list keeps room for its heading and its first picks, and the room above
    // it, where the stage cross is drawn, gives way.
    top = std::clamp(height() - PickListHeight(), 0, top);
    // With a wanted top of 180, a pane 260 high and a list needing 120, the list starts at 140. In
    // a pane lower than 120 it starts at 0 and takes the whole height.
    m_picks->setGeometry(0, top, width(), std::max(0, height() - top));
    const int axes = Axes();
    const bool series1 = settings.IsModelSeries1();
    m_picks->setColumnWidth(0, series1 ? 50 : 40);
    if (!series1)
        m_picks->setColumnWidth(1, 60);
    const int first = series1 ? 1 : 2;
    // The fixed columns take 50, or 40 and 60, and two more pixels are kept back. A pane 302 wide
    // with three axes and a name column gives each axis 200 / 3 = 66. A very narrow pane gives 0
    // rather than a negative width.
    const int each = std::max(0, (width() - (series1 ? 52 : 102)) / axes);
    for (int column = first; column < first + axes; ++column)
        m_picks->setColumnWidth(column, each);
}

int CMeasView::PickListHeight() const {
    const int frame = 2 * m_picks->frameWidth();
    const int heading = m_picks->horizontalHeader()->sizeHint().height();
    // Counts default row heights instead of real rows, so the result does not depend on how many
    // picks are listed.
    return frame + heading + kPicksInView * m_picks->verticalHeader()->defaultSectionSize();
}

void CMeasView::OnUpdate(Hint hint, const std::optional<CHint>&) {
    // These hints skip the repaint as well as the refill.
    if (hint == Hint::Overlay || hint == Hint::ToolTested)
        return;
    FillPickList();
    update();
}

void CMeasView::FillPickList() {
    CEngine& engine = m_document.Engine();
    if (engine.GetMode() != WorkMode::Teach) {
        m_picks->hide();
        return;
    }
    m_picks->show();
    const int total = engine.GetNameArraySize();
    if (m_picks->rowCount() == total)
        return;
    // Removing the rows also deletes their items, which the table owns, and the loop below can
    // then append from the top.
    m_picks->setRowCount(0);
    const CONTROL_STRUCT& control = engine.GetControl();
    const bool series1 = m_document.Settings().IsModelSeries1();
    // Coordinates are converted to the display unit just for the text. With a factor of 25.4 and
    // three digits, 0.5 shows as 12.700.
    const auto value = [&](double inches) {
        return new QTableWidgetItem{
            ToQt(fmt::sprintf("%.*f", control.displayDigits, inches * control.unitFactor))};
    };
    for (int i = 0; i < total; ++i) {
        const std::string name = engine.GetNameString(i);
        const CItem* item = engine.GetItem(name);
        if (!item)
            continue;
        // Not the same as i once a name without an item has been passed over. The first column
        // still shows the place among the names, so with the second of three missing the rows read
        // 1 and 3.
        const int row = m_picks->rowCount();
        m_picks->insertRow(row);
        m_picks->setItem(row, 0, new QTableWidgetItem{QString::number(i + 1)});
        int column = 1;
        // An internal name leaves its cell blank but still uses up the column, so the coordinates
        // stay under their headings.
        if (!series1)
            m_picks->setItem(row, column++,
                             new QTableWidgetItem{is_internal_item(name) ? QString{} : ToQt(name)});
        for (int axis = 0; axis < Axes(); ++axis)
            m_picks->setItem(row, column++, value(item->m_dPoint[axis]));
    }
}

QRect CMeasView::SmallPreview() const {
    return kSmallPreview;
}

// A step's tool comes before its set-up: a step that has both offers the tool. ToggleToolView is
// returned just for a current step that exists and has a tool number above 0, and
// mouseReleaseEvent relies on that.
std::optional<CommandId> CMeasView::PreviewClick() const {
    const OperationMode mode = m_document.Settings().general.mode;
    CEngine& engine = m_document.Engine();
    if (mode == OperationMode::Production || mode == OperationMode::Matrix ||
        engine.GetMode() != WorkMode::Idle)
        return std::nullopt;
    const CItem* item = engine.GetItem(engine.GetItemLine());
    if (!item)
        return std::nullopt;
    if (item->m_dwTool > 0)
        return CommandId::ToggleToolView;
    if (engine.CanSetup(engine.GetItemLine()))
        return CommandId::SetupStep;
    return std::nullopt;
}

// Painting

void CMeasView::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    if (settings.general.mode == OperationMode::Matrix) {
        // The layout must come first, as it places the parts that DrawRunMatrix draws. Without one
        // the view keeps its plain background.
        if (LayOutMap())
            DrawOnPicture(*this, painter,
                          [&engine](Canvas& canvas) { engine.DrawRunMatrix(canvas); });
        return;
    }
    if (engine.GetMode() == WorkMode::Teach) {
        // The preview ends where the list begins, or fills the view while the list is hidden.
        const QRect above{0, 0, width(), m_picks->isHidden() ? height() : m_picks->y()};
        DrawPreview(painter, above, true);
        if (const std::optional<QPoint> cross = StageCross())
            DrawStageCross(painter, *cross);
        // Started from the paint itself: every tick asks for another paint, which reads the stage
        // position afresh, until a paint outside teaching and the matrix map stops the timer.
        if (!m_crossTimer.isActive())
            m_crossTimer.start(kCrossPeriodMs);
        return;
    }
    m_crossTimer.stop();
    DrawPreview(painter, SmallPreview(), false);
    // Without a click to offer, the preview just drawn is covered again. The extra pixel to the
    // right and below matches DrawPreview, whose rectangle runs to 50 and 40, while a QRect of
    // that size ends at 49 and 39.
    if (const std::optional<CommandId> click = PreviewClick())
        DrawPreviewIcon(painter, *click);
    else
        painter.fillRect(SmallPreview().adjusted(0, 0, 1, 1), palette().color(QPalette::Base));
    const bool small = settings.IsSmallModel() || settings.IsModelSeries1();
    // The start-up flag, which is always set, keeps these texts in the fixed-pitch font.
    ChooseSetupFont(painter, false);
    // The preview's bottom is 39, so the texts start at 69 on the small models and at 49 on the
    // others.
    const int top = SmallPreview().bottom() + (small ? 30 : 10);
    // Lines stand a third further apart than the font is high: 15 pixels give a step of 20.
    DrawSetupTexts(painter, engine, 10, top, painter.fontMetrics().height() * 4 / 3);
}

/// The button says what a click does: the drawing of the step's tool, or of its set-up.
void CMeasView::DrawPreviewIcon(QPainter& painter, CommandId click) const {
    // A set-up click keeps its own command's icon, while a tool click is replaced below by the
    // command of the tool's type.
    std::optional<CommandId> drawn = click;
    if (click == CommandId::ToggleToolView) {
        CEngine& engine = m_document.Engine();
        const CItem* item = engine.GetItem(engine.GetItemLine());
        const CTool* tool = item ? engine.GetTool(item->m_dwTool) : nullptr;
        drawn = tool ? ToolCommandOf(tool->m_wType) : std::nullopt;
    }
    // No icon is drawn for a tool that is missing or whose type has no command, yet the click
    // stays on offer.
    if (!drawn)
        return;
    QRect icon{QPoint{}, QSize{kPreviewIconSide, kPreviewIconSide}};
    // The centre of the 50 by 40 preview is (24, 19), so the icon covers 13 to 36 across and 8 to
    // 31 down.
    icon.moveCenter(SmallPreview().center());
    LoadIcon(*drawn).paint(&painter, icon);
}

// The stage cross and a click agree with the preview's mapping.
void CMeasView::DrawPreview(QPainter& painter, const QRect& area, bool highlight) {
    m_preview.SetHighlight(highlight);
    // The right and bottom edges are computed because QRect's own right() and bottom() lie one
    // pixel short of them.
    m_preview.SetRect(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    DrawOnPicture(*this, painter, [this](Canvas& canvas) { m_preview.Draw(canvas); });
}

// Called before each drawing and again before each hit test, so that both use the present size of
// the view. A view of 400 by 300 gives the map 10 to 390 across and 35 to 290 down.
bool CMeasView::LayOutMap() {
    constexpr int kEachPanelWhole = 0;
    return m_document.Engine().InitDrawRunMatrix(
        {kMapMargin, kMapMargin + kMapTop, width() - kMapMargin, height() - kMapMargin},
        kEachPanelWhole);
}

// The small models and series 1 show the cross without the test of page and mode. The others need
// the measure page and a step being taught.
bool CMeasView::ShowsStageCross() const {
    const CSystemSettings& settings = m_document.Settings();
    return settings.IsSmallModel() || settings.IsModelSeries1() ||
           (settings.system.page == Page::Measure &&
            m_document.Engine().GetMode() == WorkMode::Teach);
}

std::optional<QPoint> CMeasView::StageCross() {
    if (!ShowsStageCross())
        return std::nullopt;
    CEngine& engine = m_document.Engine();
    const VIEWPORT_STRUCT& viewport = m_document.GetMeasViewport();
    CMainFrame& frame = m_document.MainFrame();
    CDPoint at{frame.GetAxisPos(0), frame.GetAxisPos(1), frame.GetAxisPos(2)};
    // The axis positions are handed over with the viewport's frame before the viewport's offset
    // and scale are applied to them.
    engine.GetDrawFrame(viewport.frame, at, false);
    // Pixels per inch, as the preview's steps are drawn.
    const auto [scaleX, scaleY] = viewport.spanPerPixel;
    // Screen y grows downwards, so y is subtracted where x is added. With the origin at (100,
    // 100), no offset and 50 pixels per inch, a stage at (1.5, 0.5) lands on (175, 75).
    const int x = viewport.origin.x + static_cast<int>((at.x - viewport.offset[0]) * scaleX);
    const int y = viewport.origin.y - static_cast<int>((at.y - viewport.offset[1]) * scaleY);
    return QPoint{x, y};
}

void CMeasView::DrawStageCross(QPainter& painter, QPoint at) const {
    // Inverted, so that it shows on the black preview as on the steps drawn over it.
    painter.save();
    // This mode flips the pixels beneath and ignores the pen's colour. The one pixel where the
    // arms meet is flipped twice and so keeps its colour. The save and restore around it keep the
    // mode from later painting.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen{Qt::black, 1});
    painter.drawLine(at.x() - kCrossArm, at.y(), at.x() + kCrossArm, at.y());
    painter.drawLine(at.x(), at.y() - kCrossArm, at.x(), at.y() + kCrossArm);
    painter.restore();
}

// The mouse

bool CMeasView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<CommandId> click = PreviewClick();
    // The preview's rectangle goes along with the tip so that Qt hides the tip once the mouse
    // leaves it.
    if (click && SmallPreview().contains(help->pos()))
        QToolTip::showText(help->globalPos(), ToQt(Tr(*click)), this, SmallPreview());
    else
        QToolTip::hideText();
    return true;
}

// The place of the release alone decides; where the button went down is not checked. The base
// class gets the event in either case.
void CMeasView::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<CommandId> click = PreviewClick();
    if (event->button() == Qt::LeftButton && click &&
        SmallPreview().contains(event->position().toPoint())) {
        CAppEngine& engine = App().AppEngine();
        if (*click == CommandId::ToggleToolView) {
            // The item is used without a null check on the strength of PreviewClick, which offers
            // this command just for a step that has an item and a tool.
            engine.ShowTool(engine.GetItem(engine.GetItemLine())->m_dwTool);
            m_document.ShowToolPanel();
        } else {
            engine.Setup();
        }
        m_document.UpdateAllViews(Hint::Overlay);
    }
    QWidget::mouseReleaseEvent(event);
}

void CMeasView::contextMenuEvent(QContextMenuEvent* event) {
    const CSystemSettings& settings = m_document.Settings();
    CEngine& engine = m_document.Engine();
    const OperationMode mode = settings.general.mode;
    // Past this test the engine is idle, and what remains is the matrix map or the step's own
    // menu.
    if (settings.IsModelSeries1() || mode == OperationMode::Production ||
        mode == OperationMode::Minimal || engine.GetMode() != WorkMode::Idle)
        return;
    if (mode == OperationMode::Matrix) {
        const CPart* part =
            LayOutMap() ? PartAt(engine.GetRunMatrix(), FromQt(event->pos())) : nullptr;
        if (!part)
            return;
        // Stored before the menu opens, because MoveToPart is enabled by this value. It outlives
        // the menu and stays until a right click on another part replaces it; a click beside the
        // parts leaves it alone.
        m_chosenPart = part->GetLocation();
        ShowContextMenu(ContextMenu::MatrixMap, FromQt(event->globalPos()));
        return;
    }
    engine.DoContextMenu({event->globalPos().x(), event->globalPos().y()}, kStepMenu);
}

void CMeasView::MoveToChosenPart() {
    if (m_chosenPart)
        m_document.MainFrame().MoveStageTo({m_chosenPart->x, m_chosenPart->y, m_chosenPart->z, 0});
}

}  // namespace kep
