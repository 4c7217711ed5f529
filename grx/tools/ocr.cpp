/*
 * Reads a line of text in the image's region: it is cut into character boxes, and each box then
 * gets the id of the library picture that correlates best with it, or stays unknown. Parsing must
 * come before matching, as matching only fills in ids on the boxes already found. Both use the
 * parameters and channel set at the time they run. Ids are places in the library, so calls that
 * turn them into characters or pictures need the library used for matching.
 */
#include "grx/core/tool.h"
#include "grx/tools/character_library.h"
#include "grx/tools/correlation.h"
#include "grx/tools/text_line.h"

using namespace kep::grx;
using Library = GRX_OCR_LIBRARY;

namespace {

// Cannot clash with a real id, as those count from 0.
constexpr int kUnknown = -1;

struct Ocr : Tool<Ocr, &GRX_IMAGE::ocr, GRX_NO_OCR_STATE> {
    struct Found {
        GRX_ROI box;
        int id = kUnknown;
    };

    void Parse(const GRX_IMAGE& image) {
        const GRX_ROI area = Roi(image);
        RequireRoom(area, 0, 6);
        RequireRoom(area, 6, 0);
        line.clear();
        // The box starts with an unknown id, so parsing again discards the ids of an earlier
        // match.
        for (const GRX_ROI& box : ParseTextLine(Greys(image), area, params))
            line.push_back({box});
    }

    void Match(const GRX_IMAGE& image, Library* library) {
        std::vector<Plane> patterns;
        // Extracted once for all the boxes and in library order, so that a pattern's index is its
        // character's id.
        for (const Library::Character& character : Library::Of(library))
            patterns.push_back(ExtractChannelPlane(*character.picture, channel));
        const Plane greys = Greys(image);
        // Growing the box by a pixel on each side lets the pattern shift a little: a 10 by 12 box
        // gives a 12 by 14 window, in which a 10 by 12 pattern has 3 by 3 positions. Clipping
        // keeps the window where `greys` was filled.
        for (Found& found : line)
            found.id = BestPattern(greys, Clipped(Inset(found.box, -1), Roi(image)), patterns);
    }

    int BestPattern(const Plane& greys, const GRX_ROI& window,
                    std::span<const Plane> patterns) const {
        int best = kUnknown;
        // Starting from the threshold makes it a bar to be passed, not just met, and ties go to
        // the lower id: with a threshold of 0.5, scores of 0.5, 0.75 and 0.75 give id 1.
        float bestScore = params.matchThreshold;
        for (int id = 0; id < std::ssize(patterns); ++id) {
            // A pattern larger than the window has no position in it, and the maximum below needs
            // at least one score.
            if (patterns[id].Width() > Width(window) || patterns[id].Height() > Height(window))
                continue;
            const float score = std::ranges::max(
                Correlate(greys, window, patterns[id], params.samplingStep).Values());
            if (score > bestScore) {
                bestScore = score;
                best = id;
            }
        }
        return best;
    }

    // Extracted anew at each call, so matching sees pixels changed since parsing. The plane is
    // made from the whole image but filled only in the region, which lets boxes index it directly.
    Plane Greys(const GRX_IMAGE& image) const {
        Plane greys{image};
        ExtractChannelPlane(image, channel, Roi(image), greys);
        return greys;
    }

    const Found& Tell(int n, int* known, int* id) const {
        const Found& found = Numbered(line, n);
        Report(known, found.id != kUnknown);
        Report(id, found.id);
        return found;
    }

    // Gives the index in `line` of the k-th unknown character, with k counted from 1. The search
    // counts `k` down at each unknown: for ids 4, -1, 7, -1 and k = 2 it reaches 0 at index 3. A
    // `k` of 0 or less never matches and ends as out of range.
    int UnknownPosition(int k) const {
        const auto found = std::ranges::find_if(
            line, [&](const Found& f) { return f.id == kUnknown && k > 0 && --k == 0; });
        Require(found != line.end(), GRX_OUT_OF_RANGE);
        return static_cast<int>(found - line.begin());
    }

    // In the order of the arguments of GRX_OCRSetParams; the assignment there is positional as
    // well.
    GRX_OCR_PARAMS params{GRX_DECIDE_POLARITY, 0.55F, 1, 2.1F, 0, 0.9F, 1};
    char unknownSymbol = '?';
    std::vector<Found> line;
};

// The unknown id is answered before any lookup, since -1 is no place in the library.
char Code(Library* library, int id, char whenUnknown) {
    const auto& characters = Library::Of(library);
    return id == kUnknown ? whenUnknown : Numbered(characters, id).code;
}

}  // namespace

GRX_DEFINE_TOOL(OCR, Ocr)

int GRX_OCRSetGrayscaleVar(GRX_IMAGE* image, int channel) {
    return Ocr::SetChannel(image, channel);
}

int GRX_OCRGetGrayscaleVar(GRX_IMAGE* image, int* error) {
    return Ocr::Get(image, error, &Ocr::channel);
}

int GRX_OCRSetParams(GRX_IMAGE* image, int polarity, float thresholdFraction, int split,
                     float splitFactor, int method, float matchThreshold, int samplingStep) {
    return Ocr::Do(image, [&](Ocr& s) {
        const auto isFraction = [](float value) { return value >= 0 && value <= 1; };
        // Everything is checked before anything is stored, so a refused call leaves the old
        // parameters whole. `split` is taken as it comes.
        Require(polarity >= GRX_DECIDE_POLARITY && polarity <= GRX_DARK_CHARACTERS &&
                    isFraction(thresholdFraction) && isFraction(matchThreshold) &&
                    splitFactor > 1 && method == 0 && samplingStep >= 1,
                GRX_OUT_OF_RANGE);
        s.params = {polarity, thresholdFraction, split,       splitFactor,
                    method,   matchThreshold,    samplingStep};
    });
}

