/*
 * Turns machine positions into the rows of the read-out and paints them. Refresh is the centre: it
 * assigns the row kinds, reads the machine, subtracts the zero points, formats the rows and asks
 * Qt to repaint those that changed; painting formats again from the stored values without reading
 * the machine. The axis row count set by AssignRows decides where the rotation and laser rows
 * stand, so it has to be current before a row is filled, formatted or zeroed. Layout fixes the
 * rectangles separately, and zeroing stores a raw reading that the next Refresh subtracts.
 */
#include "app/views/dro_view.h"

#include <fmt/printf.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include "devbase/util/constants.h"

#include "app/document/document.h"
#include "app/frames/machine/stage_control.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "app/views/dro_list_dialogs.h"
#include "devbase/laser/laser.h"
#include "devbase/motion/axis_config.h"
#include "devbase/motion/motion.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "platform/drawing/color.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kIconColumn = 30;
constexpr int kIconSize = 20;
constexpr int kFourAxes = 4;
constexpr int kRotationOption = 0x01;
// Layout compares the camera image width with this twice: a wider image can select the tighter
// rows, while exactly this width can widen the left margin.
constexpr int kSmallCamera = 640;
const QColor kIconBackground{192, 192, 192};

const char* const kAxisIcons[] = {"readout_x", "readout_y", "readout_z", "readout_a"};
// Indexed by row like the list above; polar display replaces only the first two icons, since Z and
// the fourth axis keep their meaning.
const char* const kPolarIcons[] = {"readout_radius", "readout_angle", "readout_z", "readout_a"};

bool HasQuadrantLight(const CMotion& motion) {
    return motion.GetLightType() > 1 && (motion.GetSetting(MotionSetting::LightFeatures) & 0x20) &&
           motion.GetLightQuadTotal() > 0;
}

}  // namespace

CDroView::CDroView(CKEDoc& document) : m_document{document} {
    setObjectName("ReadOut");
    // Qt does not erase the background of an opaque widget, so paintEvent has to cover the whole
    // area itself on each full repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starting both clocks here keeps them from looking long overdue at the first comparison.
    m_backupTime = m_panelRepainted = Now();
    document.Engine().EnableReadCurrentPos(true);
    const CSystemSettings& settings = document.Settings();
    // With a watch thread the timer stays stopped. Without one it calls Poll every 100 ms on a
    // large machine and every 250 ms on others.
    if (!settings.watchThread) {
        m_timer.setObjectName("Polling");
        connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(settings.Machine().IsLarge() ? 100 : 250);
    }
    AddCommandRows();
    // The rectangles must exist before the first reading, because Refresh passes them to update().
    Layout();
    PositionsRead();
}

void CDroView::AddCommandRows() {
    using enum CommandId;
    CEngine& engine = m_document.Engine();
    AddCommands({
        {PrintDro, [this, &engine] { engine.OutPrintString(true, ReadOutLine()); }},
        {SaveDro, [this, &engine] { engine.OutFileString(true, ReadOutLine()); }},
        {SendDro, [this] { SendReadOut(); }},
        {AddToList, [this] { AddReading(); }},
        {ViewList, [this] { ViewReadings(); }},
        {PositionListOptions, [this] { EditOptions(); }},
        {ClearList,
         [this] {
             if (m_document.GetDroListCount() > 0 &&
                 ShowMessage(Tr(TextId::AskClearContent), Buttons::YesNo) == Answer::Yes)
                 m_document.ClearDroList();
         }},
    });
}

void CDroView::ViewReadings() {
    // The entries are copied into a local list that lives until the modal dialog has closed.
    std::vector<CResult> readings;
    for (int index = 0; index < m_document.GetDroListCount(); ++index)
        readings.push_back(m_document.GetDroListItem(index));
    CDroDlg dialog{m_document.Settings(), readings};
    dialog.SetEngine(m_document.Engine());
    dialog.DoModal();
}

void CDroView::EditOptions() {
    CSystemSettings& settings = m_document.Settings();
    CDroOptionsDlg dialog{m_document.Engine().GetAxes(), settings};
    dialog.Load(settings);
    if (!dialog.DoModal())
        return;
    // Reached only when the dialog was accepted. The refresh below is forced because an option can
    // change how a row looks while its value stays the same, which an ordinary refresh would pass
    // over.
    dialog.Store(settings);
    Layout();
    Refresh(true);
}

// Which rows there are

bool CDroView::IsPolar() const {
    return m_document.Engine().GetControl().coordinate == CoordinateMode::Polar;
}

