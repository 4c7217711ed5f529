// Pixels between the device library's bitmap and a picture. A bitmap's rows are padded to four
// bytes and a picture's are not, so a copy goes row by row, with each side's own row length.
#pragma once

namespace kep {

class CDib;
class CLeadImage;

/// Only 8, 16 and 24 bits are copied. The target takes the source's size and depth. False, with
/// nothing copied, for an empty source or another depth; towards the bitmap the operator is told.
bool CopyImageBits(const CDib& from, CLeadImage& to);
bool CopyImageBits(const CLeadImage& from, CDib& to);

}  // namespace kep
