#include "engine/measure/counting/rgb_measure.h"

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/base/placement.h"

#include <cstdint>

namespace kep {
namespace {

constexpr MeasureKind kRgb{
    .kind = StepKind::MeasureRgb,
    .slot = NameSlot::Rgb,
    .inFrame = true,
    .listsOneResult = true,
};

/// A plain number, which no unit converts.
constexpr auto kPlainNumber = static_cast<ResultUnit>(4);
constexpr double kChannelTolerance = 5.0;

/// Sums of the stored bytes and of the grey levels over some pixels.
struct ColourSums {
    long long blue = 0, green = 0, red = 0, grey = 0, pixels = 0;

    void Add(const CVision& camera, int x, int y) {
        std::uint8_t first = 0, second = 0, third = 0;
        camera.GetPixel(x, y, first, second, third);
        blue += first;
        green += second;
        red += third;
        grey += camera.GetPixel(x, y);
        ++pixels;
    }

    /// Whole numbers, truncated: red, green, blue, grey and their mean.
    Readings Means() const {
        const long long n = pixels > 0 ? pixels : 1;
        const long long r = red / n, g = green / n, b = blue / n;
        return {double(r), double(g), double(b), double(grey / n), double((r + g + b) / 3)};
    }
};

}  // namespace

CRGBMeasureFeature::CRGBMeasureFeature(CEngine& engine) : CDimensionBaseFeature(engine, kRgb) {}

MeasurePickRule CRGBMeasureFeature::NextPick(const Picks& picks) const {
    return {{KindBit::ImageTool}, picks.Size() == 0 ? Next::PickOrFinish : Next::Finish, " (<= 1"};
}

std::vector<ResultRow> CRGBMeasureFeature::ResultRows(const CItem&, Origin) const {
    std::vector<ResultRow> rows;
    for (const char* title : {"R", "G", "B", "L", "I"})
        rows.push_back({title, kPlainNumber});
    return rows;
}

void CRGBMeasureFeature::Prepare(CItem& item, Origin) {
    for (CResult& result : item.m_arrResult) {
        result.m_dPlus = result.m_dMinus = kChannelTolerance;
        result.SetDigit(0);
    }
    // A new step is not listed until its set-up says so.
    MeasureStep{item}.SetToleranceMode(MeasureStep::kNoTolerance);
}

std::optional<Readings> CRGBMeasureFeature::Measure(CItem& item, bool) {
    CEngine& engine = Engine();
    CVision& camera = engine.ToolCamera();
    ColourSums sums;
    if (item.m_arrName.empty()) {
        const Size size = camera.GetImageSize();
        camera.SetROI(Rect::Of(size));
        camera.Snap();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                sums.Add(camera, x, y);
        return sums.Means();
    }
    // The tool step that was picked has left its tool active; without one, the image's centre.
    Point centre{camera.GetCenterX(), camera.GetCenterY()};
    ToolSize half;
    if (engine.GetActiveTool()) {
        centre = engine.GetToolPos();
        half = engine.GetToolSize();
    }
    camera.SetROI(Rect::Around(centre, half.x, half.y));
    camera.Snap();
    sums.Add(camera, centre.x, centre.y);
    return sums.Means();
}

}  // namespace kep