bool CDroView::ShowsRotation() const {
    return m_document.Settings().display.droOptions & kRotationOption;
}

bool CDroView::ShowsLaser() const {
    return m_document.Engine().Laser() != nullptr;
}

/// With four axes the rotation takes the fourth axis's row; with fewer, the row after the axes.
std::optional<int> CDroView::RotationRow() const {
    if (!ShowsRotation())
        return std::nullopt;
    // With two axes the rotation is row 2 and with three it is row 3. With four it is also row 3,
    // where it replaces the fourth axis.
    return m_axisRows == kFourAxes ? kFourAxes - 1 : m_axisRows;
}

std::optional<int> CDroView::LaserRow() const {
    if (!ShowsLaser())
        return std::nullopt;
    const std::optional<int> rotation = RotationRow();
    // The laser comes last. Three axes with rotation give rotation row 3 and laser row 4; three
    // axes without it give laser row 3; four axes give laser row 4 either way. Row 4 is the
    // highest index, which is why kMaxRows is 5.
    return rotation && *rotation == m_axisRows ? m_axisRows + 1 : m_axisRows;
}

int CDroView::ShownRows() const {
    // Since the laser row is the last one, its index plus one is the count. Without a laser, four
    // axes with rotation still make four rows, because the two share one, while three axes with
    // rotation make four as well.
    if (const std::optional<int> laser = LaserRow())
        return *laser + 1;
    const std::optional<int> rotation = RotationRow();
    return rotation ? std::max(m_axisRows, *rotation + 1) : m_axisRows;
}

void CDroView::AssignRows() {
    const CSystemSettings& settings = m_document.Settings();
    int rows = m_document.Engine().GetAxes();
    if (!settings.Machine().HasStage() || settings.general.mode == OperationMode::Minimal)
        rows = 2;
    // A count outside 0 to 4 becomes 4, which keeps later indexing of the rows and of the
    // four-element axis array within bounds.
    m_axisRows = rows < 0 || rows > kFourAxes ? kFourAxes : rows;
    // Each row starts again as a plain length, so a row that held the rotation or the laser before
    // does not keep that kind after the options change.
    for (Row& row : m_rows) {
        row.kind = RowKind::Length;
        row.incremental = settings.display.droType == 1;
    }
    // The fourth axis is an angle even when the rotation option is off.
    if (m_axisRows == kFourAxes)
        m_rows[kFourAxes - 1].kind = RowKind::Angle;
    // RotationRow and LaserRow compute from m_axisRows, so they may be asked only after it has
    // been set above.
    if (const std::optional<int> rotation = RotationRow())
        m_rows[*rotation].kind = RowKind::Angle;
    if (const std::optional<int> laser = LaserRow())
        m_rows[*laser].kind = RowKind::Laser;
}

// Layout

void CDroView::Layout() {
    const CSystemSettings& settings = m_document.Settings();
    const CVision* camera = m_document.Engine().Vision();
    const int imageWidth = camera ? camera->GetImageWidth() : 0;
    const bool firstScreen = settings.general.screenRes == ScreenClass::Standard1024;
    const bool plainType = !settings.Machine().MeasuresWithoutImage();
    // The small image-only machine gives the read-out a column narrower still than the small
    // models do: the small figures, moved left, keep four decimals clear of its edge.
    const bool narrowColumn = settings.Machine().IsSmallImageOnly();
    // The small screen layouts give the read-out their narrow left column on model 10 as well.
    const bool smallMachine = settings.Machine().IsCompact() || narrowColumn;
    QRect value;
    // The first matching case wins: small machine, then first screen with a wide camera image,
    // then the general case with its own pitches.
    if (smallMachine && plainType && settings.display.droSize == 0) {
        m_pitch = 26, m_fontHeight = 24;
        // Both corners of such a QRect are inclusive, so 7 to 33 is 27 pixels high at a pitch of
        // 26. Drawing takes only the top left corner from it and uses the pitch as height.
        value = QRect{QPoint{narrowColumn ? 40 : 60, 7}, QPoint{narrowColumn ? 160 : 180, 33}};
    } else if (firstScreen && imageWidth > kSmallCamera) {
        m_pitch = 36, m_fontHeight = 34;
        value = QRect{QPoint{60, 7}, QPoint{180, 43}};
    } else {
        int top = 9;
        if (settings.typeCode == Edition::Inspection) {
            m_pitch = 34, m_fontHeight = 32;
        } else if (firstScreen && settings.Machine().IsLarge() &&
                   settings.system.dualMonitor == 0) {
            m_pitch = 26, m_fontHeight = 26, top = 7;
        } else {
            m_pitch = 38, m_fontHeight = 36;
        }
        const CMotion* motion = m_document.Engine().Motion();
        const bool quadrant = motion && HasQuadrantLight(*motion);
        const bool wideLeft =
            imageWidth == kSmallCamera && settings.Machine().WidensReadOutMargin(quadrant);
        // The left edge is 90 with the wide margin and 70 without it.
        value = QRect{QPoint{30 + (wideLeft ? 60 : 40), top}, QPoint{200, m_pitch + 7}};
    }
    const bool highIcons =
        ((!settings.largeScreen || smallMachine) && settings.display.droSize == 0) || firstScreen;
    const int iconTop = highIcons ? 15 : 22;
    // Hidden rows get rectangles too, so a row that AssignRows brings in later already has its
    // place.
    for (int k = 0; k < kMaxRows; ++k) {
        m_rows[k].valueRect = value.translated(0, k * m_pitch);
        // The icon rectangle reaches the first line of the next one: at pitch 38 and top 22, row 0
        // covers 22 to 60 and row 1 begins at 60. A click on that shared line goes to the upper
        // row, which mousePressEvent tests first.
        m_rows[k].iconRect =
            QRect{QPoint{5, iconTop}, QPoint{25, m_pitch + iconTop}}.translated(0, k * m_pitch);
    }
    update();
}

