/*
 * Shows the laser scans either as the height profile of one line, with markers that can be dragged
 * to measure it, or as all lines together. Commands and mouse handlers change the shared display
 * settings, the engine's tilt switch or the view's own markers, zoom and rotation, then ask for a
 * repaint. PaintProfile works out the plot and keeps it in m_plot; marker drawing, hit tests and
 * readouts rely on that last painted plot. The profile's line comes through GetDisplayLine, which
 * gives a levelled copy while tilt removal is on.
 */
#include "app/laser/laser_view.h"

#include <GL/gl.h>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/laser/laser_display.h"
#include "app/laser/laser_graphics_page.h"
#include "app/laser/laser_readings.h"
#include "app/laser/result_show_dialog.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_area.h"
#include "engine/engine.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// Has to equal the margin that PlotOf uses, as PlotRect stands in for its plot before there is
// one.
constexpr int kMargin = 20;
constexpr int kHitPixels = 4;
constexpr double kGrow = 1.5;
// The inverse of kGrow, so that one step down undoes one step up.
constexpr double kShrink = 0.6666666666666666;
constexpr double kMostZoom = 1000;
constexpr double kLeastHeightScale = 0.001;
constexpr double kZoomStep3D = 1.2;
// Both limits are tested before a step, not after it: at 4.9 zooming in is still allowed and leads
// to 5.88.
constexpr double kMost3DZoom = 5;
constexpr double kLeast3DZoom = 0.2;
constexpr double kTurnPerPixel = 0.5;

/// Whether two lines hold the same readings at the same places, in the same unit.
bool SameReadings(const CLaserLine& a, const CLaserLine& b) {
    if (a.GetDataType() != b.GetDataType() || a.GetSize() != b.GetSize() ||
        a.GetUnit() != b.GetUnit() || a.GetSpacing() != b.GetSpacing())
        return false;
    for (int i = 0; i < a.GetSize(); ++i) {
        // Two places without a reading count as equal whatever values they hold.
        const bool same = a.GetDataType() == LaserData::Values
                              ? a.GetAtf(i) == b.GetAtf(i) || (!a.HasReading(i) && !b.HasReading(i))
                              : *a.GetAt(i) == *b.GetAt(i);
        if (!same)
            return false;
    }
    return true;
}

bool IsProfile() {
    return LaserDisplay().showMode == LaserShowMode::Profile;
}

QColor Rgb(int r, int g, int b) {
    return QColor{r, g, b};
}

}  // namespace

// Lets the layout squeeze the view down to one pixel, so drawing has to bear sizes smaller than
// the margins.
CLaserView::CLaserView(CKEDoc& document) : CGLView{document} {
    setMinimumSize(1, 1);
    AddLaserCommands();
    AddOutputCommands();
    AddScanCommands();
}

CLaserView::~CLaserView() = default;

bool CLaserView::TiltRemoved() const {
    return m_document.Engine().GetControl().tiltRemoval != 0;
}

int CLaserView::LineTotal() const {
    return m_document.Engine().GetLaserLineTotal();
}

// Every hint is treated alike. The levelled copy needs no reset here, because GetDisplayLine
// compares it with the engine's line itself.
void CLaserView::OnUpdate(Hint, const std::optional<CHint>&) {
    // The lines may have been scanned again.
    m_areaImage = {};
    update();
}

void CLaserView::SetCurrentLine(int line) {
    // Without lines the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; 0 is used instead.
    LaserDisplay().currentLine = std::clamp(line, 0, std::max(LineTotal() - 1, 0));
    update();
}

