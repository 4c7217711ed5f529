/*
 * Recognises picture files by their bytes and converts between files and Picture through
 * GraphicsMagick, except that BMP files are written by CDib. Decoding finds the signature first
 * and then builds a Coder tied to that one format. A Coder holds the options and the failure
 * record of a single use and starts the library if no earlier one has. Pixels pass to and from the
 * library top row first, as blue, green and red bytes.
 */
#include "support/picture/picture_file.h"

#include "devbase/vision/dib.h"
#include "platform/bytes.h"
#include "platform/scope_exit.h"
#include "platform/text/text.h"

#include <magick/api.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

namespace kep {
namespace {

using namespace std::string_view_literals;

constexpr int kJpegQuality = 95;
// 134,217,728 pixels, which take 384 MiB at three bytes each.
constexpr std::int64_t kMostPixelsInFile = std::int64_t{1} << 27;

struct Signature {
    PictureFormat format;
    std::size_t offset;
    std::string_view bytes;
};

// The `sv` suffix matters: it keeps zero bytes, at which a plain string would end, so "II*\0" is
// compared in all four bytes. The offset counts from the start of the file, so a PICT needs at
// least 528 bytes to match.
constexpr Signature kSignatures[] = {
    {PictureFormat::Png, 0, "\x89PNG\r\n\x1A\n"sv},
    {PictureFormat::Jpeg, 0, "\xFF\xD8\xFF"sv},
    {PictureFormat::Tiff, 0, "II*\0"sv},
    {PictureFormat::Tiff, 0, "MM\0*"sv},
    {PictureFormat::Bmp, 0, "BM"sv},
    {PictureFormat::Pict, 522, "\x00\x11\x02\xFF\x0C\x00"sv},
    {PictureFormat::Pcx, 0, "\x0A\x05"sv},
    {PictureFormat::Pcx, 0, "\x0A\x03"sv},
    {PictureFormat::Pcx, 0, "\x0A\x02"sv},
    {PictureFormat::Pcx, 0, "\x0A\x00"sv},
};

// The dot is part of the ending, so a name that merely ends in the letters "bmp" does not match.
constexpr std::pair<std::string_view, PictureFormat> kExtensions[] = {
    {".bmp", PictureFormat::Bmp},  {".jpg", PictureFormat::Jpeg},  {".jpeg", PictureFormat::Jpeg},
    {".tif", PictureFormat::Tiff}, {".tiff", PictureFormat::Tiff}, {".pcx", PictureFormat::Pcx},
    {".png", PictureFormat::Png},  {".pct", PictureFormat::Pict},  {".pict", PictureFormat::Pict},
};

std::string_view CoderOf(PictureFormat format) {
    // Indexed by the enumerator's value, so the order must be that of PictureFormat.
    constexpr std::string_view kCoders[] = {"BMP", "JPEG", "TIFF", "PCX", "PNG", "PICT"};
    return kCoders[static_cast<int>(format)];
}

void StartMagick() {
    static std::once_flag started;
    // Coders may be built on several threads, but the library is set up once, and the others wait
    // until that is done.
    std::call_once(started, [] {
        ExceptionInfo failure;
        GetExceptionInfo(&failure);
        InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &failure);
        DestroyExceptionInfo(&failure);
        // The limits stand before the first decode, so the library itself refuses a file that
        // announces a larger picture. The side limit is Picture's own.
        SetMagickResourceLimit(WidthResource, Picture::kMaxSide);
        SetMagickResourceLimit(HeightResource, Picture::kMaxSide);
        SetMagickResourceLimit(PixelsResource, kMostPixelsInFile);
        SetMagickResourceLimit(ThreadsResource, 1);
    });
}

using ImageOwner = std::unique_ptr<Image, decltype(&DestroyImageList)>;

/// One use of one coder.
class Coder {
public:
    explicit Coder(PictureFormat format) : m_name(CoderOf(format)) {
        StartMagick();
        GetExceptionInfo(&m_failure);
        m_options = CloneImageInfo(nullptr);
        // Named in both places, or the library guesses among all the formats that it knows.
        m_name.copy(m_options->magick, m_name.size());
        fmt::format_to(m_options->filename, "{}:", m_name);
        // Reads one picture only, so a TIFF of many pages gives a single page.
        m_options->subrange = 1;
        m_options->quality = format == PictureFormat::Jpeg ? kJpegQuality : m_options->quality;
    }
    ~Coder() {
        DestroyImageInfo(m_options);
        DestroyExceptionInfo(&m_failure);
    }
    // The destructor frees both records, so a copy would free them twice.
    Coder(const Coder&) = delete;
    Coder& operator=(const Coder&) = delete;

