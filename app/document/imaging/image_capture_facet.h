// Where the picture that is measured comes from: the live camera, a frozen frame of it or a file;
// and the pictures that are taken out of it into files.
#pragma once

#include <filesystem>

#include "app/document/document_facet.h"
#include "platform/drawing/rect.h"
#include "support/picture/lead_image.h"

namespace kep {

class CVision;

/// A fresh whole frame of the camera, which the frame copying of the image view leaves alone
/// meanwhile. A camera fills a bitmap from its corner, whatever rectangle it is given.
bool GrabFrame(CVision& camera, CLeadImage& frame, int bits);
/// A camera that shows a zoomed part of its picture gives only that part: while the image view is
/// zoomed in, it is made to show its whole picture, and the answer is true.
bool ShowWholePictureForAGrab(CVision& camera);

/// Writes the date or the time that `stamp` asks for (Vision/TimeStamp: 0 none, 1 the date, 2 the
/// time, 3 both) in red at the picture's bottom left.
void StampPicture(CLeadImage& image, int stamp);

/// For the file dialogs that open and save pictures.
inline constexpr const char* kImageFilter =
    "Pictures (*.bmp;*.jpg;*.tif;*.png;*.pcx)|*.bmp;*.jpg;*.tif;*.png;*.pcx|All Files (*.*)|*.*||";

/// How much of the picture lies between two grey levels. Areas are in display units squared.
struct ThresholdArea {
    double total = 0.0;  ///< what was looked at
    double area = 0.0;   ///< what lies between the levels
    double ratio = 0.0;  ///< area / total
};

class ImageCaptureFacet : public DocumentFacet<ImageCaptureFacet> {
public:
    /// The file becomes the still image, shown by the still camera. False, and nothing changed,
    /// when it cannot be read.
    bool OpenImageFile(const std::filesystem::path& path);
    /// The live camera becomes the image source again.
    void ShowLiveImage();
    /// Freezes the live camera's present frame as the still image. Nothing changes when the
    /// camera gives no frame.
    void CaptureStillImage();
    /// A camera that keeps no frame of its own (kind above 9) is frozen first, so that what is
    /// drawn over its picture stays with the picture.
    void CaptureStillIfFrameCamera();

    /// The camera's picture, or with `region` the part of it that `area` covers; sizes are
    /// rounded down to a multiple of 4. Without a camera it comes from the still image.
    bool CaptureImage(CLeadImage& target, const Rect& area, bool region);
    /// Saves that picture at 24 bits, with the date or time of Vision/TimeStamp written into it.
    /// Where it fails, `cause` says why.
    bool OutputImage(const std::filesystem::path& file, const Rect& area, bool region,
                     std::string& cause);
    /// The same picture, stamped likewise, on the clipboard.
    bool CopyStampedImage(const Rect& area, bool region);
    /// Runs processing chain `chain` over the still image, the image's current chain for -1.
    bool ProcessStillImage(int chain);

    /// Saves the camera's picture under the next free name of the picture folder, or under one
    /// that the operator chooses.
    void QuickSaveImage();

    /// Counts the camera's pixels from grey level `low` to `high`: inside the area tool when it is
    /// the active tool, which then measures the area itself, else over the whole frame. With
    /// `countPixels` false only the area tool's own measurement is taken. The histogram window
    /// shows the result.
    void ComputeThresholdArea(bool countPixels, int low, int high);
    const ThresholdArea& GetThresholdAreaResult() const { return m_thresholdArea; }
    /// The frame last counted, with the counted pixels marked; empty when none could be.
    const CLeadImage& GetThresholdImage() const { return m_histogramImage; }

    /// On a machine that keeps no programs every step measures the picture in front of it: the
    /// first step measured on the picture now shown. Steps before it are not drawn over it.
    int FirstStepOfPicture() const;
    /// A picture opened or pasted takes the place of the one shown. A still captured from the
    /// camera shows what the steps measured live, and keeps their marks.
    void BeginNewPicture();
    /// The step at `line` has been taken out of the program.
    void ForgetStep(int line);

    /// Where the operator last saved a picture.
    const std::filesystem::path& GetLastImagePath() const { return m_lastImagePath; }
    void SetLastImagePath(std::filesystem::path path) { m_lastImagePath = std::move(path); }

private:
    void CountThresholdArea(bool countPixels, int low, int high);

    std::filesystem::path m_lastImagePath;
    int m_firstStepOfPicture = 0;
    /// The frame that was counted, with the counted pixels marked.
    CLeadImage m_histogramImage;
    ThresholdArea m_thresholdArea;
};

}  // namespace kep