void CDroView::OnUpdate(Hint, const std::optional<CHint>&) {
    Layout();
}

// Reading

std::array<double, 4> CDroView::ReadAxes() const {
    const CSystemSettings& settings = m_document.Settings();
    CEngine& engine = m_document.Engine();
    std::array<double, 4> axes{};
    const int frame = engine.GetActiveFrameNumber();
    const bool fromStage = settings.display.droSource == 1;
    const CMotion* motion = engine.Motion();
    // In this case one engine call delivers the axes together; otherwise they are read one at a
    // time below.
    if (motion && motion->GetSetting(MotionSetting::MotorisedFocus) > 0 &&
        !settings.Machine().IsLarge() && !settings.watchThread) {
        if (fromStage)
            engine.GetFlyPos(axes);
        else
            engine.GetPos(axes);
    } else {
        // A tilted frame takes the height into X and Y: every axis counts, shown or not.
        const int read =
            frame > 0 ? std::clamp(engine.GetAxes(), m_axisRows, kFourAxes) : m_axisRows;
        for (int axis = 0; axis < read; ++axis)
            axes[axis] = fromStage ? GetAxisFlyPos(axis) : App().MainFrame().GetAxisPos(axis);
    }
    // The stage reports machine coordinates; the figures are those of the datum frame chosen beside
    // the read-out, as the step pane shows them.
    if (frame > 0) {
        CDPoint point{axes[kAxisX], axes[kAxisY], axes[kAxisZ], axes[kAxisR]};
        // The point is transformed in place, then copied back. Frame 0 skips this and leaves the
        // machine coordinates as they are.
        engine.GetFrame(point, frame);
        axes = {point.x, point.y, point.z, point.w};
    }
    // Kept in radians inside; the row shows degrees, and converts nothing itself.
    axes[kAxisR] *= kDegreesPerRadian;
    return axes;
}

/// The tool's direction counts in eighths of a turn; the row shows degrees.
double CDroView::RotationValue() const {
    // Direction 3, for example, gives 135 degrees.
    return 45.0 * m_document.Engine().GetToolDirection();
}

double CDroView::ReadLaser() const {
    return m_document.Engine().ReadLaser(1);
}

// A zero point is a position in the frame it was taken in, so it means nothing in another. Refresh
// calls this before subtracting the zeros, and ZeroRows before storing new ones; called after the
// storing, it could wipe them.
void CDroView::FollowActiveFrame() {
    const int frame = m_document.Engine().GetActiveFrameNumber();
    if (frame == m_activeFrame)
        return;
    m_activeFrame = frame;
    for (Row& row : m_rows)
        row.zero = 0.0;
}