// Each entry gives the action, then the test for being enabled and the test for being checked; an
// empty enabling test sets no condition.
void CLaserView::AddLaserCommands() {
    LaserDisplaySettings& s = LaserDisplay();
    // The commands outlive this function and hold a reference to the member they change. That
    // works for the display settings, which live as long as the program, and for the view's own
    // members.
    const auto set = [this](auto& member, auto value) {
        return [this, &member, value] {
            member = value;
            update();
        };
    };
    const auto toggle = [this](bool& member) {
        return [this, &member] {
            member = !member;
            update();
        };
    };
    using enum CommandId;
    const auto profile = [] { return IsProfile(); };
    // The stepping commands are disabled at either end, and SetCurrentLine clamps as well.
    const auto notFirst = [] { return LaserDisplay().currentLine > 0; };
    const auto notLast = [this] { return LaserDisplay().currentLine < LineTotal() - 1; };
    AddCommands({
        {ShowLaserLine,
         [this] {
             // Rotation is switched off on leaving the area, so that a click there picks a line
             // again on return.
             LaserDisplay().showMode = LaserShowMode::Profile;
             m_rotating = false;
             update();
         },
         {},
         profile},
        {ShowLaserArea, set(s.showMode, LaserShowMode::AllScans), {}, [] { return !IsProfile(); }},
        {TwoSegments, set(s.measuring, LaserMeasuring::TwoSegments), profile,
         [] { return LaserDisplay().measuring == LaserMeasuring::TwoSegments; }},
        {ThreeSegments, set(s.measuring, LaserMeasuring::ThreeSegments), profile,
         [] { return LaserDisplay().measuring == LaserMeasuring::ThreeSegments; }},
        {TiltRemoval,
         [this] {
             // The switch belongs to the engine, not to the display settings, and is an int; the
             // next paint asks GetDisplayLine for the matching line.
             int& on = m_document.Engine().GetControl().tiltRemoval;
             on = on ? 0 : 1;
             update();
         },
         profile, [this] { return TiltRemoved(); }},
        {ShowLaserGrid, toggle(s.showGrid), profile, [] { return LaserDisplay().showGrid; }},
        {ShowDots, set(s.profileStyle, ProfileStyle::Dots), profile,
         [] { return LaserDisplay().profileStyle == ProfileStyle::Dots; }},
        {ShowCurve, set(s.profileStyle, ProfileStyle::Curve), profile,
         [] { return LaserDisplay().profileStyle == ProfileStyle::Curve; }},
        {RotateLaserView, [this] { m_rotating = !m_rotating; }, [] { return !IsProfile(); },
         [this] { return m_rotating; }},
        {FirstLaserLine, [this] { SetCurrentLine(0); }, notFirst},
        {PreviousLaserLine, [this] { SetCurrentLine(LaserDisplay().currentLine - 1); }, notFirst},
        {NextLaserLine, [this] { SetCurrentLine(LaserDisplay().currentLine + 1); }, notLast},
        {LastLaserLine, [this] { SetCurrentLine(LineTotal() - 1); }, notLast},
        {IncreaseScale, [this] { Scale(kGrow); },
         [this] {
             // The profile's zoom and the surface's height scale have separate limits; Scale does
             // not test the surface's limits itself, so they hold only through these enabling
             // tests.
             return IsProfile() ? m_zoom[1] < kMostZoom && ProfileCanGrow()
                                : LaserDisplay().heightScale < m_mostHeightScale;
         }},
        {DecreaseScale, [this] { Scale(kShrink); },
         [this] {
             // A profile at zoom 1 already fills the view's height between the margins and is not
             // made smaller.
             return IsProfile() ? m_zoom[1] > 1 : LaserDisplay().heightScale > kLeastHeightScale;
         }},
        {LaserZoomIn,
         [this] {
             m_zoom3D *= kZoomStep3D;
             update();
         },
         [this] { return !IsProfile() && m_zoom3D < kMost3DZoom; }},
        {LaserZoomOut,
         [this] {
             m_zoom3D /= kZoomStep3D;
             update();
         },
         [this] { return !IsProfile() && m_zoom3D > kLeast3DZoom; }},
        {ShowLaserAxis, toggle(m_showAxis), {}, [this] { return m_showAxis; }},
        {MeasureLaserLine,
         [this] {
             // The dialog receives the line as shown, levelled if tilt removal is on. That may be
             // the view's own copy, which the next GetDisplayLine can overwrite.
             CResultShowDlg dialog{m_document.Engine(), !IsProfile(),
                                   GetDisplayLine(LaserDisplay().currentLine)};
             (void)dialog.DoModal();
         },
         [this] { return LineTotal() > 0; }},
        {SetupLaserGraphics,
         [this] {
             // The namespace is needed: `using enum` above brings in a command of the same name,
             // which would hide the function.
             if (kep::SetupLaserGraphics(m_document.Engine(),
                                         m_document.Settings().laser.saveFormat))
                 update();
         }},
    });
}

