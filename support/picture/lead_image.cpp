/*
 * Keeps a still picture as a shared, constant pixel buffer that is swapped for another rather than
 * changed under someone else who holds it. Operations on the whole picture build a new Picture and
 * pass it to Replace, or run on a copy in Filter, and the image changes only once the result is
 * usable. Operations on single bytes go through Edit, which first makes a private copy if the
 * buffer is borrowed or held elsewhere. Copies, backups and pinned frames thus keep the pixels
 * they had.
 */
#include "support/picture/lead_image.h"

#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"
#include "support/picture/picture_file.h"
#include "support/picture/picture_filters.h"
#include "support/picture/picture_geometry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace kep {
namespace {

// Twelve points at 96 dots per inch come to 12 * 96 / 72 = 16 pixels.
constexpr int kPointsPerInch = 72;

}  // namespace

bool CLeadImage::Create(Size size, int bits) {
    // Emptiness is tested first, so that asking an empty image for an empty size goes to Replace
    // and fails instead of passing as a match.
    return (!IsEmpty() && size == GetSize() && bits == GetBits()) || Replace({size, bits});
}

// Shares the buffer; the raised use count makes whichever image is edited first take its own copy.
// The ownership flag travels with the pointer, since a borrowed picture is still borrowed in the
// copy. Backup, path and rectangle stay as they were.
bool CLeadImage::Copy(const CLeadImage& source) {
    if (source.IsEmpty())
        return false;
    m_picture = source.m_picture;
    m_owned = source.m_owned;
    return true;
}

// Leaves a freshly made, non-const Picture with m_owned set, which is what the const_cast in Edit
// rests on. Unlike Replace it accepts an empty picture, as Kill needs.
void CLeadImage::SetPicture(Picture picture) {
    m_picture = std::make_shared<Picture>(std::move(picture));
    m_owned = true;
}

void CLeadImage::SharePicture(std::shared_ptr<const Picture> picture) {
    // Null becomes an empty picture, because IsEmpty, GetSize and the others dereference m_picture
    // unchecked.
    m_picture = picture ? std::move(picture) : std::make_shared<Picture>();
    // The object may really be const, so Edit must copy it even when this image is its last
    // holder.
    m_owned = false;
}

bool CLeadImage::Restore() {
    if (!m_backup)
        return false;
    // The exchange leaves m_backup null, so a second Restore fails until the next Backup. The
    // saved flag must come back with the pointer, or a borrowed picture would be taken for one
    // that Edit may write to.
    m_picture = std::exchange(m_backup, nullptr);
    m_owned = m_backupOwned;
    return true;
}

bool CLeadImage::Open(const std::filesystem::path& path, int bits) {
    std::string cause;
    return Open(path, bits, cause);
}

bool CLeadImage::Open(const std::filesystem::path& path, int bits, std::string& cause) {
    const auto file = ReadFile(path);
    if (!file) {
        cause = OpenFailureCause(path, "the file cannot be read");
        return false;
    }
    // DecodePicture makes this check again; it is made here to tell an unknown type from a damaged
    // file.
    if (!FormatOfContent(*file)) {
        cause = "it is not a picture of a known type";
        return false;
    }
    const auto picture = DecodePicture(*file);
    if (!picture) {
        cause = "the picture is cut short or damaged";
        return false;
    }
    // The decoder delivers 24 bits, and the conversion to the wanted depth happens here. Up to
    // this step nothing in the image has been touched.
    if (!Replace({picture->View(), bits})) {
        cause = "the picture cannot be held at this depth";
        return false;
    }
    cause.clear();
    // Set last, so that a failed Open leaves GetPath naming the file opened before.
    m_path = path;
    return true;
}

// Reads and decodes the whole file into a throwaway image, so it costs as much as opening it. The
// empty result on success comes from Open clearing the cause.
std::string CLeadImage::OpenFailure(const std::filesystem::path& path) {
    CLeadImage scratch;
    std::string cause;
    (void)scratch.Open(path, 24, cause);
    return cause;
}

bool CLeadImage::Save(const std::filesystem::path& path) const {
    std::string cause;
    return Save(path, cause);
}

bool CLeadImage::Save(const std::filesystem::path& path, std::string& cause) const {
    const auto format = FormatOfName(path);
    if (!format) {
        cause = "unknown picture type";
        return false;
    }
    // The file is complete in memory before SaveFile is called, so a picture that the encoder
    // refuses leaves an existing file alone.
    const auto file = EncodePicture(*m_picture, *format);
    if (!file) {
        cause = "the picture cannot be encoded";
        return false;
    }
    if (!SaveFile(path, *file)) {
        // Read straight after the failed call, as another library call in between could overwrite
        // errno.
        cause = FileErrorText(errno);
        return false;
    }
    cause.clear();
    return true;
}

bool CLeadImage::CopyToClipboard() const {
    return !IsEmpty() && Desktop::Current().SetClipboardPicture(Pin());
}

bool CLeadImage::GetFromClipboard() {
    const auto picture = Desktop::Current().ClipboardPicture();
    return picture && Replace({picture->View(), 24});
}

