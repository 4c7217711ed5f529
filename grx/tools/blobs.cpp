/*
 * Finds objects by thresholding a channel, then filters, measures and draws them. The work runs in
 * three steps: labelling the pixels, marking the objects that touch chosen borders, and
 * summarizing the objects that pass the filters. One call can run all three, or each can be called
 * alone in that order. Settings and results share one state per image, and a changed setting shows
 * in the results only once the step that reads it runs again. Object numbers are those of the
 * labelling, so filtering never renumbers them.
 */
#include "grx/api/blobs.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "grx/core/numerics.h"
#include "grx/core/tool.h"
#include "grx/tools/labelling.h"
#include "platform/threads/bands.h"

using namespace kep;
using namespace kep::grx;

namespace {

// The least and most areas cover all labelled objects, while the other figures cover only those
// that pass the filters. Areas are in calibrated units.
struct Statistics {
    GRX_FLOAT_PAIR leastAndMost{};
    int count = 0;
    float percentage = 0;
    float average = 0;
    float median = 0;
};

struct Blobs : Tool<Blobs, &GRX_IMAGE::blobAnalysis, GRX_NO_BLOB_STATE> {
    // Labels the image afresh and drops what was indexed by the old labels. The statistics keep
    // describing the previous objects until Summarize runs.
    void Threshold(const GRX_IMAGE& image, GRX_CHANNEL grey) {
        labels.Label(image, Roi(image), grey, band);
        onBorder.assign(labels.Blobs().size(), false);
        // Perimeters() judges by size alone whether its values are current, so without this a new
        // labelling with as many objects as the last would be given the old lengths.
        perimeters.clear();
        // The height of a pixel in pixel widths, used to weigh outline steps: calibrations of 2
        // across and 3 up give 1.5. An X calibration near 0 would make the quotient useless, so
        // pixels then count as square.
        aspect = std::abs(image.calibrationX) < kTiny ? 1 : image.calibrationY / image.calibrationX;
    }

    // Marks the objects that touch a side of the region whose flag is exactly 1. Marks are only
    // ever added here; after a flag is cleared, it takes a new Threshold to forget the old ones.
    void MarkBorders(const GRX_ROI& r) {
        const auto mark = [&](int flag, const GRX_ROI& side) {
            if (flag == 1)
                Scan(side, [&](int x, int y) { Mark(onBorder, x, y); });
        };
        mark(borders.left, {r.left, r.top, r.left, r.bottom});
        mark(borders.right, {r.right, r.top, r.right, r.bottom});
        mark(borders.top, {r.left, r.top, r.right, r.top});
        mark(borders.bottom, {r.left, r.bottom, r.right, r.bottom});
    }

    // Pixels that belong to no object have a negative label and are skipped. `marks` must hold one
    // entry per labelled object.
    void Mark(std::vector<bool>& marks, int x, int y) const {
        if (const int label = labels.LabelAt(x, y); label >= 0)
            marks[label] = true;
    }

    /// `visit(blob)` for each object that passes the filters, in the order of their numbers.
    template <class Visit>
    void ForEachPassing(Visit&& visit) const {
        // Works on a copy, so that objects removed by pixel are worked out anew on each call and
        // can come back without labelling again, while the border marks stay as they are.
        std::vector<bool> dropped = onBorder;
        for (const auto& [x, y] : removedPixels)
            Mark(dropped, x, y);
        for (std::size_t n = 0; const Blob& blob : labels.Blobs()) {
            const auto area = static_cast<float>(blob.area);
            // The increment stands in the first operand, so n advances for dropped objects too and
            // stays in step with the labels. The size limits are in pixels, not calibrated units,
            // and both ends pass: with limits 10 and 50, an object of 50 pixels passes and one of
            // 51 does not.
            if (!dropped[n++] &&
                (limitBinSize == 0 || (area >= binSize.first && area <= binSize.second)))
                visit(blob);
        }
    }