void CDroView::Refresh(bool force) {
    CEngine& engine = m_document.Engine();
    const CMotion* motion = engine.Motion();
    // Without an accessible motion system the rows keep their last values, and a pending
    // m_redrawAll stays set for a later call.
    if (!motion || !motion->IfAccessible())
        return;
    AssignRows();
    // Absolute display discards the zero points, so a later switch to incremental starts from the
    // absolute figures.
    if (m_document.Settings().display.droType == 0) {
        for (Row& row : m_rows)
            row.zero = 0.0;
    }
    const std::array<double, 4> axes = ReadAxes();
    for (int k = 0; k < m_axisRows; ++k)
        m_rows[k].value = axes[k];
    const std::optional<int> laser = LaserRow();
    if (laser)
        m_rows[*laser].value = ReadLaser();
    FollowActiveFrame();
    // Written after the axes on purpose: with four axes the rotation shares the fourth row and
    // must overwrite the axis value.
    if (const std::optional<int> rotation = RotationRow())
        m_rows[*rotation].value = RotationValue();

    bool anyChange = false;
    for (int k = 0; k < ShownRows(); ++k) {
        Row& row = m_rows[k];
        // Turns the raw reading into the shown one: 12.5 with a zero of 10 becomes 2.5. Every
        // shown row has been given a fresh raw value above; a row left out would have its zero
        // subtracted again at each refresh.
        row.value -= row.zero;
        // The comparison is exact, so a change too small for the displayed digits still counts.
        row.changed = row.value != row.drawn;
        anyChange |= row.changed;
    }
    // The radius and the angle both follow from X and Y.
    if (IsPolar() && (m_rows[0].changed || m_rows[1].changed))
        m_rows[0].changed = m_rows[1].changed = true;
    const bool all = m_redrawAll || force;
    m_redrawAll = false;
    if (!anyChange && !all)
        return;
    FormatRows(all);
    for (int k = 0; k < ShownRows(); ++k) {
        // The area starts at the value's left edge, so the icon is left alone; what extends past
        // the right edge is clipped by Qt.
        if (m_rows[k].changed || all)
            update(QRect{m_rows[k].valueRect.topLeft(), QSize{width(), m_pitch}});
    }
}

void CDroView::PositionsRead() {
    Refresh();
    const CSystemSettings& settings = m_document.Settings();
    const bool idleWithGrey =
        m_document.Engine().GetMode() == WorkMode::Idle && settings.system.showGrayScale > 0;
    // While idle with the grey scale on, the control pane is invalidated at each call; otherwise
    // only once more than a second has passed since the last time.
    if (idleWithGrey || Since(m_panelRepainted) > 1000ms) {
        m_document.InvalidateView(Pane::Control);
        m_panelRepainted = Now();
    }
}

// Texts

std::string CDroView::AngleText(double degrees, int width) const {
    const CONTROL_STRUCT& control = m_document.Engine().GetControl();
    if (control.angleUnit != AngleUnit::DegreesMinutesSeconds)
        return fmt::sprintf("%*.*f", width, control.displayDigits, degrees);
    const DegMinSec dms = degree_to_second(degrees);
    // An integer zero cannot carry a minus, so half a degree below zero would read as positive.
    // The sign is added by hand in that case alone, giving -0°30' 00".
    const std::string sign = dms.negative && dms.degrees == 0 ? "-" : "";
    return fmt::sprintf("%4s\u00b0%02d' %02d\"", sign + std::to_string(dms.degrees), dms.minutes,
                        dms.seconds);
}

// Takes the values of all rows because the polar radius and angle each need both X and Y. The
// values already have their zero points subtracted, so in incremental display the polar figures
// are measured from the zero point.
std::string CDroView::FormatRow(int k, const std::array<double, kMaxRows>& shown) const {
    const CEngine& engine = m_document.Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    const int digits = control.displayDigits;
    const bool millimetres = control.unit == LengthUnit::Millimetre;
    // The field width covers sign, whole digits, point and decimals: four decimals give 11
    // characters in millimetres and 9 otherwise.
    const int width = digits + (millimetres ? 7 : 5);
    const double value = shown[k];
    switch (m_rows[k].kind) {
    case RowKind::Angle: return AngleText(value, width);
    case RowKind::Laser: {
        const CLaser* laser = engine.Laser();
        const bool microns = laser && laser->GetUnit() == LaserUnit::Micron;
        // Laser values are not multiplied by the unit factor. When the display unit is not
        // millimetres, the laser's own unit is written after the figure instead.
        if (IsPolar() && microns)
            return fmt::sprintf(millimetres ? "%.2f" : "%.2f um", value);
        if (microns)
            return fmt::sprintf(millimetres ? "%8.3f" : "%7.2f um", value);
        return fmt::sprintf(millimetres ? "%*.*f" : "%*.*f mm", width, digits, value);
    }
    case RowKind::Length: break;
    }
    // X = 3 and Y = 4 give a radius of 5, which is then converted to the display unit.
    if (IsPolar() && k == 0)
        return fmt::sprintf("%*.*f", width, digits,
                            std::hypot(shown[0], shown[1]) * control.unitFactor);
    if (IsPolar() && k == 1) {
        // On the Y axis the point lies at 90 or 270 degrees; only the origin has no angle.
        const double x = shown[0], y = shown[1];
        double angle =
            std::abs(x) < 1e-20 && std::abs(y) < 1e-20 ? 0.0 : std::atan2(y, x) * kDegreesPerRadian;
        // atan2 returns -180 to 180 degrees, while the row shows 0 to 360: X = 0 and Y = -2 give
        // -90, shown as 270.
        if (angle < 0)
            angle += 360.0;
        // In inches the bool adds 1, making the angle field one character wider than the length
        // fields.
        return AngleText(angle, width + (control.unit == LengthUnit::Inch));
    }
    return fmt::sprintf("%*.*f", width, digits, value * control.unitFactor);
}

