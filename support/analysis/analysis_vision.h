// Analysis of a still picture: blobs, pattern searches, characters, focus stacking, corrections.
//
// The objects are the 8-connected sets of pixels whose grey value, the green byte, lies in the
// threshold band, inside the region that was set (the whole picture when none was). Positions and
// regions count rows from the top, and every result is in pixels. The objects that the filters let
// through are numbered from 0 in the order in which a scan from the bottom row meets them.
#pragma once

#include "platform/drawing/picture.h"
#include "platform/drawing/rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct GRX_IMAGE;
struct GRX_BLOB_FIGURES;
struct GRX_OCR_LIBRARY;
struct GRX_PERFECTFOCUS;

namespace kep {

/// The indexes of `BlobAnalysisSetSetting`, and their values.
enum class BlobSetting { Background = 0, Filter = 1, ThresholdType = 2 };
enum class BlobBackground { Any = 0, Dark = 1, Bright = 2 };
enum class BlobFilter { None = 0, Mean3 = 1, Mean5 = 2, Median3 = 3, Median5 = 4 };
enum class BlobThreshold { Fixed = 0, Dynamic = 1, DynamicRatio = 2 };

/// Grey values of a region, rows from the top.
struct GreyPlane {
    int width = 0, height = 0;
    std::vector<int> values;