    void Summarize(const GRX_IMAGE& image) {
        const auto areaOf = [&](double pixels) {
            return static_cast<float>(PixelArea(image) * pixels);
        };
        // Cleared before the early returns, so an image without objects reports zeros rather than
        // earlier figures. If objects exist but none passes, only the least and most areas are
        // set.
        statistics = {};
        if (labels.Blobs().empty())
            return;
        // minmax needs at least one element, which the check above ensures.
        const auto [least, most] = std::ranges::minmax(labels.Blobs(), {}, &Blob::area);
        statistics.leastAndMost = {areaOf(least.area), areaOf(most.area)};

        const GRX_ROI region = Roi(image);
        double pixels = 0;
        double inRegion = 0;  // the region may have changed since the objects were found
        std::vector<int>& areas = passingAreas;
        areas.clear();
        ForEachPassing([&](const Blob& blob) {
            areas.push_back(blob.area);
            pixels += blob.area;
            // The box and the region are both upright rectangles, so two opposite corners inside
            // mean the whole object is inside, and its area can be added at once. Otherwise its
            // pixels are tested one by one.
            if (Contains(region, blob.box.left, blob.box.bottom) &&
                Contains(region, blob.box.right, blob.box.top))
                inRegion += blob.area;
            else
                labels.ForEachPixel(blob,
                                    [&](int x, int y) { inRegion += Contains(region, x, y); });
        });
        const std::size_t count = areas.size();
        if (count == 0)
            return;
        // The median of the areas: the middle one, or the mean of the two middle ones.
        const auto upper = areas.begin() + static_cast<std::ptrdiff_t>(count / 2);
        // Only a partial sort is needed: it puts the upper middle value in place with nothing
        // greater before it, so the largest value before it is the lower middle one. For areas 4,
        // 9, 2, 7 the upper is 7 and the lower 4, giving a median of 5.5 pixels.
        std::ranges::nth_element(areas, upper);
        const int lower = count % 2 == 1 ? *upper : *std::max_element(areas.begin(), upper);
        statistics.count = static_cast<int>(count);
        // The share of the region's pixels that passing objects cover: 50 pixels in a region of 20
        // by 10 give 25. The sum is a double, so neither the product nor the divisions are done in
        // integers. With no pixel inside, nothing is divided.
        statistics.percentage =
            inRegion > 0 ? static_cast<float>(100 * inRegion / Width(region) / Height(region)) : 0;
        statistics.average = areaOf(pixels / static_cast<double>(count));
        statistics.median = areaOf((lower + *upper) / 2.0);
    }

    /// Each object's outline in pixel widths. Asked of one object, it is measured for all at once,
    /// the objects shared out over the cores, as a caller that asks for one asks for the rest.
    const std::vector<double>& Perimeters() {
        const std::vector<Blob>& blobs = labels.Blobs();
        if (perimeters.size() == blobs.size())
            return perimeters;
        // Sized before the bands start, so that they only write to existing elements and the
        // storage never moves under them.
        perimeters.assign(blobs.size(), 0);
        const auto count = static_cast<int>(blobs.size());
        // Objects differ in size: more bands than cores keep the cores alike busy.
        const int bands = std::min(count, 4 * BandThreads());
        // Each band writes the elements of its own objects and only reads the labels, so no lock
        // is needed.
        ForEachBand(bands, [&](int band) {
            const BandRows these = RowsOfBand(count, bands, band);
            for (int n = these.first; n < these.end; ++n) {
                double length = 0;
                labels.ForEachOutlinePixel(blobs[static_cast<std::size_t>(n)], aspect,
                                           [&](int, int, float part) { length += part; });
                perimeters[static_cast<std::size_t>(n)] = length;
            }
        });
        return perimeters;
    }

    // The grey values that Threshold selects, by default the full range from 0 to 255.
    GRX_INT_PAIR band{0, 255};
    // Any value but 0 makes binSize count.
    int limitBinSize = 0;
    GRX_FLOAT_PAIR binSize{};
    GRX_BORDER_FLAGS borders{};
    // Points that pick out removed objects, with y already converted to the labelling's rows.
    // Because points are kept rather than object numbers, a removal carries over to the next
    // labelling and applies to whatever object then covers the point.
    std::set<std::pair<int, int>> removedPixels;