void CDroView::FormatRows(bool all) {
    std::array<double, kMaxRows> shown{};
    // All values are gathered, including those of rows that will be skipped, since a polar row
    // reads its neighbour's.
    for (int k = 0; k < kMaxRows; ++k)
        shown[k] = m_rows[k].value;
    for (int k = 0; k < ShownRows(); ++k) {
        if (!m_rows[k].changed && !all)
            continue;
        m_rows[k].text = WithoutNegativeZero(FormatRow(k, shown));
        // Remembers which value the text stands for; the next Refresh compares against it to find
        // changed rows.
        m_rows[k].drawn = m_rows[k].value;
    }
}

// Painting

void CDroView::DrawRow(QPainter& painter, int k) const {
    const Row& row = m_rows[k];
    const DisplaySettings& display = m_document.Settings().display;
    const QColor background = ToQt(Color::FromStored(display.droBkColor));
    // Erases the old figure from the value's left edge to the end of the view, one pitch high,
    // without touching the icon column.
    painter.fillRect(QRect{row.valueRect.topLeft(), QSize{width(), m_pitch}}, background);
    painter.setPen(
        ToQt(Color::FromStored(row.incremental ? display.droIncColor : display.droAbsColor)));
    const QFontMetrics metrics = painter.fontMetrics();
    const int c = metrics.averageCharWidth();
    const int x = row.valueRect.left();
    const int baseline = row.valueRect.top() + 5 + metrics.ascent();
    // The padding from the field width is removed because the position is worked out in pixels
    // below.
    const QString text = ToQt(row.text).trimmed();
    const LengthUnit unit = m_document.Engine().GetControl().unit;
    // The laser's reading is drawn as the axes' lengths are, so that it stands in their column on
    // every screen.
    const bool aligned = m_document.Settings().largeScreen &&
                         (unit == LengthUnit::Inch || unit == LengthUnit::Millimetre);
    // Stays -1 for a text without a point, such as one with zero decimals, which is then drawn
    // from the left.
    const int point = text.indexOf('.');
    if (row.kind == RowKind::Angle || !aligned || point < 0) {
        // Text without a minus is moved right by three quarters of an average character, leaving
        // room for the sign so that the digits shift less when it appears.
        painter.drawText(x + (text.startsWith('-') ? 0 : 3 * c / 4), baseline, text);
        return;
    }
    // The decimal points of all rows line up, whatever the widths of the digits before them.
    const int pointX = x + 17 * c / 4;
    const QString whole = text.left(point);
    painter.drawText(pointX - metrics.horizontalAdvance(whole), baseline, whole);
    painter.drawText(pointX, baseline, text.mid(point));
}