int GRX_OCRGetParams(GRX_IMAGE* image, GRX_OCR_PARAMS* params) {
    return Ocr::Do(image, [&](Ocr& s) { Deref(params) = s.params; });
}

int GRX_OCRSetUnknownCharacterSymbol(GRX_IMAGE* image, char symbol) {
    return Ocr::Do(image, [&](Ocr& s) { s.unknownSymbol = symbol; });
}

char GRX_OCRGetUnknownCharacterSymbol(GRX_IMAGE* image, int* error) {
    return Ocr::Get(image, error, &Ocr::unknownSymbol);
}

int GRX_OCRCarryOutCalculations(GRX_IMAGE* image, Library* library) {
    return Ocr::Do(image, [&](Ocr& s) {
        // Checked ahead of parsing, so that a null library does not cost the caller the last
        // parsed line.
        Require(library != nullptr, GRX_NULL_LIBRARY);
        s.Parse(*image);
        s.Match(*image, library);
    });
}

int GRX_OCRParse(GRX_IMAGE* image) {
    return Ocr::Do(image, [&](Ocr& s) { s.Parse(*image); });
}

int GRX_OCRMatchParsedChars(GRX_IMAGE* image, Library* library) {
    return Ocr::Do(image, [&](Ocr& s) { s.Match(*image, library); });
}

int GRX_OCRGetNumChars(GRX_IMAGE* image, int* error) {
    return Ocr::Get(image, error, [](Ocr& s) { return static_cast<int>(s.line.size()); });
}

// An unknown character gives 0 here, not the symbol that GRX_OCRGetResultsString puts in its
// place.
char GRX_OCRGetChar(GRX_IMAGE* image, int n, Library* library, int* known, int* id, int* error) {
    return Ocr::Get(image, error,
                    [&](Ocr& s) { return Code(library, s.Tell(n, known, id).id, 0); });
}

GRX_ROI GRX_OCRGetCharRect(GRX_IMAGE* image, int n, int* known, int* id, int* error) {
    return Ocr::Get(image, error,
                    [&](Ocr& s) { return ToCallers(*image, s.Tell(n, known, id).box); });
}

GRX_IMAGE* GRX_OCRGetCharImage(GRX_IMAGE* image, int n, int* known, int* id, int* error) {
    // `release` hands the new image over to the caller, who then owns it.
    return Ocr::Get(image, error,
                    [&](Ocr& s) { return Cutout(*image, s.Tell(n, known, id).box).release(); });
}

GRX_IMAGE* GRX_OCRGetCharImageFromLibrary(GRX_IMAGE* image, int n, Library* library, int* known,
                                          int* id, int* error) {
    return Ocr::Get(image, error, [&](Ocr& s) {
        // A clone is handed out, so the library keeps its own picture.
        return ClonePixels(*Numbered(Library::Of(library), s.Tell(n, known, id).id).picture)
            .release();
    });
}

// Writes one character for each box and then a terminating 0, so `text` needs room for one more
// than GRX_OCRGetNumChars: 6 bytes for 5 characters. An empty line gives an empty string.
int GRX_OCRGetResultsString(char* text, GRX_IMAGE* image, Library* library) {
    return Ocr::Do(image, [&](Ocr& s) {
        *std::ranges::transform(s.line, &Deref(text), [&](const Ocr::Found& f) {
             return Code(library, f.id, s.unknownSymbol);
         }).out = 0;
    });
}

// The result is also the largest `k` that the calls for unknown characters accept; after parsing
// alone it counts the whole line.
int GRX_OCRGetNumUnknownChars(GRX_IMAGE* image, int* error) {
    return Ocr::Get(image, error, [](Ocr& s) {
        return static_cast<int>(std::ranges::count(s.line, kUnknown, &Ocr::Found::id));
    });
}

int GRX_OCRGetUnknownCharPos(GRX_IMAGE* image, int k, int* error) {
    // Failure answers -1, because 0 is a valid position.
    return Answer(
        error, [&] { return Ocr::Of(image).UnknownPosition(k); }, -1);
}

GRX_IMAGE* GRX_OCRGetUnknownCharImage(GRX_IMAGE* image, int k, int* error) {
    return Ocr::Get(image, error, [&](Ocr& s) {
        return Cutout(*image, s.line[s.UnknownPosition(k)].box).release();
    });
}

GRX_ROI GRX_OCRGetUnknownCharRect(GRX_IMAGE* image, int k, int* error) {
    return Ocr::Get(image, error,
                    [&](Ocr& s) { return ToCallers(*image, s.line[s.UnknownPosition(k)].box); });
}

int GRX_OCRDrawCharRect(GRX_IMAGE* image, int n, int margin) {
    return GRX_OCRDrawCharRectIndirect(image, image, n, margin, 0);
}

int GRX_OCRDrawCharRectIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int n, int margin,
                                int copy) {
    return Ocr::Do(source, [&](Ocr& s) {
        Require(margin >= 0, GRX_OUT_OF_RANGE);
        // A negative inset widens the box by the margin. It is clipped to the whole source image,
        // not the region, so the rectangle may reach outside the region.
        const GRX_ROI box =
            Clipped(Inset(Numbered(s.line, n).box, -Bounded(margin)), Whole(*source));
        Painter{Target(*source, destination, copy)}.Rectangle(box);
    });
}
