/*
 * Takes a comment and a picture source from one dialog, fetches the picture, brings it to a depth
 * that is accepted, scales it to preview size and copies it into the engine's program picture.
 * Each step runs only when the one before succeeded. The comment is stored before the picture is
 * fetched, so it stays changed even when the result is false.
 */
#include "app/document/files/program_picture.h"

#include <cmath>

#include "app/document/document.h"
#include "app/document/imaging/image_bits.h"
#include "app/imaging/image_source_dialogs.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr const char* kPictureFilter = "JPEG Files (*.jpg)|*.jpg||";

/// Upright pictures become 320 pixels wide, others 240 high, in proportion.
Size PreviewSize(Size picture) {
    const double width = picture.width;
    const double height = picture.height;
    // A ratio of exactly 0.75 still counts as upright: 480 by 640 becomes 320 by 427, while 640 by
    // 480 becomes 320 by 240.
    if (width / height <= 0.75)
        return {320, static_cast<int>(std::lround(height * 320 / width))};
    return {static_cast<int>(std::lround(width * 240 / height)), 240};
}

bool TakePicture(CKEDoc& doc, PictureSource source, CLeadImage& picture) {
    switch (source) {
    case PictureSource::Camera: return doc.CaptureImage(picture, {}, false);
    case PictureSource::File: {
        const auto file = Desktop::Current().ChooseFile({
            .purpose = FileRequest::Purpose::Open,
            .filter = kPictureFilter,
        });
        return file && picture.Open(*file);
    }
    case PictureSource::Clipboard: return picture.GetFromClipboard();
    case PictureSource::Unchanged: return false;
    }
    return false;
}

}  // namespace

bool SetProgramPicture(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CCaptureSourceDlg dialog;
    dialog.m_comment = engine.GetProgramComment();
    if (!dialog.DoModal())
        return false;
    engine.SetProgramComment(dialog.m_comment);
    CLeadImage picture;
    if (!TakePicture(doc, static_cast<PictureSource>(dialog.m_source), picture) ||
        picture.IsEmpty())
        return false;
    // Depths of 8 and 24 bits pass untouched; another depth, such as 1 bit, is converted to 24
    // first.
    if (picture.GetBits() != 8 && picture.GetBits() != 24 && !picture.ChangeBits(24))
        return false;
    if (!picture.Resample(PreviewSize(picture.GetSize())))
        return false;
    return CopyImageBits(picture, engine.GetProgramDib());
}

}  // namespace kep