// Gives the engine's own line, or m_copy when tilt is removed, and null where the engine has no
// such line. One levelled line is kept at a time, so a returned copy holds only until the next
// call with another index or with tilt removal off.
const CLaserLine* CLaserView::GetDisplayLine(int index) {
    const CLaserLine* line = m_document.Engine().GetLaserLine(index);
    if (!TiltRemoved()) {
        // Drops the copy, so that switching tilt removal on again levels afresh.
        m_copyIndex = -1;
        m_copy.Clear();
        m_copySource.Clear();
        return line;
    }
    if (!line)
        return nullptr;
    // A line scanned again under the same index is levelled anew.
    if (index == m_copyIndex && SameReadings(*line, m_copySource))
        return &m_copy;
    // The unlevelled readings are kept beside the copy, because the levelled ones could not be
    // compared with the engine's line.
    m_copySource = *line;
    m_copy = *line;
    m_copy.TiltRemoval();
    m_copyIndex = index;
    return &m_copy;
}

// In a plot 800 wide two segments stand at 100 to 200 and 600 to 700. Three put the middle one at
// 300 to 500, its right marker stored first, which SegmentMean accepts. The unused third pair is
// set to -1, the mark for a marker not yet placed.
void CLaserView::DefaultSegments() {
    const int W = PlotRect().Width();
    if (LaserDisplay().measuring == LaserMeasuring::ThreeSegments)
        m_segments = {W / 8.0,           2 * W / 8.0, W / 2.0 + W / 8.0,
                      W / 2.0 - W / 8.0, 6 * W / 8.0, 7 * W / 8.0};
    else
        m_segments = {W / 8.0, 2 * W / 8.0, 6 * W / 8.0, 7 * W / 8.0, -1, -1};
    // Whole pixels for the placed markers; the -1 of the unplaced ones is left alone.
    for (double& m : m_segments)
        m = m < 0 ? m : std::floor(m);
}

// `heightsOnly` leaves the vertical markers where the user put them. For a profile 400 pixels high
// the height markers go to 100 and 300.
void CLaserView::DefaultWidthHeight(bool heightsOnly) {
    const Rect plot = PlotRect();
    const int W = plot.Width();
    // The height markers stand on the profile's heights, not on the range that a flat one is
    // drawn in.
    const int H = m_plot ? m_plot->profileHeight : plot.Height();
    if (!heightsOnly) {
        m_widthHeight[0] = W / 4;
        m_widthHeight[1] = 3 * W / 4;
    }
    m_widthHeight[2] = H / 4;
    m_widthHeight[3] = 3 * H / 4;
}

// Before the first profile is painted, and while there are no lines, this is the view less its
// margins.
Rect CLaserView::PlotRect() const {
    return m_plot ? m_plot->plot : Rect{kMargin, kMargin, width() - kMargin, height() - kMargin};
}

bool CLaserView::ProfileCanGrow() const {
    return height() >= 2 * kMargin + static_cast<int>(1.2 * PlotRect().Height());
}

void CLaserView::Scale(double factor) {
    // All scans share one height scale, and the profile's zoom and markers are left untouched.
    if (!IsProfile()) {
        LaserDisplay().heightScale *= factor;
        update();
        return;
    }
    if (factor > 1 && !ProfileCanGrow())
        return;
    // PlotOf widens the plot by m_zoom[0] under this setting, so the width markers move by the
    // same factor to stay on their points: one at 100 goes to 150. Without the setting the width
    // keeps its scale and they stay.
    if (LaserDisplay().keepScalingOnZoom) {
        m_zoom[0] *= factor;
        m_widthHeight[0] *= factor;
        m_widthHeight[1] *= factor;
    }
    // Height markers are pixels above the plot's bottom, so they grow with the vertical zoom.
    m_zoom[1] *= factor;
    m_widthHeight[2] *= factor;
    m_widthHeight[3] *= factor;
    for (double& m : m_segments)
        m *= factor;
    // Zoom 1 is the floor: both directions go back to it together and the markers to their default
    // places.
    if (m_zoom[1] < 1) {
        m_zoom = {1.0, 1.0};
        DefaultSegments();
        DefaultWidthHeight();
    }
    update();
}