    Labelling labels;
    float aspect = 1;
    // One entry per object, indexed by label. ForEachPassing walks it in step with the objects, so
    // only Threshold may change its size.
    std::vector<bool> onBorder;
    std::vector<double> perimeters;  ///< empty until asked for
    std::vector<int> passingAreas;   ///< kept for its storage
    Statistics statistics;
};

// Runs `measure` on object n. The number is looked up among all labelled objects, so those that
// the filters drop can be measured as well.
template <class Measure>
auto GetOfObject(GRX_IMAGE* image, int n, int* error, Measure&& measure) {
    return Blobs::Get(image, error,
                      [&](Blobs& s) { return measure(Numbered(s.labels.Blobs(), n)); });
}

float AreaOf(const GRX_IMAGE& image, const Blob& b) {
    return PixelArea(image) * b.area;
}
// The labelling counts rows its own way, so y is converted to the caller's coordinates.
GRX_POINT CentroidOf(const GRX_IMAGE& image, const Blob& b) {
    return ConvertY(image, b.Centroid());
}
float XAxisProjectionOf(const GRX_IMAGE& image, const Blob& b) {
    return PixelWidth(image) * Width(b.box);
}
float YAxisProjectionOf(const GRX_IMAGE& image, const Blob& b) {
    return PixelHeight(image) * Height(b.box);
}

// Outline draws the edge pixels alone; Whole also fills the object's runs.
enum class Paint { Outline, Whole };

/// Object `n`, or all that pass.
int Draw(GRX_IMAGE* source, GRX_IMAGE* destination, std::optional<int> n, int copy, Paint paint) {
    return Blobs::Do(source, [&](Blobs& s) {
        const GRX_IMAGE& target = Target(*source, destination, copy);
        // The colours come from the image drawn on, not from the one that was analysed.
        const Pixel line = ToPixel(target.line.color), fill = ToPixel(target.fillColor);
        const auto outline = [&](int x, int y) { Row(target, y)[x] = line; };
        const auto draw = [&](const Blob& blob) {
            if (paint == Paint::Outline) {
                s.labels.ForEachOutlinePixel(blob, outline);
                return;
            }
            s.labels.ForEachRunAndOutline(
                blob,
                [&](int y, int first, int last) {
                    const std::span<Pixel> row = Row(target, y);
                    // A run's last column belongs to it, hence the + 1: a run from 3 to 5 fills
                    // three pixels.
                    std::fill(row.begin() + first, row.begin() + last + 1, fill);
                },
                outline);
        };
        // An object asked for by number is drawn even if the filters drop it; they apply only when
        // all are drawn.
        if (n)
            draw(Numbered(s.labels.Blobs(), *n));
        else
            s.ForEachPassing(draw);
    });
}

}  // namespace

GRX_DEFINE_TOOL(BlobAnalysis, Blobs)

int GRX_BlobAnalysisSetThresholds(GRX_IMAGE* image, int lower, int upper) {
    return Blobs::Do(image, [&](Blobs& s) {
        // Checked before anything is stored, so a refused call keeps the old thresholds. Equal
        // bounds are allowed and select a single grey value. New bounds count from the next
        // labelling.
        Require(0 <= lower && lower <= upper && upper <= 255, GRX_OUT_OF_RANGE);
        s.band = {lower, upper};
    });
}

GRX_INT_PAIR GRX_BlobAnalysisGetThresholds(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, &Blobs::band);
}

// Setting the limits also turns them on. They are compared with pixel counts.
int GRX_BlobAnalysisSetBinSize(GRX_IMAGE* image, float minimum, float maximum) {
    return Blobs::Do(image, [&](Blobs& s) {
        s.binSize = {minimum, maximum};
        s.limitBinSize = 1;
    });
}

GRX_FLOAT_PAIR GRX_BlobAnalysisGetBinSize(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, &Blobs::binSize);
}

// Switches the size filter without touching the stored limits, so they can be turned off and on
// again.
int GRX_BlobAnalysisSetLimitBinSizeFlag(GRX_IMAGE* image, int flag) {
    return Blobs::Do(image, [&](Blobs& s) { s.limitBinSize = flag; });
}

int GRX_BlobAnalysisGetLimitBinSizeFlag(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, &Blobs::limitBinSize);
}

