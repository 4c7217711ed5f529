// A still picture that can be opened, edited, drawn and saved.
//
// Its pixels are those of a `Picture`: 8, 16 or 24 bits, blue-green-red, bottom row first,
// unpadded. Positions and rectangles count rows from the top. Copies, backups and pinned frames
// share the pixels until one side changes them. An operation that fails changes nothing.
#pragma once

#include "platform/drawing/picture.h"
#include "support/picture/processing.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace kep {

class Canvas;

enum class GreyMeasure { Luminance = 0, Intensity = 1, Red = 2, Green = 3, Blue = 4 };

class CLeadImage {
public:
    CLeadImage() = default;
    // Copying is cheap, and a move would leave an image without even an empty picture.
    CLeadImage(const CLeadImage&) = default;
    CLeadImage& operator=(const CLeadImage&) = default;
    explicit CLeadImage(Picture picture) { SetPicture(std::move(picture)); }

    // The pixels

    /// Black; with the size and depth it already has, it keeps its pixels.
    bool Create(Size size, int bits);
    bool Create(int width, int height, int bits) { return Create({width, height}, bits); }
    void Kill() { SetPicture({}); }
    /// Takes the pixels of `source`.
    bool Copy(const CLeadImage& source);
    void SetPicture(Picture picture);
    /// Shows `picture`, which others may hold too, without copying it; it is copied on its first
    /// change.
    void SharePicture(std::shared_ptr<const Picture> picture);

    bool IsEmpty() const { return m_picture->IsEmpty(); }
    Size GetSize() const { return m_picture->GetSize(); }
    int GetWidth() const { return m_picture->Width(); }
    int GetHeight() const { return m_picture->Height(); }
    int GetBits() const { return m_picture->Bits(); }
    /// The bottom row always comes first.
    bool IsReverseY() const { return true; }

    const Picture& GetPicture() const { return *m_picture; }
    /// The pixels as they are now, whatever happens to the image later. Never null.
    std::shared_ptr<const Picture> Pin() const { return m_picture; }
    /// For writing, until `ReleaseBitmap` or the next change.
    std::span<std::uint8_t> AccessBitmap() { return Edit().Bytes(); }
    void ReleaseBitmap() {}

    /// A later `Backup` replaces an earlier one; `Restore` uses it up.
    void Backup() {
        m_backup = m_picture;
        m_backupOwned = m_owned;
    }
    bool Restore();
    void DropBackup() { m_backup.reset(); }

    // Files and the clipboard

    /// BMP, JPEG, TIFF, PCX, PNG or PICT, told by the content and not by the name.
    bool Open(const std::filesystem::path& path, int bits = 24);
    /// The same, and where it fails, why: the file system's error, a file of no known picture
    /// type, or a picture that is cut short or damaged.
    bool Open(const std::filesystem::path& path, int bits, std::string& cause);
    /// Why `Open` fails for the file, or empty where it opens.
    static std::string OpenFailure(const std::filesystem::path& path);
    /// In the format that the extension names.
    bool Save(const std::filesystem::path& path) const;
    /// The same, and where it fails, why: a name of no known type, a picture the encoder refuses,
    /// or the file system's own error.
    bool Save(const std::filesystem::path& path, std::string& cause) const;
    /// Of the file last opened.
    const std::filesystem::path& GetPath() const { return m_path; }
    std::string GetName() const { return m_path.filename(); }
    bool CopyToClipboard() const;
    bool GetFromClipboard();
    /// No scanner or camera offers its pictures through a source manager here.
    static bool IsTwainExist() { return false; }

    // Drawing

    /// Where `Draw` puts it when no place is given.
    void SetRect(const Rect& rect) { m_rect = rect; }
    Rect GetRect() const { return m_rect; }
    bool Draw(Canvas& canvas) const;
    /// Upright, stretched over `target`.
    bool Draw(Canvas& canvas, const Rect& target) const;
    /// Lets `painter` draw into the pixels.
    bool Paint(const std::function<void(Canvas&)>& painter);
    bool DrawText(Point corner, const std::string& text, int points, Color color);

    // Geometry and depth

    bool MirrorVertical();
    bool Flip() { return MirrorVertical(); }
    /// Left becomes right.
    bool Reverse();
    /// Clockwise about the centre. With `grow` the picture becomes large enough to lose nothing;
    /// without, it keeps its size. Quarter turns that fit move the pixels exactly.
    bool Rotate(int hundredthsOfDegree, bool grow = true, Color fill = kBlack);
    /// `Resize` repeats or drops pixels; `Resample` averages and interpolates them.
    bool Resize(Size size);
    bool Resample(Size size);
    /// Becomes `area` of `source`, black where that lies outside it.
    bool Cut(const CLeadImage& source, const Rect& area);
    /// Lays `source`, unscaled, into `area`.
    bool Merge(const CLeadImage& source, const Rect& area);
    /// Colour becomes grey by its green byte, which is what the tools measure.
    bool ChangeBits(int bits);
    bool Invert();
    /// Each pixel becomes the grey of its luminance (0.299 R + 0.587 G + 0.114 B), of the mean of
    /// its three bytes, or of one of them; the depth stays. A grey picture is left as it is.
    bool GrayScale(GreyMeasure measure);
    /// Adds an offset to each colour byte, saturating at 0 and 255. A grey picture is left as it
    /// is.
    bool CorrectColor(int red, int green, int blue);

    // Processing chains: one set for the whole program, kept whatever picture stands in the
    // image, so that a new picture object runs the operator's chains as the last one did

    CProcess& GetProcess(int number) { return CaptureChains().Get(number); }
    int GetProcessNo() const { return CaptureChains().GetCurrent(); }
    void SetProcessNo(int number) { CaptureChains().SetCurrent(number); }
    /// Runs chain `number` over the pixels, the current chain for -1.
    bool Processing(int number = -1);

    // Filters and colour changes, as `picture_filters.h` describes them

    bool MedianFilter(int size);
    bool AverageFilter(int size);
    bool PosterizeFilter(int levels);
    bool Sharpen(int percent);
    bool Brightness(int percent);
    bool Contrast(int percent);
    bool HistoContrast(int percent);
    bool Hue(int degrees);
    bool Saturation(int percent);
    bool Mosaic(int size);
    bool Solarize(int threshold);
    bool GammaCorrect(double gamma);
    bool Shear(int hundredthsOfDegree, bool horizontal, Color fill = kBlack);
    bool Deskew();
    bool AddNoise(int percent, int channel);
    bool Emboss(int direction, int depth);
    bool DoSpatialFilter(int kernel);
    bool Combine(const CLeadImage& source, int mode);
    bool HistoEqualize();
    bool IntensityDetect(int low, int high);

private:
    Picture& Edit();
    bool Replace(Picture picture);
    /// Keeps the pixels as they were when `filter` fails.
    bool Filter(const std::function<bool(Picture&)>& filter);

    std::shared_ptr<const Picture> m_picture = std::make_shared<Picture>();
    /// Made here, so that it may be changed in place while no one else holds it.
    bool m_owned = true;
    std::shared_ptr<const Picture> m_backup;
    bool m_backupOwned = true;
    std::filesystem::path m_path;
    Rect m_rect;
};

}  // namespace kep