// Nothing without lines or before a profile has been painted, as the pixels have no scale until
// then.
std::optional<WidthHeight> CLaserView::WidthHeightReadout() {
    if (LineTotal() < 1 || !m_plot)
        return std::nullopt;
    return MeasureWidthHeight(*m_plot, m_widthHeight);
}

std::optional<double> CLaserView::StepHeight() {
    const CLaserLine* line = GetDisplayLine(LaserDisplay().currentLine);
    if (LineTotal() < 1 || !line || !m_plot)
        return std::nullopt;
    const double p = m_plot->pixelsPerPoint;
    const auto mean = [&](int segment) {
        // Segment 0 uses markers 0 and 1, segment 1 uses 2 and 3, segment 2 uses 4 and 5.
        return SegmentMean(*line, p, m_segments[2 * segment], m_segments[2 * segment + 1]);
    };
    const std::optional<double> first = mean(0);
    const std::optional<double> second = mean(1);
    // One segment without readings is enough to leave no result.
    if (!first || !second)
        return std::nullopt;
    if (LaserDisplay().measuring != LaserMeasuring::ThreeSegments)
        return std::abs(*first - *second);
    const std::optional<double> third = mean(2);
    if (!third)
        return std::nullopt;
    return std::abs((*first + *third) / 2 - *second);
}

void CLaserView::resizeGL(int, int) {
    update();
}

void CLaserView::paintGL() {
    // In matrix mode neither the profile nor the area is drawn.
    if (m_document.Settings().general.mode == OperationMode::Matrix)
        return;
    if (IsProfile())
        DrawProfile();
    else
        DrawArea();
}

/// Painted as a picture, which then covers the view.
void CLaserView::DrawProfile() {
    // At least one pixel each way, since a QImage without size is null and cannot be painted on.
    QImage picture{std::max(width(), 1), std::max(height(), 1), QImage::Format_RGBA8888};
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is handed on; a QPainter should be
        // finished before its image is used.
        QPainter painter{&picture};
        PaintProfile(painter);
    }
    ShowPicture(picture);
}

void CLaserView::ShowPicture(const QImage& picture) {
    // QImage stores its top row first while OpenGL counts rows from the bottom, so the picture is
    // turned upside down. The conversion fixes the byte order to red, green, blue, alpha.
    DrawWindowPixels(picture.convertToFormat(QImage::Format_RGBA8888).mirrored());
}

