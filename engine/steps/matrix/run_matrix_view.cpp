// How the matrix view lays the parts out, draws them and finds the one under the mouse. The view
// gives its own pixels, y downwards.
#include <algorithm>

#include "engine/steps/matrix/run_matrix.h"
#include "platform/drawing/canvas.h"

#include <fmt/format.h>

namespace kep {
namespace {

constexpr Color kUnselected = kWhite;
constexpr Color kWaiting{0, 0, 255};
constexpr Color kFailed{255, 0, 0};
constexpr Color kPassed{0, 128, 0};
constexpr Color kHighlight{255, 255, 0};

constexpr int kPartGap = 5;    ///< Between two squares of a strip.
constexpr int kStripEdge = 4;  ///< A square leaves this much of the strip's height.
constexpr int kEvenLabelDrop = 5;
constexpr int kOddLabelRise = 20;

void FillWithOutline(Canvas& canvas, const Rect& box, Color color) {
    Canvas filled = canvas;
    filled.SetBrush(Brush{color});
    filled.Rectangle(box);
}

}  // namespace

bool CRunMatrix::InitDraw(const Rect& area, int mode) {
    view = area;
    if (panels.empty())
        return false;
    const int columns = std::max(1, static_cast<int>(panelColumns));
    const int rows = std::max(1, static_cast<int>(panelRows));
    const int width = area.Width() / columns;
    const int height = area.Height() / rows;
    bool drawn = true;
    for (int i = 0; i < std::ssize(panels); ++i) {
        Rect box = area;
        if (mode == 1) {
            const Point corner{area.left + (i % columns) * width,
                               area.top + (i / columns) * height};
            box = Rect::At(corner, {width, height});
        }
        drawn = panels[i].InitDraw(box) && drawn;
    }
    return drawn;
}

bool CPanel::InitDraw(const Rect& area) {
    view = area;
    if (strips.empty())
        return false;
    const int height = area.Height() / static_cast<int>(strips.size());
    bool drawn = true;
    for (int i = 0; i < std::ssize(strips); ++i) {
        const Rect box{area.left, area.top + i * height, area.right, area.top + (i + 1) * height};
        drawn = strips[i].InitDraw(box) && drawn;
    }
    return drawn;
}

bool CStrip::InitDraw(const Rect& area) {
    view = area;
    std::vector<CPart>& row = parts[0];
    if (row.empty())
        return false;
    const double pitch = static_cast<double>(area.Width()) / static_cast<double>(row.size());
    const int side =
        std::max(1, std::min(static_cast<int>(pitch - kPartGap), area.Height() - kStripEdge));
    const int top = (area.top + area.bottom) / 2 - side / 2;
    for (int i = 0; i < std::ssize(row); ++i)
        row[i].view = Rect::At({area.left + static_cast<int>(i * pitch), top}, {side, side});
    return true;
}

void CRunMatrix::Draw(Canvas& canvas) const {
    for (const CPanel& panel : panels)
        panel.Draw(canvas);
}

void CPanel::Draw(Canvas& canvas) const {
    for (const CStrip& strip : strips)
        strip.Draw(canvas);
}

void CStrip::Draw(Canvas& canvas) const {
    for (const CPart& part : parts[0])
        part.Draw(canvas);
}

void CPart::Draw(Canvas& canvas) const {
    if (!IfValid())
        return;
    Color color = kUnselected;
    if (IfSelected())
        color = !GetRunFlag() ? kWaiting : GetPassFlag() ? kPassed : kFailed;
    FillWithOutline(canvas, view, color);
    if (IfShowNumber() && mark == 0) {
        const int y = number % 2 == 0 ? view.bottom + kEvenLabelDrop : view.top - kOddLabelRise;
        canvas.Text({view.left, y}, fmt::format("{}", number + 1));
    }
}

void CPart::HighLight(Canvas& canvas) const {
    FillWithOutline(canvas, view, kHighlight);
}

void CRunMatrix::DrawFrame(Canvas& canvas) const {
    if (type != MatrixType::Wafer)
        return;
    Canvas outline = canvas;
    outline.SetBrush(std::nullopt);
    outline.Ellipse(view);
}

void CStrip::DrawFrame(Canvas& canvas) const {
    Canvas outline = canvas;
    outline.SetBrush(std::nullopt);
    outline.Rectangle(view);
}

int CStrip::CheckSelection(Point point, int list) const {
    if (list < 0 || list >= kListCount)
        return -1;
    const auto& row = parts[list];
    const auto hit =
        std::ranges::find_if(row, [&](const CPart& p) { return p.CheckSelection(point); });
    return hit == row.end() ? -1 : static_cast<int>(hit - row.begin());
}

}  // namespace kep