void CDroView::paintEvent(QPaintEvent*) {
    // The unit, the coordinates or the digits may have changed since the values were read.
    AssignRows();
    // Works on the values of the last Refresh, zero points already subtracted; subtracting them
    // here as well would falsify the figures.
    FormatRows(true);
    QPainter painter{this};
    painter.fillRect(QRect{0, 0, kIconColumn, height()}, kIconBackground);
    painter.fillRect(QRect{kIconColumn, 0, width() - kIconColumn, height()},
                     ToQt(Color::FromStored(m_document.Settings().display.droBkColor)));
    // The layout's font height is the whole line, ascent and descent, which the row pitch leaves
    // room for: taken as the letters' size, each row's background would cover the foot of the
    // figures above it.
    QFont font{"Arial"};
    int size = m_fontHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics{font}.height() > m_fontHeight)
        font.setPixelSize(--size);
    painter.setFont(font);
    const auto& icons = IsPolar() ? kPolarIcons : kAxisIcons;
    for (int k = 0; k < m_axisRows; ++k)
        LoadIcon(icons[k]).paint(&painter,
                                 QRect{m_rows[k].iconRect.topLeft(), QSize{kIconSize, kIconSize}});
    // With four axes the rotation uses the icon already drawn for the fourth axis, so it needs its
    // own only when it has a row after the axes.
    if (const std::optional<int> rotation = RotationRow(); rotation && *rotation >= m_axisRows)
        LoadIcon("readout_a")
            .paint(&painter,
                   QRect{m_rows[*rotation].iconRect.topLeft(), QSize{kIconSize, kIconSize}});
    if (const std::optional<int> laser = LaserRow())
        LoadIcon("readout_laser")
            .paint(&painter, QRect{m_rows[*laser].iconRect.topLeft(), QSize{kIconSize, kIconSize}});
    for (int k = 0; k < ShownRows(); ++k)
        DrawRow(painter, k);
}

// Zero points

void CDroView::ZeroRows(int first, int last, bool clicked) {
    // Zero points exist only in incremental display; in other modes the request has no effect.
    if (m_document.Settings().display.droType != 1)
        return;
    AssignRows();
    const std::array<double, 4> axes = ReadAxes();
    FollowActiveFrame();
    const std::optional<int> rotation = RotationRow();
    const std::optional<int> laser = LaserRow();
    for (int k = first; k <= last; ++k) {
        Row& row = m_rows[k];
        // The rotation is tested before the axes because with four axes row 3 is both, and the
        // zero must match what Refresh puts in that row.
        if (rotation && k == *rotation)
            row.zero = RotationValue();
        else if (laser && k == *laser)
            row.zero = clicked ? ReadLaser() : row.zero;
        else if (k < m_axisRows)
            row.zero = axes[k];
        if (row.incremental > 2)
            row.incremental = 0;
    }
    Refresh(true);
}

void CDroView::ZeroRow(int row) {
    // In polar coordinates the radius and the angle are one point.
    if (IsPolar() && (row == 0 || row == 1))
        return ZeroRows(0, 1, false);
    if (row == kAxisZ && ShowsRotation())
        return ZeroRows(*RotationRow(), *RotationRow(), false);
    ZeroRows(row, row, false);
}

void CDroView::ZeroAllRows() {
    // In polar display the X and the Y call each zero both rows, which merely repeats the work.
    // Each call reads the positions anew and ends with a forced refresh.
    for (int row : {kAxisX, kAxisY, kAxisZ})
        ZeroRow(row);
}

void CDroView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int k = 0; k < ShownRows(); ++k) {
        if (!m_rows[k].iconRect.contains(event->position().toPoint()))
            continue;
        // Radius and angle share one zero point, so a click on either icon sets X and Y together.
        if (IsPolar() && k < 2)
            ZeroRows(0, 1, true);
        else
            ZeroRows(k, k, true);
        return;
    }
}

// The readings

CResult PositionReading::ToResult() const {
    CResult result;
    // The fourth coordinate is stored as 0, and From does not read it back.
    result.m_dPos = {x, y, z, 0.0};
    result.m_dActual = size1;
    result.m_dNominal = size2;
    result.m_wUnit = size1IsAngle ? ResultUnit::Angle : ResultUnit::Length;
    // A result has one unit field, used for size 1, so the kind of size 2 travels as a flag bit:
    // flags 0x02 with an angular size 2 become 0x0A.
    result.m_wOutput.word = static_cast<std::uint16_t>(flags | (size2IsAngle ? kSize2IsAngle : 0));
    return result;
}

PositionReading PositionReading::From(const CResult& result) {
    // Drops bits outside the three known ones. The word 0x0A comes back as flags 0x02 with
    // size2IsAngle set, so a reading that uses only the known bits survives the round trip.
    const int flags = result.m_wOutput.word & (kPolar | kRotationShown | kSize2IsAngle);
    return {.x = result.m_dPos[0],
            .y = result.m_dPos[1],
            .z = result.m_dPos[2],
            .size1 = result.m_dActual,
            .size2 = result.m_dNominal,
            .size1IsAngle = result.m_wUnit == ResultUnit::Angle,
            .size2IsAngle = (flags & kSize2IsAngle) != 0,
            .flags = flags & ~kSize2IsAngle};
}

}  // namespace kep