// As a silhouette the line is filled in grey and drawn without grid, label or markers, whatever
// profile style is chosen.
void CLaserView::PaintProfile(QPainter& painter, bool silhouette) {
    LaserDisplaySettings& s = LaserDisplay();
    const Size client{width(), height()};
    if (LineTotal() < 1) {
        // Clearing the plot makes PlotRect fall back to the bare view and the readouts give
        // nothing. An empty grid from 0 to 500 with 10 points is drawn in place of a profile.
        m_plot.reset();
        const Rect plot{kMargin, kMargin, client.width - kMargin, client.height - kMargin};
        if (plot.Height() < m_widthHeight[2] || plot.Height() < m_widthHeight[3])
            DefaultWidthHeight(true);
        DrawGrid(painter, plot, 0, 500, 10);
        DrawMarkers(painter);
        return;
    }
    // A new scan may have fewer lines than the one chosen from. There is at least one here, so the
    // bounds are valid.
    s.currentLine = std::clamp(s.currentLine, 0, LineTotal() - 1);
    const CLaserLine* line = GetDisplayLine(s.currentLine);
    if (!line)
        return;
    // Must come before the markers are checked and drawn, as DefaultWidthHeight, DrawMarkers and
    // StepHeight all read m_plot.
    m_plot = PlotOf(*line, client, m_zoom, s.keepScalingOnZoom);
    const ProfilePlot& p = *m_plot;
    // A height marker left above a lower profile, such as one from another line, would measure
    // nothing on it; both are put back on its heights while the width markers stay.
    if (p.profileHeight < m_widthHeight[2] || p.profileHeight < m_widthHeight[3])
        DefaultWidthHeight(true);
    if (!silhouette)
        DrawGrid(painter, p.plot, p.minimum, p.maximum, p.points);

    const QColor grey = Rgb(128, 128, 128);
    painter.setPen(QPen{silhouette ? grey : QColor{Qt::red}, 1});
    const bool dots = s.profileStyle == ProfileStyle::Dots && !silhouette;
    if (dots) {
        for (int i = 0; i < line->GetSize(); ++i) {
            if (!line->HasReading(i))
                continue;
            const Point at = p.At(i, line->HeightAt(i), true, s.invertProfile);
            // The rectangle starts 2 pixels up and left so that the 4 pixel circle is centred on
            // the point.
            painter.drawEllipse(QRect{at.x - 2, at.y - 2, 4, 4});
        }
    } else if (const int firstRead = FirstReading(*line); firstRead < line->GetSize()) {
        // The curve breaks where the sensor read nothing: no height is drawn there.
        const Point first = p.At(firstRead, line->HeightAt(firstRead), false, s.invertProfile);
        // The first piece starts with a level lead-in at the first reading's height, from the
        // picture's left edge to one point's width inside the plot.
        std::vector<QPolygon> pieces{
            QPolygon{{QPoint{0, first.y},
                      QPoint{p.plot.left + static_cast<int>(p.pixelsPerPoint), first.y}}}};
        for (int i = firstRead; i < line->GetSize(); ++i) {
            if (!line->HasReading(i)) {
                // A run of missing readings opens just one new piece. With readings at 0 and 1,
                // none at 2 and 3 and one at 4, the pieces are the lead-in with points 0 and 1,
                // and point 4.
                if (!pieces.back().isEmpty())
                    pieces.emplace_back();
                continue;
            }
            const Point at = p.At(i, line->HeightAt(i), false, s.invertProfile);
            pieces.back() << QPoint{at.x, at.y};
        }
        // A line that ends without readings leaves an empty piece, whose back() and front() must
        // not be asked for below.
        if (pieces.back().isEmpty())
            pieces.pop_back();
        if (silhouette) {
            // Everything under each piece of the curve, down to the picture's bottom: the first
            // from the picture's left, the last past the plot's right.
            const int right = p.plot.Width() + 2 * kMargin - 1;
            // Taken from the device painted on rather than from the view, so the fill reaches the
            // bottom of whichever picture is passed in.
            const int bottom = painter.device()->height() - 1;
            pieces.front()[0].setX(1);
            pieces.back() << QPoint{right, pieces.back().back().y()};
            painter.setBrush(grey);
            // Each piece is copied, so the two corners that close it at the bottom do not enter
            // the curve itself. The gaps between pieces stay unfilled.
            for (QPolygon area : pieces) {
                area << QPoint{area.back().x(), bottom} << QPoint{area.front().x(), bottom};
                painter.drawPolygon(area);
            }
            painter.setBrush(Qt::NoBrush);
            return;
        }
        for (const QPolygon& piece : pieces)
            painter.drawPolyline(piece);
    } else if (silhouette) {
        return;
    }
    painter.setPen(QColor{Qt::black});
    painter.drawText(p.plot.left, kMargin + p.plot.Height() / 40 + painter.fontMetrics().ascent(),
                     QString::fromStdString(Printf("Scan: %d", s.currentLine + 1)));
    DrawMarkers(painter);
}