    std::optional<Picture> Decode(std::span<const std::uint8_t> file) {
        const ImageOwner image{BlobToImage(m_options, file.data(), file.size(), &m_failure),
                               DestroyImageList};
        // An image alone proves nothing, so the record of the call and the one inside the image
        // are both examined. Any other colour space is converted before the bytes are taken.
        if (!image || IsDamage(m_failure) || IsDamage(image->exception) ||
            (!IsRGBColorspace(image->colorspace) &&
             !TransformColorspace(image.get(), RGBColorspace)))
            return std::nullopt;
        Picture picture{{static_cast<int>(image->columns), static_cast<int>(image->rows)}, 24};
        for (int y = 0; y < picture.Height(); ++y) {
            // Picture stores its bottom row first, while the library counts from the top, so each
            // row is fetched by itself into its place.
            if (!DispatchImage(image.get(), 0, y, image->columns, 1, "BGR", CharPixel,
                               picture.Row(y).data(), &m_failure))
                return std::nullopt;
        }
        // A size that Picture cannot hold leaves it empty; the loop then has no rows to run over.
        return picture.IsEmpty() ? std::nullopt : std::optional{std::move(picture)};
    }

    std::optional<Bytes> Encode(const Picture& picture) {
        // Grey goes in as colour: the library's own grey has a table too long for PCX and PICT.
        const Picture color{picture.View(), 24};
        // The library wants one block from the top down, the reverse of how Picture stores its
        // rows.
        Bytes topDown;
        for (int y = 0; y < color.Height(); ++y)
            topDown.insert(topDown.end(), color.Row(y).begin(), color.Row(y).end());
        const ImageOwner image{ConstituteImage(color.Width(), color.Height(), "BGR", CharPixel,
                                               topDown.data(), &m_failure),
                               DestroyImageList};
        if (!image)
            return std::nullopt;
        image->depth = 8;
        // Taken from the original picture, so grey that went in as colour is still written as
        // grey.
        m_options->type = picture.Bits() == 24 ? TrueColorType : GrayscaleType;
        m_name.copy(image->magick, m_name.size());
        // string_view::copy writes no terminator.
        image->magick[m_name.size()] = '\0';

        std::size_t length = 0;
        auto* blob =
            static_cast<std::uint8_t*>(ImageToBlob(m_options, image.get(), &length, &m_failure));
        // Set up before the check, so the blob is freed on failure as well as after its bytes are
        // copied out.
        const ScopeExit release{[blob] { MagickFree(blob); }};
        if (!blob || IsDamage(m_failure) || IsDamage(image->exception))
            return std::nullopt;
        return Bytes(blob, blob + length);
    }

private:
    /// A decoder that runs out of data may only warn, and make the rest of the picture up.
    static bool IsDamage(const ExceptionInfo& report) {
        // Warnings rank below ErrorException, so the one that matters here has to be named; others
        // let the picture pass.
        return report.severity >= ErrorException || report.severity == CorruptImageWarning;
    }

    std::string_view m_name;
    ImageInfo* m_options = nullptr;
    ExceptionInfo m_failure{};
};

}  // namespace

std::optional<PictureFormat> FormatOfContent(std::span<const std::uint8_t> file) {
    for (const auto& [format, offset, bytes] : kSignatures) {
        // The size test must come first, since taking a subspan from beyond the end is undefined.
        // A file shorter than the signature fails in starts_with.
        if (file.size() > offset && AsCharacters(file.subspan(offset)).starts_with(bytes))
            return format;
    }
    return std::nullopt;
}

std::optional<PictureFormat> FormatOfName(const std::filesystem::path& path) {
    for (const auto& [extension, format] : kExtensions) {
        if (EndsWithNoCase(path.native(), extension))
            return format;
    }
    return std::nullopt;
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> file) {
    const auto format = FormatOfContent(file);
    return format ? Coder{*format}.Decode(file) : std::nullopt;
}

std::optional<Bytes> EncodePicture(const Picture& picture, PictureFormat format) {
    if (picture.IsEmpty())
        return std::nullopt;
    if (format != PictureFormat::Bmp)
        return Coder{format}.Encode(picture);
    // With the plain header, which is the only one that `CDib` reads back.
    CDib dib;
    // Anything but 24 bits is brought to 8 before CDib sees it.
    dib.CreateFromBitmap(Picture{picture.View(), picture.Bits() == 24 ? 24 : 8}.View());
    return dib.Write();
}

}  // namespace kep
