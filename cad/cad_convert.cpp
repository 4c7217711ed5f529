/*
 * Keeps the figures that a converter reads or writes, and orders and names them for a part
 * program. A list, which Sort and DoAlign rearrange, stands beside a store of circles in blocks,
 * which they leave alone. Sort moves alignment copies like other figures, so DoAlign has to follow
 * it if they are to stay at the head.
 */
#include "cad/cad_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>
#include <utility>

#include "cad/figures.h"

namespace kep {
namespace {

int FamilyOf(EntityType type) {
    return static_cast<int>(type) - static_cast<int>(EntityType::Point);
}

SourceKind KindToAlignOn(CadAlign align) {
    switch (align) {
    case CadAlign::Circles: return SourceKind::Circle;
    case CadAlign::Points: return SourceKind::Point;
    case CadAlign::Vertices: return SourceKind::Vertex;
    default: return SourceKind::None;
    }
}

float X(const CEntity& entity) {
    return entity.m_fValue[kCentreValue];
}

float Y(const CEntity& entity) {
    return entity.m_fValue[kCentreValue + 1];
}

bool ClosesSegment(const CEntity& entity) {
    return entity.m_wType == kMirrorMarker || entity.m_wType == kMirrorRecord;
}

double CellSize(double viewSize) {
    return (viewSize < 0.004 ? 0.003 : viewSize) / 2;
}

}  // namespace

// Clears the offset, so SetExportOffset has to come after this call.
bool CCADConvert::OpenToWrite(const std::filesystem::path& /*file*/) {
    m_exportOffset = {};
    return false;
}

void CCADConvert::SetViewSize(double width, double height) {
    m_viewWidth = width;
    m_viewHeight = height;
}

bool CCADConvert::AddList(CEntity entity) {
    if (m_list.size() >= kMostEntities)
        return false;
    m_list.push_back(std::move(entity));
    return true;
}

void CCADConvert::AssignList(std::span<const CEntity> entities) {
    m_list.assign(entities.begin(), entities.end());
}

bool CCADConvert::AddData(const CEntity& circle) {
    const int block = GetDataLineCount();
    if (block == kMostBlocks)
        return false;
    // The reserve keeps a block from reallocating as it fills, so pointers from GetData hold until
    // ClearData.
    m_blocks.resize(block + 1);
    m_blocks[block].reserve(kBlockSize);
    CEntity& stored = m_blocks[block].emplace_back(CEntity{
        .m_wType = circle.m_wType, .m_strName = circle.m_strName, .m_nNumber = circle.m_nNumber});
    std::copy_n(circle.m_fValue.begin(), kRadiusValue + 1, stored.m_fValue.begin());
    ++m_dataTotal;
    return true;
}

const CEntity* CCADConvert::GetData(int index) const {
    // All blocks but the last are full, so division finds the entry: index 250,000 is entry 50,000
    // of block 2.
    return index >= 0 && index < m_dataTotal ? &m_blocks[index / kBlockSize][index % kBlockSize]
                                             : nullptr;
}

std::span<const CEntity> CCADConvert::GetDataLine(int block) const {
    if (block < 0 || block >= std::ssize(m_blocks))
        return {};
    return m_blocks[block];
}

void CCADConvert::ClearData() {
    m_blocks.clear();
    m_dataTotal = 0;
}

bool CCADConvert::DoAlign() {
    if (m_align == CadAlign::None)
        return true;
    const auto kind = static_cast<std::uint16_t>(KindToAlignOn(m_align));
    auto candidates =
        m_list | std::views::filter([kind](const CEntity& e) { return e.m_wKind == kind; });
    if (candidates.empty())
        return false;

    // Of figures equally far out, the lowest wins. A single candidate gives both copies.
    const auto lowestAtEnd = [&](float direction) {
        const CEntity& pick = *std::ranges::min_element(candidates, {}, [&](const CEntity& e) {
            return std::pair{-direction * X(e), Y(e)};
        });
        return CEntity{
            .m_wType = pick.m_wType, .m_nSpare = pick.m_nSpare, .m_fValue = pick.m_fValue};
    };
    m_list.insert(m_list.begin(), {lowestAtEnd(-1), lowestAtEnd(+1)});
    return true;
}

// Orders by row, then column, of cells half a view in size, counted from the lowest and leftmost
// values in the list. With cells of 0.25, a figure 0.6 from the left is in column 2; serpentine
// makes that -2 in odd rows, which then run right to left.
void CCADConvert::Sort(bool serpentine) {
    if (m_list.empty())
        return;
    const double left = X(*std::ranges::min_element(m_list, {}, X));
    const double bottom = Y(*std::ranges::min_element(m_list, {}, Y));
    const auto cell = [&](const CEntity& entity) {
        const double row = std::trunc((Y(entity) - bottom) / CellSize(m_viewHeight));
        const double column = std::trunc((X(entity) - left) / CellSize(m_viewWidth));
        return std::pair{row, serpentine && std::fmod(row, 2) == 1 ? -column : column};
    };
    // Each stretch between mirror markers is sorted by itself, so the markers stay put and no
    // figure crosses one. Figures in the same cell keep their order.
    for (auto first = m_list.begin(); first != m_list.end();) {
        const auto last = std::find_if(first, m_list.end(), ClosesSegment);
        std::ranges::stable_sort(first, last, {}, cell);
        first = last == m_list.end() ? last : last + 1;
    }
}

// The next circle or point is then number 3. Plain numbers come from the total and are not
// affected.
void CCADConvert::ReserveAlignNames() {
    if (m_align == CadAlign::Circles)
        Counter(EntityType::Circle) = 2;
    else if (m_align == CadAlign::Points)
        Counter(EntityType::Point) = 2;
}

int& CCADConvert::Counter(EntityType type) {
    return m_counters[FamilyOf(type)];
}

// The type's count rises under either naming; its words follow the order of EntityType from Point.
std::string CCADConvert::NextName(EntityType type) {
    constexpr std::string_view kWords[] = {"Point", "Line", "Arc", "Circle"};
    const int number = ++Counter(type);
    return m_nameType == CadNameType::Number ? NumberedName("", m_total)
                                             : NumberedName(kWords[FamilyOf(type)], number);
}

}  // namespace kep