bool CLeadImage::Draw(Canvas& canvas) const {
    // A rectangle equal to Rect{} counts as not set and means the picture's own size at the
    // origin.
    return Draw(canvas, m_rect == Rect{} ? Rect::Of(GetSize()) : m_rect);
}

bool CLeadImage::Draw(Canvas& canvas, const Rect& target) const {
    canvas.Blit(m_picture->View(), target);
    return !IsEmpty();
}

bool CLeadImage::Paint(const std::function<void(Canvas&)>& painter) {
    if (IsEmpty())
        return false;
    Surface surface{m_picture->View()};
    Canvas canvas{surface};
    painter(canvas);
    // Edit is called only now, when the painter is done, so a buffer that others hold is copied
    // before it takes the painted pixels.
    surface.Read([this](const PictureView& painted) { Edit().Paste(painted, {}); });
    return true;
}

// Below 24 bits the ink is the grey of the strongest channel: (200, 30, 30) is written as 200, not
// as its green 30.
bool CLeadImage::DrawText(Point corner, const std::string& text, int points, Color color) {
    // Grey is the green byte, in which red text would be black on a dark picture.
    const Color ink =
        GetBits() == 24 ? color : Color::Grey(std::max({color.red, color.green, color.blue}));
    return Paint([&](Canvas& canvas) {
        // The product comes first, since points / 72 in whole numbers would be 0 for small text.
        canvas.SetFont({.height = points * canvas.DotsPerInch() / kPointsPerInch});
        canvas.SetTextColor(ink);
        canvas.Text(corner, text);
    });
}

bool CLeadImage::MirrorVertical() {
    return Replace(UpsideDown(*m_picture));
}

bool CLeadImage::Reverse() {
    return Replace(Mirrored(*m_picture));
}

bool CLeadImage::Rotate(int hundredthsOfDegree, bool grow, Color fill) {
    const Size size = grow ? RotatedSize(GetSize(), hundredthsOfDegree) : GetSize();
    return Replace(Rotated(*m_picture, hundredthsOfDegree, size, fill));
}

bool CLeadImage::Resize(Size size) {
    return Replace(Resized(*m_picture, size));
}

bool CLeadImage::Resample(Size size) {
    return Replace(Resampled(*m_picture, size));
}

bool CLeadImage::Cut(const CLeadImage& source, const Rect& area) {
    Picture part{area.GetSize(), source.GetBits()};
    // The negative offset brings the corner of the area to the origin: for an area at (10, 20),
    // source pixel (10, 20) lands on (0, 0). As `part` is a separate picture, the source may be
    // this image.
    part.Paste(source.m_picture->View(), -area.TopLeft());
    return Replace(std::move(part));
}

bool CLeadImage::Merge(const CLeadImage& source, const Rect& area) {
    // What the source can fill of the area: a 40 x 30 source in a 100 x 100 area covers 40 x 30 at
    // its top left.
    const Rect covered = area.Intersected(Rect::At(area.TopLeft(), source.GetSize()));
    if (covered.Intersected(Rect::Of(GetSize())).IsEmpty())
        return false;
    // The pin raises the use count, so Edit moves this image to a new buffer while `tile` still
    // reads the old one.
    const auto pinned = source.Pin();  // the source may be this very image
    PictureView tile = pinned->View();
    tile.size = covered.GetSize();
    Edit().Paste(tile, covered.TopLeft());
    return true;
}

bool CLeadImage::ChangeBits(int bits) {
    return (!IsEmpty() && bits == GetBits()) || Replace({m_picture->View(), bits});
}

bool CLeadImage::Invert() {
    // The complement suits each depth: 200 becomes 55, and the two bytes of the 16-bit level
    // 0x1234 become 0xEDCB, which is 65535 minus the level.
    for (std::uint8_t& byte : Edit().Bytes())
        byte = static_cast<std::uint8_t>(~byte);
    return !IsEmpty();
}

namespace {

std::uint8_t GreyOf(Color color, GreyMeasure measure) {
    switch (measure) {
    case GreyMeasure::Luminance:
        return static_cast<std::uint8_t>(
            std::lround(0.299 * color.red + 0.587 * color.green + 0.114 * color.blue));
    case GreyMeasure::Intensity:
        // Adding 1 rounds to the nearest: a sum of 32 gives 11, a sum of 31 gives 10.
        return static_cast<std::uint8_t>((color.red + color.green + color.blue + 1) / 3);
    case GreyMeasure::Red: return color.red;
    case GreyMeasure::Green: return color.green;
    case GreyMeasure::Blue: return color.blue;
    }
    // Reached only by a value that is none of the enumerators.
    return color.green;
}

}  // namespace

bool CLeadImage::GrayScale(GreyMeasure measure) {
    if (IsEmpty())
        return false;
    if (GetBits() < 24)
        return true;
    // Taken once before the loops, so at most one copy is made, and nothing inside them replaces
    // the buffer.
    Picture& picture = Edit();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetColor(x, y, Color::Grey(GreyOf(picture.ColorAt(x, y), measure)));
    }
    return true;
}