// Only stores the flags; the objects are marked when borders are next processed.
int GRX_BlobAnalysisSetRemoveObjectsOnBordersFlags(GRX_IMAGE* image, GRX_BORDER_FLAGS flags) {
    return Blobs::Do(image, [&](Blobs& s) { s.borders = flags; });
}

GRX_BORDER_FLAGS GRX_BlobAnalysisGetRemoveObjectsOnBordersFlags(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, &Blobs::borders);
}

int GRX_BlobAnalysisRemoveObjectAtPixel(GRX_IMAGE* image, int x, int y) {
    return Blobs::Do(image, [&](Blobs& s) { s.removedPixels.emplace(x, ConvertY(*image, y)); });
}

// Takes back a removal only if given the very pixel that was removed. Another pixel of the same
// object leaves it removed.
int GRX_BlobAnalysisUnRemoveObjectAtPixel(GRX_IMAGE* image, int x, int y) {
    return Blobs::Do(image, [&](Blobs& s) { s.removedPixels.erase({x, ConvertY(*image, y)}); });
}

int GRX_BlobAnalysisUnRemoveObjectAtAllPixels(GRX_IMAGE* image) {
    return Blobs::Do(image, [](Blobs& s) { s.removedPixels.clear(); });
}

// The order matters: labelling clears the border marks, and the summary must see the new marks to
// leave those objects out.
int GRX_BlobAnalysisFindObjects(GRX_IMAGE* image, int channel) {
    return Blobs::Do(image, [&](Blobs& s) {
        s.Threshold(*image, Channel(channel));
        s.MarkBorders(s.Roi(*image));
        s.Summarize(*image);
    });
}

int GRX_BlobAnalysisThresholdObjects(GRX_IMAGE* image, int channel) {
    return Blobs::Do(image, [&](Blobs& s) { s.Threshold(*image, Channel(channel)); });
}

int GRX_BlobAnalysisRemoveObjectsOnBorders(GRX_IMAGE* image) {
    return Blobs::Do(image, [&](Blobs& s) { s.MarkBorders(s.Roi(*image)); });
}

// Has to be called again after a filter changes, since the statistics are stored and not worked
// out when read.
int GRX_BlobAnalysisComputeObjectParameters(GRX_IMAGE* image) {
    return Blobs::Do(image, [&](Blobs& s) { s.Summarize(*image); });
}

// Counts the objects that passed the filters at the last summary, whereas the full-scale count
// below takes all labelled ones at once.
int GRX_BlobAnalysisGetNumberOfObjects(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, [](Blobs& s) { return s.statistics.count; });
}

int GRX_BlobAnalysisGetFullScaleNumberOfObjects(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error,
                      [](Blobs& s) { return static_cast<int>(s.labels.Blobs().size()); });
}

float GRX_BlobAnalysisGetAreaPercentage(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, [](Blobs& s) { return s.statistics.percentage; });
}

float GRX_BlobAnalysisGetAverageObjectArea(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, [](Blobs& s) { return s.statistics.average; });
}

float GRX_BlobAnalysisGetMedianObjectArea(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, [](Blobs& s) { return s.statistics.median; });
}

GRX_FLOAT_PAIR GRX_BlobAnalysisGetFullScaleMinMaxObjectArea(GRX_IMAGE* image, int* error) {
    return Blobs::Get(image, error, [](Blobs& s) { return s.statistics.leastAndMost; });
}

// The point is checked in the caller's coordinates before y is converted. The answer is negative
// where there is no object, and may be the number of an object that the filters drop.
int GRX_BlobAnalysisGetObjectNumberAtCoordinate(GRX_IMAGE* image, int x, int y, int* error) {
    return Blobs::Get(image, error, [&](Blobs& s) {
        Require(Contains(*image, x, y), GRX_OUT_OF_RANGE);
        return s.labels.LabelAt(x, ConvertY(*image, y));
    });
}

float GRX_BlobAnalysisGetObjectArea(GRX_IMAGE* image, int n, int* error) {
    return GetOfObject(image, n, error, [&](const Blob& b) { return AreaOf(*image, b); });
}