    int& At(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
    int At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

class CDib;
class CLeadImage;

class CAnalysisVision {
public:
    explicit CAnalysisVision(CLeadImage& picture);
    ~CAnalysisVision();
    CAnalysisVision(const CAnalysisVision&) = delete;
    CAnalysisVision& operator=(const CAnalysisVision&) = delete;

    /// 1: the region's rectangle; 2: the circle inscribed in it.
    void BlobAnalysisSetAreaType(int type) { m_areaType = type; }
    /// Right and bottom lie outside it. Kept over `Init`.
    void BlobAnalysisSetROI(const Rect& region) { m_region = region; }
    /// Forgets the objects, the filters and the settings; the area type and the region stay.
    void BlobAnalysisInit(int mode);
    void BlobAnalysisClose() { BlobAnalysisInit(0); }

    /// A side that is not 0 drops the objects that touch it.
    void BlobAnalysisSetBorderObjectFlags(int left, int right, int top, int bottom);
    /// 0 <= low <= high <= 255, else false and the band stays. `extra` is the grey that a dynamic
    /// threshold takes for the picture's normal brightness; 0 leaves the band fixed.
    bool BlobAnalysisSetThreshold(int low, int high, int extra = 0);
    /// Keeps the objects of minimum to maximum pixels, both included.
    void BlobAnalysisSetBinZize(double minimum, double maximum);
    void BlobAnalysisGetBinSize(double& minimum, double& maximum) const;

    /// 0 check-background: 0 none, 1 dark, 2 bright. The grey that half the region's pixels reach
    /// must lie below 128 for a dark background and at or above it for a bright one, else the
    /// search fails.
    /// 1 filter, applied to the grey values first: 0 none, 1 and 2 the mean of 3 x 3 and 5 x 5
    /// pixels, 3 and 4 their median.
    /// 2 threshold type: 0 fixed; 1 dynamic, the band moves by as much as the region's mean grey
    /// lies above the extra threshold; 2 dynamic by ratio, the band is scaled by the mean grey over
    /// the extra threshold. Without an extra threshold the band stays fixed.
    /// Other indexes and values outside these are ignored.
    void BlobAnalysisSetSetting(int index, int value);

    // Detection, in place of `FindObjects`. A pixel belongs to an object when its grey lies in the
    // band, or when one of its colour differences red - green, green - blue or blue - red exceeds
    // its limit (0: not looked at). Mode 1 says that the machine is idle and changes nothing; 2
    // keeps dark objects: the sets of pixels darker than the band whose width or height reaches
    // the keep size (parameter 1, pixels) are objects too; 4 thresholds locally: each grey is
    // taken against the mean of the 15 x 15 pixels round it, so uneven light does not count.
    // Parameter 2, the ratio, drops the objects that fill less than that part of their bounding
    // rectangle (0: none are dropped). The size window and the settings apply as in a count.
    static constexpr int kWhileIdle = 1, kKeepDark = 2, kLocalThreshold = 4;
    void BlobAnalysisSetRGB(int redGreen, int greenBlue, int blueRed);
    void BlobAnalysisSetParameter(int index, double value);
    bool BlobAnalysisDetectObjects(int mode);

    /// Takes away what `DrawAll` painted, unless the picture has been refilled since.
    void BlobAnalysisRestoreImage();
    bool BlobAnalysisFindObjects(int mode = 0);

    int BlobAnalysisObjectsFound() const { return static_cast<int>(m_objects.size()); }
    /// False, and zeros, for an index outside the objects.
    bool BlobAnalysisObjectCentroid(int index, double& x, double& y) const;
    double BlobAnalysisObjectArea(int index) const;
    double BlobAnalysisObjectXAxisProjection(int index) const;
    double BlobAnalysisObjectYAxisProjection(int index) const;
    double BlobAnalysisObjectEquivalentDiameter(int index) const;
    /// Pixels along the object's outline.
    double BlobAnalysisObjectPerimeter(int index) const;
    double BlobAnalysisMinimumArea() const { return m_minimumArea; }
    double BlobAnalysisMaximumArea() const { return m_maximumArea; }
    /// 0 without objects.
    double BlobAnalysisAverageArea() const;
    double BlobAnalysisMedianArea() const;
    /// The objects' part of the analysed region, in percent.
    double BlobAnalysisAreaPercentage() const;
    /// The object that DrawSingle paints; -1 for none.
    void BlobAnalysisSetObjectSelect(int index) { m_selected = index; }
    /// Paints the selected object alone, as DrawAll paints them all.
    bool BlobAnalysisDrawSingle(int index);

    /// Paints the objects found into the picture: outlines in red, insides in green. What is
    /// analysed afterwards is still the picture without them.
    bool BlobAnalysisDrawAll();

    // Pattern searches count rows from the bottom, and work in their own region.

    /// Top above bottom; an empty one is the whole picture.
    void SetROI(int left, int top, int right, int bottom) {
        m_searchRegion = {left, top, right, bottom};
    }
    Rect GetROI() const { return m_searchRegion; }
    /// Hands the picture as it is now to the searches.
    bool LeadCopyToGRXImage(int mode = 0);

    /// Grey-scale correlation: every place where the pattern fits with a score of 0.9 or more.
    bool NGCPMatchingInit(int mode = 0);
    bool NGCPMatchingSetPattern(const CDib* pattern);
    /// True when the pattern was found; the argument is not used.
    bool NGCPMatchingProcess(int mode = 0);
    int NGCPMatchingGetNumberOfMatches() const;
    /// -1 when there is no match.
    int NGCPMatchingHighestScoreMatchNumber() const;
    /// The centre of the match; false, and zeros, for an index outside the matches.
    bool NGCPMatchingGetCoordinate(int index, double& x, double& y) const;
    /// 0 to 1; 0 for an index outside the matches.
    double NGCPMatchingGetScore(int index) const;
    void NGCPMatchingClose();

    /// By the edges, at any turn in the angle range: the one best place. It is found when the
    /// pattern, turned so, correlates with the picture there by at least 0.8.
    bool FBPMatchingInit(int mode = 0);
    bool FBPMatchingSetPattern(const CDib* pattern);
    /// Whether the pattern can be found again in the camera's next frame, and if not, why.
    enum class PatternUse {
        Usable,
        /// A flat pattern, or one whose only rises are a quiet sensor's noise.
        NoEdges,
        /// Greys so close that the next frame's noise outweighs them.
        TooFaint,
        /// Edges that all run along one straight line, along which nothing places the pattern.
        OneWay,
    };
    static PatternUse FBPMatchingJudge(const CDib& pattern);
    /// Degrees counter-clockwise, from `start` to `end` in steps of `step`. It may be set before
    /// `Init`, which keeps it; `Close` sets it back to the unturned pattern alone.
    bool FBPMatchingSetAngleRange(double start, double end, double step);
    bool FBPMatchingProcess(int mode = 0);
    /// The pattern's centre; false, and zeros, when it was not found.
    bool FBPMatchingGetCoordinate(double& x, double& y) const;
    /// Degrees counter-clockwise; 0 when it was not found.
    double FBPMatchingGetOrientation() const;
    void FBPMatchingClose();

    // Reading one line of characters on a plain ground in the search region. The characters
    // are those of the installation's library, the index Settings/Characters.OCL with its pictures
    // in Settings/Characters/, or, when it has none, the digits and capitals of a plain monospaced
    // font. Characters that touch read as one.

    /// False when the installation's library cannot be read or the font is missing.
    bool OCRInit(int mode = 0);
    /// The characters found, from the left, those that the library lacks as '?'. False, and empty
    /// text, when there are none or `OCRInit` did not succeed. Only the first argument is used.
    bool OCRProcess(int mode, int, double, std::string& text);
    void OCRClose();
    /// What a character library of this name holds; the default when there is no such library.
    static GRX_OCR_LIBRARY* ReadCharacterLibrary(const std::string& base, int& error);

    // Focus stacking and the corrections work on the searches' picture, which `LeadCopyToGRXImage`
    // fills and `LeadCopyFromGRXImage` shows.

    /// Starts an empty stack.
    bool PerfectFocusInit(int mode = 0);
    /// Adds the searches' picture; false when its size is not that of the first.
    bool PerfectFocusLoadComponentImage(int mode = 0);
    int PerfectFocusGetNumberOfComponentImages() const;
    /// Makes the searches' picture sharp everywhere from the stack by `algorithm`: 0 the sharpest
    /// picture at each place, 1 weighted by sharpness, 2 weighted by its square, 3 the sharpest
    /// round each place. False, and nothing changes, without pictures or for another algorithm.
    bool PerfectFocusProcess(int algorithm, int, int);
    void PerfectFocusClose();
    /// Evens out the light over the searches' picture, each place against the mean of `radius`
    /// pixels round it.
    bool FlatFieldCorrection(int mode, int radius);
    /// Moves every second row of the searches' picture right by the size of `shift`: counting rows
    /// from the bottom, the odd ones for a negative shift, the even ones for a positive one. The
    /// picture grows by as much, filled with `colour` (0x00BBGGRR).
    bool InterlaceOffsetCorrection(int mode, int shift, std::uint32_t colour);
    /// Shows the searches' picture in place of the still one: 0 at its own size, 1 cut to the
    /// width of the still picture.
    bool LeadCopyFromGRXImage(int mode = 0);

private:
    struct Object {
        double x = 0, y = 0, area = 0, width = 0, height = 0;
        int label = 0;  ///< the library's number of the object
    };
    const Object* At(int index) const;
    const Picture& Source() const;
    bool Load(const Picture& picture);
    static bool Copy(GRX_IMAGE*& image, const Picture& picture, int coordinates);
    /// Gives `image` the picture's size, without copying its pixels.
    static bool Fit(GRX_IMAGE*& image, const Picture& picture, int coordinates);
    /// The count takes the picture's greys as they are, with nothing done to them first.
    bool TakesGreysAsLoaded(bool detect) const;
    Rect Region(Size size) const;
    bool Analyse(bool detect);
    bool Prepare(const Picture& picture, const Rect& region, bool detect);
    GreyPlane Greys(const Picture& picture, const Rect& region) const;
    bool BackgroundAsExpected(const GreyPlane& grey) const;
    std::pair<int, int> Band(double mean) const;
    std::vector<bool> Detected(const Picture& picture, const Rect& region, const GreyPlane& grey,
                               std::pair<int, int> band) const;
    /// The library's figures of every object of the last count, by their numbers.
    std::vector<GRX_BLOB_FIGURES> Figures() const;
    std::vector<int> PassingLabels(const Rect& region,
                                   const std::vector<GRX_BLOB_FIGURES>& figures) const;
    bool Draw(int only);
    /// A copy of `clean` to draw on.
    Picture Unpainted(const Picture& clean);
    /// A picture of `clean`'s size and depth to draw on, its pixels left as they were.
    Picture Blank(const Picture& clean);
    /// Shows `drawn` in place of `clean`, unless a band of the drawing failed.
    bool Shown(const std::shared_ptr<const Picture>& clean, Picture drawn,
               const std::vector<char>& failed);

    CLeadImage& m_picture;
    GRX_IMAGE* m_image = nullptr;
    GRX_IMAGE* m_search = nullptr;
    GRX_IMAGE* m_pattern = nullptr;
    Rect m_searchRegion;
    bool m_searched = false;
    GRX_OCR_LIBRARY* m_characters = nullptr;
    GRX_PERFECTFOCUS* m_stack = nullptr;
    GRX_IMAGE* m_turned = nullptr;  // the feature search's own
    GRX_IMAGE* m_turnedPattern = nullptr;
    double m_angles[3] = {0, 0, 1};  // start, end, step
    bool m_found = false;
    double m_foundX = 0, m_foundY = 0, m_foundAngle = 0;
    int m_areaType = 1;
    Rect m_region;
    int m_low = 128, m_high = 255, m_extra = 0;
    int m_band[2] = {128, 255};  // what the library was given
    BlobBackground m_background = BlobBackground::Any;
    BlobFilter m_filter = BlobFilter::None;
    BlobThreshold m_thresholdType = BlobThreshold::Fixed;
    bool m_keep = false, m_local = false;
    int m_colourLimits[3] = {};
    double m_keepSize = 0, m_ratio = 0;
    bool m_limitSize = false;
    double m_binMinimum = 0, m_binMaximum = 0;
    int m_borders[4] = {};  // left, right, top, bottom
    std::vector<Object> m_objects;
    /// Outlines are measured only when one is asked for: a count reads none.
    double m_perimeterScale = 0;
    int m_selected = -1;
    double m_regionArea = 0;  // pixels, of the last search
    Rect m_counted;           ///< the region that the last count labelled
    double m_minimumArea = 0, m_maximumArea = 0;
    // What DrawAll painted over, and what it made.
    std::shared_ptr<const Picture> m_clean, m_drawn;
    Picture m_spare;  ///< the pixels of a drawing no longer shown, kept for the next
};

}  // namespace kep