void CLaserView::DrawGrid(QPainter& painter, const Rect& plot, double minimum, double maximum,
                          int points) {
    const LaserDisplaySettings& s = LaserDisplay();
    if (!s.showGrid)
        return;
    painter.setPen(QPen{QColor{Qt::black}, 1});
    painter.drawRect(QRect{plot.left, plot.top, plot.Width(), plot.Height()});
    // Rounds the points up to a multiple of five, so that the labels are whole numbers: 12 points
    // become 15, labelled 0, 3, 6 and so on to 15.
    const int n = static_cast<int>(std::ceil(points * 0.2)) * 5;
    const int labelStep = n / 5;
    const double heightStep = (maximum - minimum) * 0.25;
    painter.setPen(QPen{QColor{Qt::black}, 1, Qt::DotLine});
    const int across = plot.Width() / 5;
    const int down = plot.Height() / 4;
    // Only the inner lines are dotted; the outer ones are the solid frame drawn above.
    for (int k = 1; k <= 4; ++k)
        painter.drawLine(plot.left + k * across, plot.top, plot.left + k * across, plot.bottom);
    for (int k = 1; k <= 3; ++k)
        painter.drawLine(plot.left, plot.top + k * down, plot.right, plot.top + k * down);
    const int ascent = painter.fontMetrics().ascent();
    for (int k = 0; k <= 5; ++k)
        painter.drawText(plot.left - 5 + k * across, plot.bottom + 5 + ascent,
                         QString::number(k * labelStep));
    const CONTROL_STRUCT& control = m_document.Engine().GetControl();
    // Labels run from the highest value at the top down to the lowest in quarters, 500, 375, 250,
    // 125 and 0 for the empty grid, each multiplied by the unit factor.
    for (int k = 0; k <= 4; ++k)
        painter.drawText(
            10, plot.top - 8 + k * down + ascent,
            QString::fromStdString(Printf("%.*f", control.displayDigits,
                                          (maximum - k * heightStep) * control.unitFactor)));
}

// Places the markers first if they have no position yet, so the readouts that follow have
// something to measure.
void CLaserView::DrawMarkers(QPainter& painter) {
    const Rect plot = PlotRect();
    const auto vertical = [&](double marker, const QColor& colour) {
        painter.setPen(QPen{colour, 1});
        const int x = plot.left + static_cast<int>(marker);
        painter.drawLine(x, plot.top, x, plot.bottom);
    };
    const QColor blue = Rgb(0, 0, 255);
    const QColor green = Rgb(0, 255, 0);
    const CONTROL_STRUCT& control = m_document.Engine().GetControl();
    const int digits = control.displayDigits;
    painter.setPen(QColor{Qt::black});
    switch (LaserDisplay().measuring) {
    case LaserMeasuring::TwoSegments:
    case LaserMeasuring::ThreeSegments: {
        const bool three = LaserDisplay().measuring == LaserMeasuring::ThreeSegments;
        // After a change from two segments to three the third pair is still -1; all the segments
        // are then set out anew, not just the new one.
        if (m_segments[0] < 0 || (three && m_segments[4] < 0))
            DefaultSegments();
        vertical(m_segments[0], blue);
        vertical(m_segments[1], blue);
        vertical(m_segments[2], green);
        vertical(m_segments[3], green);
        if (three) {
            vertical(m_segments[4], blue);
            vertical(m_segments[5], blue);
        }
        // The height is left out when a segment holds no reading.
        if (const std::optional<double> step = StepHeight()) {
            painter.setPen(QColor{Qt::black});
            painter.drawText(
                plot.left + 3 * plot.Width() / 4, 20 + painter.fontMetrics().ascent(),
                QString::fromStdString(Printf("Height: %.*f", digits, *step * control.unitFactor)));
        }
        break;
    }
    case LaserMeasuring::WidthAndHeight: {
        // A negative first marker means that none has been placed yet.
        if (m_widthHeight[0] < 0)
            DefaultWidthHeight();
        vertical(m_widthHeight[0], blue);
        vertical(m_widthHeight[1], blue);
        painter.setPen(QPen{green, 1});
        for (int k = 2; k < 4; ++k) {
            // Height markers count upwards from the bottom, while the painter's y grows downwards.
            const int y = plot.bottom - static_cast<int>(m_widthHeight[k]);
            painter.drawLine(plot.left, y, plot.right, y);
        }
        if (const std::optional<WidthHeight> r = WidthHeightReadout()) {
            // The measured lengths are inches; factor and text turn them into the unit the user
            // has chosen.
            const double f = control.unitFactor;
            const std::string& u = control.unitText;
            painter.setPen(QColor{Qt::black});
            painter.drawText(width() / 2 - 50, 20 + painter.fontMetrics().ascent(),
                             QString::fromStdString(
                                 Printf("W: %.*f %s, H: %.*f %s, OX: %.*f %s", digits, r->width * f,
                                        u, digits, r->height * f, u, digits, r->offsetX * f, u)));
        }
        break;
    }
    }
}