float GRX_BlobAnalysisGetObjectPerimeter(GRX_IMAGE* image, int n, int* error) {
    return Blobs::Get(image, error, [&](Blobs& s) {
        // Called for its check of n alone, because the indexing below has none. Perimeters are
        // held in pixel widths, so one factor turns them into calibrated units.
        Numbered(s.labels.Blobs(), n);
        return static_cast<float>(PixelWidth(*image) * s.Perimeters()[static_cast<std::size_t>(n)]);
    });
}

float GRX_BlobAnalysisGetObjectXAxisProjection(GRX_IMAGE* image, int n, int* error) {
    return GetOfObject(image, n, error,
                       [&](const Blob& b) { return XAxisProjectionOf(*image, b); });
}

float GRX_BlobAnalysisGetObjectYAxisProjection(GRX_IMAGE* image, int n, int* error) {
    return GetOfObject(image, n, error,
                       [&](const Blob& b) { return YAxisProjectionOf(*image, b); });
}

GRX_POINT GRX_BlobAnalysisGetObjectCentroid(GRX_IMAGE* image, int n, int* error) {
    return GetOfObject(image, n, error, [&](const Blob& b) { return CentroidOf(*image, b); });
}

// Fills in at most `capacity` entries but returns the number of all labelled objects: with 7
// objects and a capacity of 3, it writes 3 and returns 7. A null array with capacity 0 therefore
// serves to ask for the size needed.
int GRX_BlobAnalysisGetObjectsFigures(GRX_IMAGE* image, GRX_BLOB_FIGURES* figures, int capacity,
                                      int* error) {
    return Blobs::Get(image, error, [&](Blobs& s) {
        Require(capacity >= 0, GRX_OUT_OF_RANGE);
        Require(figures != nullptr || capacity == 0, GRX_NULL_ARRAY);
        const std::vector<Blob>& blobs = s.labels.Blobs();
        const auto count = static_cast<int>(blobs.size());
        // The getters' products, with the pixel's sizes taken once.
        const float area = PixelArea(*image), width = PixelWidth(*image),
                    height = PixelHeight(*image);
        for (int n = 0; n < std::min(count, capacity); ++n) {
            const Blob& b = blobs[static_cast<std::size_t>(n)];
            figures[n] = {area * b.area, CentroidOf(*image, b), width * Width(b.box),
                          height * Height(b.box)};
        }
        return count;
    });
}

float GRX_BlobAnalysisGetObjectEquivalentDiameter(GRX_IMAGE* image, int n, int* error) {
    // The diameter of the circle with the object's area, from A = πd² / 4: an area of 78.54 gives
    // 10.
    return std::sqrt(GRX_BlobAnalysisGetObjectArea(image, n, error) * 4 / kPi);
}

float GRX_BlobAnalysisGetObjectEquivalentRadius(GRX_IMAGE* image, int n, int* error) {
    return GRX_BlobAnalysisGetObjectEquivalentDiameter(image, n, error) / 2;
}

int GRX_BlobAnalysisGetObjectRuns(GRX_IMAGE* image, int n, GRX_RUN* runs, int capacity,
                                  int* error) {
    return GetOfObject(image, n, error, [&](const Blob& blob) {
        Require(capacity >= 0, GRX_OUT_OF_RANGE);
        Require(runs != nullptr || capacity == 0, GRX_NULL_ARRAY);
        const Blobs& s = Blobs::Of(image);
        int count = 0;
        // Counting goes on after the array is full, so the answer is the number of runs the object
        // has and can be used to size the array. The first and last columns both belong to the
        // run.
        s.labels.ForEachRun(blob, [&](int y, int first, int last) {
            if (count < capacity)
                runs[count] = {ConvertY(*image, y), first, last};
            ++count;
        });
        return count;
    });
}

int GRX_BlobAnalysisDrawObject(GRX_IMAGE* image, int n) {
    return Draw(image, image, n, 0, Paint::Whole);
}

int GRX_BlobAnalysisDrawObjectPerimeter(GRX_IMAGE* image, int n) {
    return Draw(image, image, n, 0, Paint::Outline);
}

int GRX_BlobAnalysisDrawAllObjects(GRX_IMAGE* image) {
    return Draw(image, image, std::nullopt, 0, Paint::Whole);
}

