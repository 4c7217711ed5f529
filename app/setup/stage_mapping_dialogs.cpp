/*
 * Builds the two stage mapping dialogs and holds the size check for a new map. The size dialog
 * does not call the check itself; it takes numbers that the caller has already converted. The auto
 * mapping dialog collects its list of point steps from the engine when it opens.
 */
#include "app/setup/stage_mapping_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kLeastGridNodes = 3;
constexpr int kLeastSegmentNodes = 2;
constexpr int kMostPlaneNodes = 200;
constexpr int kMostZNodes = 50;

Phrase AxisLabel(const char* axis, Id caption) {
    return Phrase{axis} + caption;
}

}  // namespace

CStageMappingDlg::CStageMappingDlg() : FormDialog{Id::MappingSize} {
    SetLayout(Column{
        Group{Id::Type, Row{Radios(m_type, {Id::SegmentLinear, TextId::Grid})}},
        Form{
            Field(Id::XNodes, m_xNodes).Spin(1, kMostPlaneNodes),
            Field(Id::YNodes, m_yNodes).Spin(1, kMostPlaneNodes),
            Field(Id::ZNodes, m_zNodes).Spin(1, kMostZNodes),
            Field(AxisLabel("X ", Id::Start), m_xStart),
            Field(AxisLabel("Y ", Id::Start), m_yStart),
            Field(AxisLabel("Z ", Id::Start), m_zStart),
            Field(AxisLabel("X ", Id::Interval), m_xInterval),
            Field(AxisLabel("Y ", Id::Interval), m_yInterval),
            Field(AxisLabel("Z ", Id::Interval), m_zInterval),
        },
    });
}

bool AcceptsMapSize(bool grid, int columns, int rows) {
    // The spin fields go down to 1, so too small a size can be entered. Two by five passes as a
    // segment map and is refused as a grid. Z nodes are not part of the check.
    const int least = grid ? kLeastGridNodes : kLeastSegmentNodes;
    if (columns >= least && rows >= least)
        return true;
    ShowMessage(grid ? "Require minimum 3 x 3 grid" : "Require minimum 2 x 2 segment", Buttons::Ok,
                Severity::Warning);
    return false;
}

// The choice gets its entries through a function because m_points is still empty here; OnInit
// fills it.
CAutoMappingDlg::CAutoMappingDlg(const CEngine& engine)
    : FormDialog{Id::AutoMapping}, m_engine{engine} {
    SetLayout(Column{
        Form{
            Field(Id::FileName, m_fileName),
            Choice(Id::MapPoint, m_mapPoint, [this] { return m_points; }).Editable(),
            Field(Id::OffsetX, m_offsetX),
            Field(Id::OffsetY, m_offsetY),
        },
        Row{Stretch{}, Button(TextId::Browse, [this] { Browse(); })},
    });
}

void CAutoMappingDlg::OnInit() {
    m_points.clear();
    for (int line = 0; line < m_engine.GetTotal(); ++line) {
        const CItem* item = m_engine.GetItem(line);
        if (item && item->Has(KindBit::Point))
            m_points.push_back(item->m_strName);
    }
    std::ranges::sort(m_points);
    // A name set by the opener is kept. Otherwise the last in text order is proposed: of P1, P10
    // and P2 that is P2.
    if (!m_points.empty() && m_mapPoint.empty())
        m_mapPoint = m_points.back();
}

void CAutoMappingDlg::Browse() {
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = "*.*||",
        .name = "*.*",
    });
    if (!file)
        return;
    // The member is changed behind the field's back, so Refresh has to follow to show it.
    m_fileName = file->string();
    Refresh();
}

}  // namespace kep