// Like the wrappers that follow, it only binds the arguments; the ranges are checked in the free
// function. The `kep::` is needed, since the plain name would find the member.
bool CLeadImage::MedianFilter(int size) {
    return Filter([&](Picture& p) { return kep::MedianFilter(p, size); });
}

bool CLeadImage::AverageFilter(int size) {
    return Filter([&](Picture& p) { return kep::AverageFilter(p, size); });
}

bool CLeadImage::PosterizeFilter(int levels) {
    return Filter([&](Picture& p) { return kep::PosterizeFilter(p, levels); });
}

bool CLeadImage::Sharpen(int percent) {
    return Filter([&](Picture& p) { return kep::Sharpen(p, percent); });
}

bool CLeadImage::Brightness(int percent) {
    return Filter([&](Picture& p) { return kep::Brightness(p, percent); });
}

bool CLeadImage::Contrast(int percent) {
    return Filter([&](Picture& p) { return kep::Contrast(p, percent); });
}

bool CLeadImage::HistoContrast(int percent) {
    return Filter([&](Picture& p) { return kep::HistoContrast(p, percent); });
}

bool CLeadImage::Hue(int degrees) {
    return Filter([&](Picture& p) { return kep::Hue(p, degrees); });
}

bool CLeadImage::Saturation(int percent) {
    return Filter([&](Picture& p) { return kep::Saturation(p, percent); });
}

bool CLeadImage::Mosaic(int size) {
    return Filter([&](Picture& p) { return kep::Mosaic(p, size); });
}

bool CLeadImage::Solarize(int threshold) {
    return Filter([&](Picture& p) { return kep::Solarize(p, threshold); });
}

bool CLeadImage::GammaCorrect(double gamma) {
    return Filter([&](Picture& p) { return kep::GammaCorrect(p, gamma); });
}

bool CLeadImage::Shear(int hundredthsOfDegree, bool horizontal, Color fill) {
    return Filter([&](Picture& p) { return kep::Shear(p, hundredthsOfDegree, horizontal, fill); });
}

bool CLeadImage::Deskew() {
    return Filter([](Picture& p) { return kep::Deskew(p); });
}

bool CLeadImage::AddNoise(int percent, int channel) {
    return Filter([&](Picture& p) { return kep::AddNoise(p, percent, channel); });
}

bool CLeadImage::Emboss(int direction, int depth) {
    return Filter([&](Picture& p) { return kep::Emboss(p, direction, depth); });
}

bool CLeadImage::DoSpatialFilter(int kernel) {
    return Filter([&](Picture& p) { return kep::DoSpatialFilter(p, kernel); });
}

bool CLeadImage::Combine(const CLeadImage& source, int mode) {
    const auto pinned = source.Pin();  // the source may be this very image
    return Filter([&](Picture& p) { return kep::Combine(p, *pinned, mode); });
}

bool CLeadImage::HistoEqualize() {
    return Filter([](Picture& p) { return kep::HistoEqualize(p); });
}

bool CLeadImage::IntensityDetect(int low, int high) {
    return Filter([&](Picture& p) { return kep::IntensityDetect(p, low, high); });
}

bool CLeadImage::Filter(const std::function<bool(Picture&)>& filter) {
    if (IsEmpty())
        return false;
    // The filter gets a copy, which is dropped if it fails. This costs a full copy even where the
    // filter ends up changing nothing.
    Picture changed = *m_picture;
    if (!filter(changed))
        return false;
    SetPicture(std::move(changed));
    return true;
}

bool CLeadImage::CorrectColor(int red, int green, int blue) {
    if (IsEmpty())
        return false;
    if (GetBits() != 24)
        return true;
    const int offsets[3] = {blue, green, red};
    std::span<std::uint8_t> bytes = Edit().Bytes();
    // The rows have no padding, so i % 3 names the channel throughout the buffer. The sum is an
    // int: 250 + 10 reaches the clamp as 260 and is stored as 255.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(std::clamp(bytes[i] + offsets[i % 3], 0, 255));
    return true;
}

bool CLeadImage::Processing(int number) {
    const int chain = number < 0 ? GetProcessNo() : number;
    if (IsEmpty() || chain > ProcessChains::kLast)
        return false;
    // The chain runs on a copy, so one that fails part of the way leaves the image alone.
    Picture result = *m_picture;
    return GetProcess(chain).Run(result) && Replace(std::move(result));
}

// The one way to writable pixels. A buffer made here and held by no one else is changed in place;
// otherwise a copy replaces it first. The reference holds until the next SetPicture.
Picture& CLeadImage::Edit() {
    if (!m_owned || m_picture.use_count() > 1)
        SetPicture(*m_picture);
    // Made by SetPicture, not const.
    return const_cast<Picture&>(*m_picture);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// Turns an empty picture, by which helpers such as Rotated report a refusal, into false and keeps
// the old pixels.
bool CLeadImage::Replace(Picture picture) {
    if (picture.IsEmpty())
        return false;
    SetPicture(std::move(picture));
    return true;
}

}  // namespace kep