// Turns a position in the view into the markers' own measure: with the plot's left at 20 and its
// bottom at 420, the point (120, 320) becomes (100, 100).
std::array<double, 2> CLaserView::PlotPoint(int x, int y) const {
    const Rect plot = PlotRect();
    return {static_cast<double>(x - plot.left), static_cast<double>(plot.bottom - y)};
}

// Gives the marker's place in its array plus one, and 0 for none. The number means a place in
// m_widthHeight or in m_segments, depending on the measuring mode. Where markers overlap, the
// first found wins.
CLaserView::Marker CLaserView::HitMarker(int x, int y) const {
    const auto [px, py] = PlotPoint(x, y);
    // Markers are drawn at whole pixels, so the distance is taken from the truncated place; up to
    // 3 whole pixels off still hits.
    const auto near = [](double at, double marker) {
        return std::abs(at - std::trunc(marker)) < kHitPixels;
    };
    if (LaserDisplay().measuring == LaserMeasuring::WidthAndHeight) {
        // The width markers are tried first, so they win where one crosses a height marker.
        for (int k = 0; k < 2; ++k) {
            if (near(px, m_widthHeight[k]))
                return k + 1;
        }
        for (int k = 2; k < 4; ++k) {
            if (near(py, m_widthHeight[k]))
                return k + 1;
        }
        return 0;
    }
    // With two segments the third pair is not shown and must not be caught.
    const int markers = LaserDisplay().measuring == LaserMeasuring::ThreeSegments ? 6 : 4;
    for (int k = 0; k < markers; ++k) {
        if (near(px, m_segments[k]))
            return k + 1;
    }
    return 0;
}

void CLaserView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    m_buttonDown = true;
    m_lastMouse = {at.x(), at.y()};
    if (IsProfile()) {
        // The marker is fixed at the press and kept until release, so that a drag past another
        // marker does not switch to it.
        m_drag = HitMarker(at.x(), at.y());
    } else if (!m_rotating) {
        // Picking counts y from the bottom, as OpenGL does, hence the flip. While rotating, a
        // press begins a turn and picks nothing.
        if (const std::optional<int> line = PickLine(at.x(), height() - at.y()))
            SetCurrentLine(*line);
    }
}

void CLaserView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (IsProfile()) {
        const Marker over = m_buttonDown ? m_drag : HitMarker(at.x(), at.y());
        // Markers 3 and 4 move up and down only in this mode; with segments the same numbers are
        // vertical lines that move sideways.
        const bool heightMarker =
            LaserDisplay().measuring == LaserMeasuring::WidthAndHeight && (over == 3 || over == 4);
        if (over != 0)
            setCursor(heightMarker ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        else
            unsetCursor();
        if (m_buttonDown && m_drag != 0) {
            const auto [px, py] = PlotPoint(at.x(), at.y());
            const auto index = static_cast<std::size_t>(m_drag - 1);
            if (LaserDisplay().measuring == LaserMeasuring::WidthAndHeight)
                m_widthHeight[index] = heightMarker ? py : px;
            else
                m_segments[index] = px;
            update();
        }
    } else if (m_rotating && m_buttonDown) {
        // Moving 40 pixels to the right takes 20 off the turn. Sideways movement changes the third
        // angle and up and down movement the first; both stop at 180 either way instead of running
        // round.
        m_rotation[2] =
            std::clamp(m_rotation[2] - (at.x() - m_lastMouse.x) * kTurnPerPixel, -180.0, 180.0);
        m_rotation[0] =
            std::clamp(m_rotation[0] - (at.y() - m_lastMouse.y) * kTurnPerPixel, -180.0, 180.0);
        update();
    }
    // Turns are counted from the previous event, so the position is stored after it has been used.
    m_lastMouse = {at.x(), at.y()};
}

void CLaserView::mouseReleaseEvent(QMouseEvent*) {
    m_buttonDown = false;
    // Tested before the marker is let go, so that only the end of a drag repaints.
    if (m_drag != 0)
        update();
    m_drag = 0;
}

void CLaserView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu opens only while the laser page is the current one.
    if (m_document.Settings().system.page != Page::Laser)
        return;
    ShowContextMenu(ContextMenu::ResultLaser, {event->globalPos().x(), event->globalPos().y()});
}

}  // namespace kep
