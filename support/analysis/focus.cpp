/*
 * Works on the image in m_search through the GRX library and copies the result to the shown
 * picture. Focus merging loads images into m_stack one at a time, then PerfectFocusProcess puts
 * the merged image in the place of m_search. The corrections and the merge clear m_searched as
 * they change m_search. The shown picture stays as it was until LeadCopyFromGRXImage runs.
 */
#include <algorithm>

#include "grx/grx.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/lead_image.h"

namespace kep {

bool CAnalysisVision::PerfectFocusInit(int /*mode*/) {
    PerfectFocusClose();
    return true;
}

bool CAnalysisVision::PerfectFocusLoadComponentImage(int /*mode*/) {
    if (!m_search)
        return false;
    int error = 0;
    // The first image loaded sets the stack's size, and the stack then lives until
    // PerfectFocusClose.
    if (!m_stack) {
        m_stack = GRX_PerfectFocusCreateStructure(m_search->width, m_search->height, &error);
        if (!m_stack)
            return false;
    }
    GRX_PerfectFocusLoadComponentImage(m_stack, m_search, &error);
    return error == 0;
}

int CAnalysisVision::PerfectFocusGetNumberOfComponentImages() const {
    int error = 0;
    return m_stack ? GRX_PerfectFocusGetNumberOfComponentImages(m_stack, &error) : 0;
}

// With no stack the count is 0, so a null m_stack never gets as far as SetAlgorithm.
bool CAnalysisVision::PerfectFocusProcess(int algorithm, int, int) {
    // The library numbers its algorithms from 1.
    if (PerfectFocusGetNumberOfComponentImages() == 0 ||
        GRX_PerfectFocusSetAlgorithm(m_stack, algorithm + 1) != 0)
        return false;
    int error = 0;
    GRX_IMAGE* merged = GRX_PerfectFocusGetFullyFocusedImage(m_stack, GRX_GREEN, GRX_SOBEL, &error);
    if (!merged)
        return false;
    // The old image is released only once the merged one exists, so a failed merge leaves m_search
    // usable.
    if (m_search)
        GRX_DestroyImageBuffer(m_search);
    m_search = merged;
    m_searched = false;
    return true;
}

void CAnalysisVision::PerfectFocusClose() {
    if (m_stack)
        GRX_PerfectFocusDestroyStructure(m_stack);
    m_stack = nullptr;
}

bool CAnalysisVision::FlatFieldCorrection(int /*mode*/, int radius) {
    m_searched = false;
    return m_search && GRX_FlatFieldCorrection(m_search, radius) == 0;
}

bool CAnalysisVision::InterlaceOffsetCorrection(int /*mode*/, int shift, std::uint32_t colour) {
    if (!m_search)
        return false;
    int error = 0;
    GRX_IMAGE* moved = GRX_InterlaceOffsetCorrection(m_search, shift, colour, &error);
    if (!moved)
        return false;
    GRX_DestroyImageBuffer(m_search);
    m_search = moved;
    m_searched = false;
    return true;
}

bool CAnalysisVision::LeadCopyFromGRXImage(int mode) {
    if (!m_search)
        return false;
    // Mode 1 copies no more columns than the still picture has; an empty still picture sets no
    // limit.
    const int stillWidth = m_picture.GetPicture().Width();
    const int width =
        mode == 1 && stillWidth > 0 ? std::min(stillWidth, m_search->width) : m_search->width;
    const int height = m_search->height;
    Picture shown(Size{width, height}, 24, 0);
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16. The full
    // source width counts here even when fewer columns are copied.
    const int stride = (3 * m_search->width + 3) / 4 * 4;
    // The library keeps the bottom row first.
    for (int y = 0; y < height; ++y) {
        const unsigned char* in =
            m_search->bits + static_cast<std::ptrdiff_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x)
            shown.SetColor(x, y, {in[3 * x + 2], in[3 * x + 1], in[3 * x]});
    }
    m_clean.reset();
    m_drawn.reset();
    m_picture.SetPicture(std::move(shown));
    return true;
}

}  // namespace kep
