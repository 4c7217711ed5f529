/*
 * Copies pixels in both directions between a bitmap with padded rows and a picture with unpadded
 * ones. Each direction checks source and depth, creates the target at the source's size, and hands
 * both row lengths to one shared row copier.
 */
#include "app/document/imaging/image_bits.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "devbase/vision/dib.h"
#include "platform/ui/desktop.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

bool IsCopiedDepth(int bits) {
    return bits == 8 || bits == 16 || bits == 24;
}

std::size_t UnpaddedRowLength(Size size, int bits) {
    return static_cast<std::size_t>(size.width) * (bits / 8);
}

// Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, hence 4 words
// or 16 bytes, where the unpadded row has 15.
std::size_t PaddedRowLength(Size size, int bits) {
    return (static_cast<std::size_t>(size.width) * bits + 31) / 32 * 4;
}

/// Both sides hold their rows bottom first.
void CopyRows(std::span<const std::uint8_t> from, std::size_t fromRow, std::span<std::uint8_t> to,
              std::size_t toRow, int height, std::size_t rowBytes) {
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
        std::ranges::copy(from.subspan(row * fromRow, rowBytes), to.begin() + row * toRow);
}

}  // namespace

bool CopyImageBits(const CDib& from, CLeadImage& to) {
    const Size size = from.GetDimensions();
    const int bits = from.GetBits();
    // The order matters: the target is created last, so a refused source leaves it untouched.
    if (from.IsEmpty() || !IsCopiedDepth(bits) || !to.Create(size, bits))
        return false;
    CopyRows(from.Pixels(), PaddedRowLength(size, bits), to.AccessBitmap(),
             UnpaddedRowLength(size, bits), size.height, UnpaddedRowLength(size, bits));
    to.ReleaseBitmap();
    return true;
}

bool CopyImageBits(const CLeadImage& from, CDib& to) {
    const Size size = from.GetSize();
    const int bits = from.GetBits();
    if (size.width == 0 || size.height == 0) {
        ShowMessage("size = 0");
        return false;
    }
    if (!IsCopiedDepth(bits)) {
        ShowMessage("bits");
        return false;
    }
    // Emptied only after the checks, so the target keeps its old content when the source is
    // refused.
    to.Empty();
    if (!to.Create(size, bits))
        return false;
    // The bytes copied per row are the unpadded length, so the copy never reads beyond a source
    // row; the target's padding bytes are left as they are.
    CopyRows(from.GetPicture().Bytes(), UnpaddedRowLength(size, bits), to.Pixels(),
             PaddedRowLength(size, bits), size.height, UnpaddedRowLength(size, bits));
    return true;
}

}  // namespace kep
