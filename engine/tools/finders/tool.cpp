#include "engine/tools/finders/tool.h"

#include <algorithm>
#include <limits>

#include "platform/archive/archive.h"

namespace kep {
namespace {

std::uint16_t ToWord(int value) {
    return static_cast<std::uint16_t>(
        std::clamp<int>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}

/// The inner region lies in image pixels, which a 16-bit word counts here as it does the tool's
/// position and size, to either side of the picture: a damaged record's farther corners only
/// overflow what is computed from them.
constexpr int kFarthestPixel = std::numeric_limits<std::uint16_t>::max();

Rect WithinImages(const Rect& region) {
    const auto within = [](int value) {
        return std::clamp(value, -kFarthestPixel, kFarthestPixel);
    };
    return {within(region.left), within(region.top), within(region.right), within(region.bottom)};
}

}  // namespace

void CTool::Clear() {
    m_pEdge.clear();
    m_pPoint.clear();
    m_corners.clear();
}

void CTool::Serialize(Archive& ar, ToolSchema schema) {
    if (ar.IsStoring())
        schema = kNewestSchema;

    ar(m_wType);
    if (schema >= ToolSchema::WideNumber)
        ar(m_dwNumber);
    else
        ar.As<std::uint16_t>(m_dwNumber);
    ar(m_wX, m_wY, m_wSizeY, m_wSizeX, m_wPole, m_dDirection);
    ar(m_dCenterX, m_dCenterY, m_dCenterZ, m_dResult1, m_dResult2, m_dResult3);
    ar(m_dOutlier, m_dThreshold, m_wFixThreshold, m_wRelThreshold, m_dStartAngle, m_dEndAngle);
    ar(m_wFlags, m_wMode, m_wAux, m_wRank, m_wInterval, m_wContrast, m_wColor);
    ar(m_rcROI.left, m_rcROI.top, m_rcROI.right, m_rcROI.bottom);
    if (ar.IsLoading())
        m_rcROI = WithinImages(m_rcROI);
    if (schema >= ToolSchema::Offsets)
        ar(m_lOffsetX, m_lOffsetY);
}

void CTool::SetPos(Point position) {
    m_wX = ToWord(position.x);
    m_wY = ToWord(position.y);
}

void CTool::SetSize(int sizeX, int sizeY) {
    m_wSizeX = ToWord(sizeX);
    m_wSizeY = ToWord(sizeY);
}

void CTool::UpdateOffsets(Size image) {
    m_lOffsetX = m_wX - image.width / 2;
    m_lOffsetY = image.height / 2 - m_wY;
}

}  // namespace kep
