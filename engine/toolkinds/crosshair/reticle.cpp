/*
 * Draws a crosshair from its record through an open painter: first the cross, then the figure of
 * the style, then the tolerance band. Position, size and picture size are taken once in the
 * constructor, in the painter's coordinates, and the drawing methods work from them. Colour and
 * line type are state of the camera that each part leaves behind for the next, so the order of the
 * calls matters. A figure that needs double lines is drawn a second time, shifted by one pixel.
 */
#include "engine/toolkinds/crosshair/reticle.h"

#include <algorithm>
#include <string>

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/tool_painter.h"

namespace kep {

// The picture size follows the painter's scaling, so that lines across the picture end in the same
// coordinates as the centre. Its initialiser uses `m_camera`, which must therefore stay declared
// before `m_image`.
Reticle::Reticle(CEngine& engine, ToolPainter& painter, const CTool& crosshair)
    : m_engine{engine},
      m_camera{engine.ToolCamera()},
      m_painter{painter},
      m_tool{crosshair},
      m_pen{CrosshairPen::FromWord(crosshair.m_wColor)},
      m_center{painter.Pos()},
      m_size{painter.GetSize()},
      m_image{painter.IsScaled() ? Size{engine.GetImageWidthScaled(), engine.GetImageHeightScaled()}
                                 : m_camera.GetImageSize()} {
    m_camera.SetColor(m_pen.color);
}

void Reticle::Draw() {
    const CrosshairStyle style = StyleOf(m_tool);
    const int drawings = m_painter.NeedsDoubleLines() ? 2 : 1;
    // These two styles draw their own main lines through or about the centre and take no upright
    // cross.
    if (style != CrosshairStyle::Lines && style != CrosshairStyle::Intersected) {
        // Only the plain cross shows the chosen line type in its arms. In the other styles the
        // cross is solid and the line type goes to the figure.
        m_camera.SetLineType(style == CrosshairStyle::Cross ? m_pen.lineType : LineType::Solid);
        for (int shift = 0; shift < drawings; ++shift)
            DrawCross(m_center, shift);
    }
    for (int shift = 0; shift < drawings; ++shift) {
        // Set anew for each drawing, because DrawWedge leaves the line type solid and the second
        // wedge would lose its own.
        m_camera.SetLineType(m_pen.lineType);
        DrawShape(shift);
    }
    if (const int band = BandHalfWidth(); band > 0) {
        m_camera.SetLineType(LineType::Dotted);
        DrawBand(band);
    }
}

void Reticle::DrawWizardCursor() {
    constexpr int kSize = 50;
    m_engine.ToolDrawCross(m_center.x, m_center.y, kSize, kSize);
    // Comes after the cursor, so it is the collected marks, drawn next, that take the crosshair's
    // line type.
    m_camera.SetLineType(m_pen.lineType);
}

void Reticle::DrawWizardMarks() {
    constexpr int kArm = 10;
    for (const Point collected : m_engine.GetToolWizardPoints()) {
        // Only the position is converted. The arms are added afterwards and keep their length at
        // any scale.
        const Point at = m_painter.ToDisplay(collected);
        m_painter.DrawLine(at + Point{-kArm, -kArm}, at + Point{kArm, kArm});
        m_painter.DrawLine(at + Point{kArm, -kArm}, at + Point{-kArm, kArm});
    }
}

void Reticle::DrawShape(int shift) {
    switch (StyleOf(m_tool)) {
    case CrosshairStyle::Rect:
        DrawBox(Box().Inflated(shift, shift));
        // The box is already in the painter's coordinates, while the region comes straight from
        // the record and is scaled here.
        m_painter.DrawRectScaled(m_tool.m_rcROI.Inflated(shift, shift));
        break;
    case CrosshairStyle::Circle:
        DrawCircle(m_size.x + shift);
        DrawCircle(m_size.y + shift);
        break;
    case CrosshairStyle::Grid: DrawGrid(shift); break;
    case CrosshairStyle::Lines:
        // The half length is a whole picture width, which puts the short ends of this rectangle
        // well away from the centre, so that it reads as two parallel lines.
        m_painter.DrawRect(m_center, {m_image.width, m_size.y + shift}, m_tool.m_dDirection);
        break;
    case CrosshairStyle::Intersected: DrawWedge(shift); break;
    case CrosshairStyle::DoubleCross: DrawCross(m_center + Point{m_size.x, m_size.y}, shift); break;
    // Draw has already drawn the plain cross, and the user's figure is drawn by the tool.
    case CrosshairStyle::Cross:
    case CrosshairStyle::User: break;
    }
}

int Reticle::BandHalfWidth() const {
    const double pixelWidth = m_engine.GetControl().pixelX;
    // The pixel width is a divisor below, so a value near zero means no band.
    if (!m_tool.GetFlag(ToolFlag::Outlier) || pixelWidth <= kNearZero)
        return 0;
    // Twice the picture's larger side is more than its diagonal: a band that much wider than the
    // figure lies off a picture that holds the centre, on both sides, as any wider band does. The
    // width of a damaged record's band would only overflow the figure's corners.
    constexpr int kPictureSidesBeyond = 2;
    const int beyond = kPictureSidesBeyond * std::max(m_image.width, m_image.height) +
                       std::max(m_size.x, m_size.y);
    // An outlier of 0.01 with pixels of 0.0005 gives 20, or 10 at a scale of one half. In a 640 by
    // 480 picture with a size of 100 by 80, the limit is 2 * 640 + 100 = 1380. A width that rounds
    // to 0 draws nothing.
    return std::min(round_to_int(m_tool.m_dOutlier / pixelWidth * m_painter.Scale()), beyond);
}

void Reticle::DrawBand(int halfWidth) {
    for (const int wider : {-halfWidth, halfWidth}) {
        const CrosshairStyle style = StyleOf(m_tool);
        // A band wider than the figure would turn its inner side negative, so that side stops at
        // 0: a size of 30 with a band of 40 gives 0 and 70. For circles the band lies about the
        // second radius only.
        const int distance = std::max(m_size.y + wider, 0);
        if (style == CrosshairStyle::Rect)
            DrawBox(Box().Inflated(wider, wider));
        else if (style == CrosshairStyle::Circle)
            DrawCircle(distance);
        else if (style == CrosshairStyle::Lines)
            m_painter.DrawRect(m_center, {2 * m_image.width / 3, distance}, m_tool.m_dDirection);
    }
}

/// The arms leave the marked pixel in a clearing, so that it can be seen.
void Reticle::DrawCross(Point center, int shift) {
    constexpr int kGap = 4;
    const auto [x, y] = center;
    // The shift moves only the arms, so the marked pixel stays the same in both drawings. For x =
    // 100 the left arm ends at 96 and the right one starts at 104.
    m_painter.DrawPixel(center);
    m_painter.DrawLine({0, y + shift}, {x - kGap, y + shift});
    m_painter.DrawLine({x + kGap, y + shift}, {m_image.width, y + shift});
    m_painter.DrawLine({x + shift, 0}, {x + shift, y - kGap});
    m_painter.DrawLine({x + shift, y + kGap}, {x + shift, m_image.height});
}

void Reticle::DrawBox(const Rect& box) {
    m_painter.DrawLine({box.left, box.top}, {box.right, box.top});
    m_painter.DrawLine({box.right, box.top}, {box.right, box.bottom});
    m_painter.DrawLine({box.right, box.bottom}, {box.left, box.bottom});
    m_painter.DrawLine({box.left, box.bottom}, {box.left, box.top});
}

void Reticle::DrawCircle(int radius) {
    m_engine.ToolDrawArc(m_center.x, m_center.y, radius, radius, 0.0, kDegreesPerTurn);
}

/// To either side of the centre.
int Reticle::CountGridLines(int extent, int pitch) const {
    constexpr int kWithoutPitch = 5;
    constexpr int kFinestPitch = 8;
    constexpr int kMostDoubled = 10;
    // An extent of 640 with a pitch of 100 gives 6 lines. A pitch of 4 would give 160 and is held
    // to 640 / 8 = 80, and a pitch of 0 avoids the division and gives 5. The whole extent counts
    // for each side, since the centre may lie close to a border.
    const int lines = std::min(pitch > 0 ? extent / pitch : kWithoutPitch, extent / kFinestPitch);
    return m_painter.NeedsDoubleLines() ? std::min(lines, kMostDoubled) : lines;
}

void Reticle::DrawGrid(int shift) {
    constexpr int kMargin = 10;
    constexpr int kAboveLine = 9;
    const int besideLine = m_painter.IsScaled() ? -3 : 2;

    for (const int side : {-1, 1}) {
        for (int n = 1; n <= CountGridLines(m_image.width, m_size.x); ++n) {
            const int x = m_center.x + side * n * m_size.x + shift;
            m_painter.DrawLine({x, 0}, {x, m_image.height});
            m_camera.DrawString(x + besideLine, kMargin, Color{}, std::to_string(n));
        }
        for (int n = 1; n <= CountGridLines(m_image.height, m_size.y); ++n) {
            const int y = m_center.y + side * n * m_size.y + shift;
            m_painter.DrawLine({0, y}, {m_image.width, y});
            m_camera.DrawString(kMargin, y - kAboveLine, Color{}, std::to_string(n));
        }
    }
    // The diagonals are drawn once, even with double lines. They span one pitch to each side of
    // the centre and so cross on it.
    if (shift == 0) {
        const Rect cells = Box();
        m_painter.DrawLine({cells.left, cells.top}, {cells.right, cells.bottom});
        m_painter.DrawLine({cells.left, cells.bottom}, {cells.right, cells.top});
    }
}

/// The wedge lies evenly about the second of the two main lines.
void Reticle::DrawWedge(int shift) {
    const auto drawLine = [&](double direction) {
        // With a half height of 0 the rectangle collapses into a single line through the centre.
        m_painter.DrawRect(m_center + Point{shift, shift}, {m_image.width, 0}, direction);
    };
    const double across = m_tool.m_dDirection + kQuarterTurn;
    if (!m_painter.IsScaled())
        m_camera.SetColor(ToolColor::Blue);
    // A start angle of 30 puts the two edges 15 to either side of the second main line.
    drawLine(across - m_tool.m_dStartAngle / 2);
    drawLine(across + m_tool.m_dStartAngle / 2);

    // Puts the crosshair's colour back after the blue, for the main lines and for whatever is
    // drawn next. The main lines come last and lie over the wedge.
    m_camera.SetColor(m_pen.color);
    m_camera.SetLineType(LineType::Solid);
    drawLine(m_tool.m_dDirection);
    drawLine(across);
}

}  // namespace kep