int GRX_BlobAnalysisDrawAllObjectsPerimeter(GRX_IMAGE* image) {
    return Draw(image, image, std::nullopt, 0, Paint::Outline);
}

int GRX_BlobAnalysisDrawObjectIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int n, int copy) {
    return Draw(source, destination, n, copy, Paint::Whole);
}

int GRX_BlobAnalysisDrawObjectPerimeterIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int n,
                                                int copy) {
    return Draw(source, destination, n, copy, Paint::Outline);
}

int GRX_BlobAnalysisDrawAllObjectsIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int copy) {
    return Draw(source, destination, std::nullopt, copy, Paint::Whole);
}

int GRX_BlobAnalysisDrawAllObjectsPerimeterIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                    int copy) {
    return Draw(source, destination, std::nullopt, copy, Paint::Outline);
}

namespace {

/// The objects numbered in `objects` painted into `destination`, row by row, each band of rows
/// apart, so that no two bands paint one pixel. With `under`, each band first takes its rows of
/// the destination from it.
int DrawObjects(GRX_IMAGE* source, GRX_IMAGE* destination, const int* objects, int count, int copy,
                const unsigned char* under) {
    return Blobs::Do(source, [&](Blobs& s) {
        Require(count >= 0, GRX_OUT_OF_RANGE);
        Require(objects != nullptr || count == 0, GRX_NULL_ARRAY);
        // One flag per object makes a repeated number harmless and lets the bands test a label
        // directly. The numbers are all looked up before the destination is touched, so a bad one
        // leaves it unpainted.
        std::vector<char> drawn(s.labels.Blobs().size(), 0);
        for (const int n : std::span{objects, static_cast<std::size_t>(count)})
            Numbered(drawn, n) = 1;
        // With `under`, the bands overwrite every row of the destination, so a copy of the source
        // would be lost anyway.
        const GRX_IMAGE& target = Target(*source, destination, under ? 0 : copy);
        const Pixel line = ToPixel(target.line.color), fill = ToPixel(target.fillColor);
        constexpr int kLeastBandRows = 32;
        const GRX_ROI area = s.labels.Area();
        // Taking the rows under them, the bands cover the whole image; painting alone, the area.
        const int bottom = under ? 0 : area.bottom;
        // An area whose left lies beyond its right holds no objects and gives no rows, so nothing
        // is painted.
        const int rows = under                     ? target.height
                         : area.left <= area.right ? std::max(0, Height(area))
                                                   : 0;
        const int bands = BandsFor(rows, kLeastBandRows);
        ForEachBand(bands, [&](int band) {
            const BandRows these = RowsOfBand(rows, bands, band);
            if (under) {
                const std::size_t stride = Stride(target.width);
                // `under` must be laid out like the destination, with as many rows of the same
                // stride. Each band copies its rows before painting on them; the other way round,
                // the copy would wipe out the objects.
                std::copy(under + stride * these.first, under + stride * these.end,
                          target.bits + stride * these.first);
            }
            s.labels.ForEachRunAndOutlineOfRows(
                bottom + these.first, bottom + these.end,
                [&](int y, int first, int last, int label) {
                    // The outline callback is given no label, so this answer is what tells the
                    // labelling whether the run's object is wanted.
                    if (!drawn[static_cast<std::size_t>(label)])
                        return false;
                    const std::span<Pixel> row = Row(target, y);
                    std::fill(row.begin() + first, row.begin() + last + 1, fill);
                    return true;
                },
                [&](int x, int y) { Row(target, y)[x] = line; });
        });
    });
}

}  // namespace

int GRX_BlobAnalysisDrawObjectsIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                        const int* objects, int count, int copy) {
    return DrawObjects(source, destination, objects, count, copy, nullptr);
}

int GRX_BlobAnalysisDrawObjectsOver(GRX_IMAGE* source, GRX_IMAGE* destination, const int* objects,
                                    int count, const unsigned char* under) {
    // DrawObjects takes a null `under` to mean painting on what is there, so it has to be refused
    // here.
    if (!under)
        return GRX_NULL_ARRAY;
    return DrawObjects(source, destination, objects, count, 0, under);
}
