/*
 * Edits an error map of the stage or the camera on a private copy, one node at a time through text
 * fields. CopyFromMap fills the copy, ShowNode puts the chosen node into the fields, StoreNode
 * takes them back, and OnApply sends the copy out through CommitToMap. The latest typing exists
 * only in the fields, so OnApply and the buttons call StoreNode before they use the copy.
 * m_mapMode decides how the copy's rows are read, so the two have to change together.
 */
#include "app/setup/mapping_edit_page.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/frames/machine/stage_map_file.h"
#include "app/frames/main_frame.h"
#include "app/setup/stage_mapping_dialogs.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Of the nodes that a map is first made with, before they are copied or read over.
constexpr double kFirstSpacing = 0.5;
constexpr double kCameraSpacing = 1.0;
// The values index start and interval in Change and select the axis in Count, to which CopyFromMap
// passes 0 and 1 directly, so their order is fixed.
enum Axis { kX, kY, kZ };

// A count of 0 or less gives an empty row; NodeRow(3, 0.5) is built from 0, 0.5 and 1.0.
std::vector<CNode> NodeRow(int count, double spacing) {
    std::vector<CNode> row;
    for (int i = 0; i < std::max(count, 0); ++i)
        row.emplace_back(i * spacing, 0.0);
    return row;
}

CNode* Clamped(std::vector<CNode>& row, int index) {
    // An index past either end gives the nearest node: in a row of 4, index 7 gives node 3 and -1
    // gives node 0. Null means an empty row, so the result cannot tell whether an index exists.
    return row.empty() ? nullptr : &row[std::clamp<int>(index, 0, std::ssize(row) - 1)];
}

std::string AsShown(double value) {
    // StoreNode parses this text back into the node, so the digits shown are also the digits kept.
    return Printf("%.8f", value);
}

/// A value that is no number leaves the node as it was.
void Take(const std::string& text, double factor, double& value) {
    if (const auto typed = ParseDouble(Trim(text)))
        value = *typed / factor;
}

double Number(const std::string& text) {
    // Unlike Take, this turns text that is no number into 0, so a blank start in Change means 0.
    return ParseDouble(Trim(text)).value_or(0.0);
}

void InvalidFileName() {
    ShowMessage(Tr(TextId::InvalidFileName), Buttons::Ok, Severity::Warning);
}

/// A line for every node that the counts call for, each naming a node in the plane. A Z index
/// beyond the last is passed over.
bool FitsItsCounts(const StageMapContent& content) {
    const StageMapShape& shape = content.shape;
    // A grid has a node at each crossing, a segment map one for each position along each axis.
    // With counts of 4, 3 and 5, a grid needs 12 + 5 = 17 entries and a segment map 7 + 5 = 12.
    const int plane = shape.grid ? shape.countX * shape.countY : shape.countX + shape.countY;
    if (std::ssize(content.entries) != plane + shape.countZ)
        return false;
    const auto within = [](int index, int count) { return index >= 0 && index < count; };
    return std::ranges::all_of(content.entries, [&](const StageMapEntry& entry) {
        switch (entry.row) {
        case kMapRowZ: return true;
        case kMapRowX: return within(entry.column, shape.countX);
        case kMapRowY: return within(entry.column, shape.countY);
        default: return within(entry.column, shape.countX) && within(entry.row, shape.countY);
        }
    });
}

/// Trimmed; nothing when the operator declined.
std::optional<std::string> ChooseMapFile(FileRequest::Purpose purpose) {
    const std::optional<std::filesystem::path> chosen = Desktop::Current().ChooseFile({
        .purpose = purpose,
        .filter = "*.smp||",
        .defaultExtension = "smp",
        .folder = Installation::Current().SettingsFolder(),
        .name = "*.smp",
    });
    // Declining and an empty name are kept apart, as the callers return silently on the first and
    // show a message on the second.
    return chosen ? std::optional{Trim(chosen->string())} : std::nullopt;
}

}  // namespace

// The copy

void MapCopy::BuildX(int count, double spacing) {
    // Drops all earlier rows, so BuildX has to come before BuildY, which appends its own. Axis
    // finds nodes only when there are exactly two rows.
    m_rows.assign(1, NodeRow(count, spacing));
}

void MapCopy::BuildY(int count, double spacing) {
    m_rows.push_back(NodeRow(count, spacing));
}

void MapCopy::BuildZ(int count, double spacing) {
    m_z = NodeRow(count, spacing);
}

void MapCopy::BuildGrid(int columns, int rows, double dx, double dy) {
    m_rows.clear();
    for (int j = 0; j < std::max(rows, 0); ++j) {
        std::vector<CNode>& row = m_rows.emplace_back();
        for (int i = 0; i < std::max(columns, 0); ++i)
            row.emplace_back(i * dx, j * dy);
    }
}

int MapCopy::XCount() const {
    return m_rows.empty() ? 0 : static_cast<int>(m_rows.front().size());
}

int MapCopy::YCount(MapMode mode) const {
    // The two rows of a segment map are its axes, so the Y count is the length of the second: with
    // 6 X nodes and 4 Y nodes it is 4, where a grid would answer with its 2 rows.
    if (mode == MapMode::SegmentLinear)
        return m_rows.size() == 2 ? static_cast<int>(m_rows[1].size()) : 0;
    return static_cast<int>(m_rows.size());
}

CNode* MapCopy::Axis(int row, int index) {
    return m_rows.size() == 2 ? Clamped(m_rows[row == 0 ? 0 : 1], index) : nullptr;
}

CNode* MapCopy::Grid(int column, int row) {
    if (m_rows.empty())
        return nullptr;
    // Both indices are clamped: in a grid of 3 columns and 2 rows, Grid(5, 9) is the node in
    // column 2, row 1.
    return Clamped(m_rows[std::clamp<int>(row, 0, std::ssize(m_rows) - 1)], column);
}

CNode* MapCopy::At(int column, int row) {
    switch (row) {
    case kMapRowZ: return Z(column);
    case kMapRowX: return Axis(0, column);
    case kMapRowY: return Axis(1, column);
    default: return Grid(column, row);
    }
}

CNode* MapCopy::Z(int index) {
    // Not clamped, unlike Axis and Grid, so null here does tell that there is no such node.
    return index >= 0 && index < ZCount() ? &m_z[index] : nullptr;
}

// The page

CMappingEditPage::CMappingEditPage(CEngine& engine, CMotion& motion, CVMap* cameraMap)
    : FormPage{TextId::Setup}, m_engine{engine}, m_motion{motion}, m_cameraMap{cameraMap} {
    const auto stage = [this] { return IsStageMap(); };
    const auto modified = [this] { m_modified = true; };
    // The index field already holds the new number when this runs. StoreNode still writes to the
    // node left behind, because it goes by m_shownX, m_shownY and m_shownZ, which ShowNode then
    // moves on.
    const auto spun = [this] {
        StoreNode();
        ShowNode();
    };
    SetLayout(Column{
        Row{
            Form{
                Field(Id::IndexX, m_indexX).Spin(1, [this] { return Count(kX); }).OnChange(spun),
                Field(Id::NominalX, m_nominalX).OnChange(modified),
                Field(Id::ActualX, m_actualX).OnChange(modified),
            },
            Form{
                Field(Id::IndexY, m_indexY).Spin(1, [this] { return Count(kY); }).OnChange(spun),
                Field(Id::NominalY, m_nominalY).OnChange(modified),
                Field(Id::ActualY, m_actualY).OnChange(modified),
            },
            Form{
                Field(Id::IndexZ, m_indexZ).Spin(1, [this] { return Count(kZ); }).OnChange(spun),
                Field(Id::NominalZ, m_nominalZ).OnChange(modified),
                Field(Id::ActualZ, m_actualZ).OnChange(modified),
            }
                .ShownIf(stage),
        },
        Row{
            Check(Id::Enable, m_enable).OnChange(modified),
            Stretch{},
            Button(Id::Change, [this] { Change(); }),
            Button(TextId::Save, [this] { Save(); }),
            Button(Id::Open, [this] { Open(); }),
            Button(Id::Auto, [this] { Auto(); }).EnabledIf(&m_autoOffered),
        }
            .ShownIf(stage),
    });
}

double CMappingEditPage::Factor() const {
    // Values are multiplied by this when shown and divided by it when stored: at 25.4, a node at
    // 0.5 inch shows as 12.70000000 and reads back as 0.5. Values of a map that is not the stage's
    // pass unscaled.
    return IsStageMap() ? UnitsPerInch(m_engine.GetControl().unit) : 1.0;
}

int CMappingEditPage::Count(int axis) const {
    switch (axis) {
    case kX: return m_copy.XCount();
    case kY: return m_copy.YCount(m_mapMode);
    default: return m_copy.ZCount();
    }
}

void CMappingEditPage::OnInit() {
    m_modified = false;
    // Drops an Auto request left from an earlier use of the page.
    m_auto = {};
    CopyFromMap();
    SetIndices(1, 1, 1);
    ShowNode();
}

void CMappingEditPage::CopyFromMap() {
    m_copy = {};
    if (m_mapMode == MapMode::Camera) {
        m_autoOffered = false;
        // Without a camera map, or with an empty one, the copy stays empty and the lookups find no
        // node to show.
        if (!m_cameraMap || m_cameraMap->GetColumnCount() == 0 || m_cameraMap->GetRowCount() == 0)
            return;
        const int columns = m_cameraMap->GetColumnCount();
        const int rows = m_cameraMap->GetRowCount();
        m_copy.BuildGrid(columns, rows, kCameraSpacing, kCameraSpacing);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const CVNod* from = m_cameraMap->GetNode(i, j);
                if (!from)
                    continue;
                // The copy was just built with these dimensions, so the lookup cannot give null. A
                // node that the camera's map does not return keeps its place at kCameraSpacing.
                CNode& node = *m_copy.Grid(i, j);
                node.nominalX = from->gridX;
                node.nominalY = from->gridY;
                node.actualX = from->targetX;
                node.actualY = from->targetY;
            }
        }
        return;
    }

    if (m_mapMode == MapMode::SegmentLinear) {
        m_copy.BuildX(m_motion.GetMapXCount(), kFirstSpacing);
        m_copy.BuildY(m_motion.GetMapYCount(), kFirstSpacing);
        // Each pair joins a row of the copy to the row code used with the motion controller; the
        // first number also serves as the axis for Count.
        for (const auto& [row, map] : {std::pair{0, kMapRowX}, std::pair{1, kMapRowY}}) {
            for (int i = 0; i < Count(row); ++i) {
                if (const auto node = m_motion.GetMapNode(i, map))
                    *m_copy.Axis(row, i) = *node;
            }
        }
    } else {
        m_copy.BuildGrid(m_motion.GetMapXCount(), m_motion.GetMapYCount(), kFirstSpacing,
                         kFirstSpacing);
        for (int j = 0; j < Count(kY); ++j) {
            for (int i = 0; i < Count(kX); ++i) {
                if (const auto node = m_motion.GetMapNode(i, j))
                    *m_copy.Grid(i, j) = *node;
            }
        }
    }
    m_copy.BuildZ(m_motion.GetMapZCount(), kFirstSpacing);
    for (int k = 0; k < m_copy.ZCount(); ++k) {
        if (const auto node = m_motion.GetMapZNode(k))
            *m_copy.Z(k) = *node;
    }
    m_enable = m_motion.GetSetting(MotionSetting::ErrorMap) > 0;
    // Change and Open set this again, because both can switch the mode.
    m_autoOffered = m_mapMode == MapMode::Grid && m_engine.GetTotal() > 0;
}

bool CMappingEditPage::OnApply() {
    // Brings in what was typed for the node shown, which is stored otherwise only by an index
    // change or a button.
    StoreNode();
    if (m_modified)
        CommitToMap();
    return true;
}

void CMappingEditPage::CommitToMap() {
    if (m_mapMode == MapMode::Camera) {
        for (int j = 0; j < Count(kY); ++j) {
            for (int i = 0; i < Count(kX); ++i) {
                const CNode& node = *m_copy.Grid(i, j);
                // The camera's map keeps its size: nodes are only written over, and one that it
                // does not have is skipped.
                if (CVNod* to = m_cameraMap ? m_cameraMap->GetNode(i, j) : nullptr) {
                    to->gridX = node.nominalX;
                    to->gridY = node.nominalY;
                    to->targetX = node.actualX;
                    to->targetY = node.actualY;
                }
            }
        }
        return;
    }

    if (m_mapMode == MapMode::Grid) {
        // The map is made at the copy's size first, and its nodes are then written over the
        // provisional spacing. The second argument is the Y count here, but a row code for the
        // single axes below.
        m_motion.CreateMap(Count(kX), Count(kY), kFirstSpacing, kFirstSpacing);
        for (int j = 0; j < Count(kY); ++j)
            for (int i = 0; i < Count(kX); ++i)
                m_motion.SetMapNode(i, j, *m_copy.Grid(i, j));
    } else {
        m_motion.CreateMap(Count(kX), kMapRowX, kFirstSpacing, kFirstSpacing);
        m_motion.CreateMap(Count(kY), kMapRowY, kFirstSpacing, kFirstSpacing);
        for (int i = 0; i < Count(kX); ++i)
            m_motion.SetMapNode(i, kMapRowX, *m_copy.Axis(0, i));
        for (int i = 0; i < Count(kY); ++i)
            m_motion.SetMapNode(i, kMapRowY, *m_copy.Axis(1, i));
    }
    m_motion.CreateMapZ(Count(kZ), kFirstSpacing);
    for (int k = 0; k < Count(kZ); ++k)
        m_motion.SetMapZNode(k, *m_copy.Z(k));
    // Reached for the stage's maps only; the camera's branch has returned, so it neither touches
    // this setting nor saves the stage map.
    m_motion.SetSetting(MotionSetting::ErrorMap, m_enable ? 1 : 0);
    App().MainFrame().SaveStageMap();
}

// The node shown

CMappingEditPage::Shown CMappingEditPage::Lookup(int x, int y, int z) {
    Shown shown;
    if (IsGrid()) {
        shown.plane = m_copy.Grid(x, y);
    } else {
        shown.alongX = m_copy.Axis(0, x);
        shown.alongY = m_copy.Axis(1, y);
    }
    if (IsStageMap())
        shown.alongZ = m_copy.Z(z);
    return shown;
}

void CMappingEditPage::ShowNode() {
    // The fields count from 1 and the copy from 0, so 3 selects node 2. An index of 0, as Change
    // sets when there are no Z nodes, becomes -1, for which Z gives null.
    m_shownX = ToInt(m_indexX) - 1;
    m_shownY = ToInt(m_indexY) - 1;
    m_shownZ = ToInt(m_indexZ) - 1;
    const double f = Factor();
    const Shown shown = Lookup(m_shownX, m_shownY, m_shownZ);
    if (const CNode* node = shown.plane) {
        m_nominalX = AsShown(node->nominalX * f);
        m_nominalY = AsShown(node->nominalY * f);
        m_actualX = AsShown(node->actualX * f);
        m_actualY = AsShown(node->actualY * f);
    }
    if (const CNode* node = shown.alongX) {
        m_nominalX = AsShown(node->nominalX * f);
        m_actualX = AsShown(node->actualX * f);
    }
    // Each axis of a segment map is built along x, so the Y axis also keeps its positions in
    // nominalX and actualX. StoreNode has to mirror this.
    if (const CNode* node = shown.alongY) {
        m_nominalY = AsShown(node->nominalX * f);
        m_actualY = AsShown(node->actualX * f);
    }
    if (const CNode* node = shown.alongZ) {
        m_nominalZ = AsShown(node->nominalX * f);
        m_actualZ = AsShown(node->actualX * f);
    }
    // Showing a node changes the values' fields, which counts as an edit.
    if (shown.plane || shown.alongX || shown.alongY || shown.alongZ)
        m_modified = true;
    Refresh();
}

void CMappingEditPage::StoreNode() {
    const double f = Factor();
    const Shown shown = Lookup(m_shownX, m_shownY, m_shownZ);
    if (CNode* node = shown.plane) {
        Take(m_nominalX, f, node->nominalX);
        Take(m_nominalY, f, node->nominalY);
        Take(m_actualX, f, node->actualX);
        Take(m_actualY, f, node->actualY);
    }
    if (CNode* node = shown.alongX) {
        Take(m_nominalX, f, node->nominalX);
        Take(m_actualX, f, node->actualX);
    }
    if (CNode* node = shown.alongY) {
        Take(m_nominalY, f, node->nominalX);
        Take(m_actualY, f, node->actualX);
    }
    if (CNode* node = shown.alongZ) {
        Take(m_nominalZ, f, node->nominalX);
        Take(m_actualZ, f, node->actualX);
    }
}

void CMappingEditPage::SetIndices(int x, int y, int z) {
    m_indexX = std::to_string(x);
    m_indexY = std::to_string(y);
    m_indexZ = std::to_string(z);
}

// The buttons

void CMappingEditPage::Change() {
    StoreNode();
    const double f = Factor();
    const auto spacing = [f](const CNode* first, const CNode* second, double CNode::*along) {
        // With no nodes to measure between, the spacing offered is kFirstSpacing, converted to the
        // unit shown.
        return first && second ? (second->*along - first->*along) * f : kFirstSpacing * f;
    };
    CStageMappingDlg size;
    size.m_type = static_cast<int>(IsGrid() ? MapMode::Grid : MapMode::SegmentLinear);
    size.m_xNodes = std::to_string(Count(kX));
    size.m_yNodes = std::to_string(Count(kY));
    size.m_zNodes = std::to_string(Count(kZ));
    const double dx = IsGrid() ? spacing(m_copy.Grid(0, 0), m_copy.Grid(1, 0), &CNode::nominalX)
                               : spacing(m_copy.Axis(0, 0), m_copy.Axis(0, 1), &CNode::nominalX);
    const double dy = IsGrid() ? spacing(m_copy.Grid(0, 0), m_copy.Grid(0, 1), &CNode::nominalY)
                               : spacing(m_copy.Axis(1, 0), m_copy.Axis(1, 1), &CNode::nominalX);
    size.m_xInterval = Printf("%.4f", dx);
    size.m_yInterval = Printf("%.4f", dy);
    size.m_zInterval = Printf("%.4f", spacing(m_copy.Z(0), m_copy.Z(1), &CNode::nominalX));
    if (!size.DoModal())
        return;

    const int nx = ToInt(size.m_xNodes);
    const int ny = ToInt(size.m_yNodes);
    const int nz = std::max(ToInt(size.m_zNodes), 0);
    const double start[] = {Number(size.m_xStart) / f, Number(size.m_yStart) / f,
                            Number(size.m_zStart) / f};
    const double interval[] = {Number(size.m_xInterval) / f, Number(size.m_yInterval) / f,
                               Number(size.m_zInterval) / f};
    const bool grid = size.m_type == static_cast<int>(MapMode::Grid);
    // A refused size leaves the copy as it was, since nothing has been rebuilt yet.
    if (!AcceptsMapSize(grid, nx, ny))
        return;

    // Moves nominal and actual by the same amount, so a start position adds no error to the map.
    // With a start of 10 and an interval of 5, the third X node is built at 10 and moved to 20.
    const auto shift = [](CNode& node, double x, double y) {
        node.nominalX += x;
        node.actualX += x;
        node.nominalY += y;
        node.actualY += y;
    };
    if (grid) {
        // From here on all nodes are replaced, measured actual values included, even when the size
        // stays the same. Only the copy changes until CommitToMap runs.
        m_copy.BuildGrid(nx, ny, interval[kX], interval[kY]);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                shift(*m_copy.Grid(i, j), start[kX], start[kY]);
    } else {
        m_copy.BuildX(nx, interval[kX]);
        m_copy.BuildY(ny, interval[kY]);
        for (int i = 0; i < nx; ++i)
            shift(*m_copy.Axis(0, i), start[kX], 0);
        for (int i = 0; i < ny; ++i)
            shift(*m_copy.Axis(1, i), start[kY], 0);
    }
    m_copy.BuildZ(nz, interval[kZ]);
    for (int k = 0; k < nz; ++k)
        shift(*m_copy.Z(k), start[kZ], 0);

    // Set once the rows are rebuilt and before Count is asked, because the Y count is read
    // differently in each mode.
    m_mapMode = grid ? MapMode::Grid : MapMode::SegmentLinear;
    m_autoOffered = grid && m_engine.GetTotal() > 0;
    SetIndices(Count(kX), Count(kY), Count(kZ));
    // StoreNode must not run between the rebuild and this call, as the fields still hold values of
    // the old map.
    ShowNode();
    m_modified = true;
}

void CMappingEditPage::Save() {
    const std::optional<std::string> name = ChooseMapFile(FileRequest::Purpose::Save);
    if (!name)
        return;
    if (name->empty())
        return InvalidFileName();

    StoreNode();
    const StageMapShape shape{
        .countX = Count(kX), .countY = Count(kY), .countZ = Count(kZ), .grid = IsGrid()};
    // The text is made from the copy, so edits reach the file without reaching the controller, and
    // m_modified stays as it was.
    const std::string text =
        StageMapText(shape, m_engine.GetControl().unit, [this](int column, int row) {
            const CNode* node = m_copy.At(column, row);
            return node ? std::optional{*node} : std::nullopt;
        });
    if (!SaveText(*name, text))
        InvalidFileName();
}

void CMappingEditPage::Open() {
    const std::optional<std::string> name = ChooseMapFile(FileRequest::Purpose::Open);
    if (!name)
        return;
    const auto lines = name->empty() ? std::nullopt : ReadLines(*name);
    if (!lines)
        return InvalidFileName();
    // A file with no lines or only blank ones is passed over without a message.
    if (std::ranges::all_of(*lines, [](const std::string& line) { return Trim(line).empty(); }))
        return;
    // Counts are bounded before anything is built for them.
    const auto content = ParseStageMap(*lines, true);
    if (!content || !FitsItsCounts(*content))
        return InvalidFileName();

    // Has to come before the entries are copied in; afterwards it would write the old fields over
    // a loaded node.
    StoreNode();
    const StageMapShape& shape = content->shape;
    const MapMode mode = shape.grid ? MapMode::Grid : MapMode::SegmentLinear;
    // The rows are rebuilt only when the mode or a count differs; otherwise the entries go over
    // the nodes already there. The comparison needs the old mode, so m_mapMode is set after it.
    if (mode != m_mapMode || shape.countX != Count(kX) || shape.countY != m_copy.YCount(mode)) {
        if (shape.grid) {
            m_copy.BuildGrid(shape.countX, shape.countY, kFirstSpacing, kFirstSpacing);
        } else {
            m_copy.BuildX(shape.countX, kFirstSpacing);
            m_copy.BuildY(shape.countY, kFirstSpacing);
        }
    }
    m_mapMode = mode;
    if (shape.countZ != Count(kZ))
        m_copy.BuildZ(shape.countZ, kFirstSpacing);

    for (const StageMapEntry& entry : content->entries) {
        if (CNode* node = m_copy.At(entry.column, entry.row))
            *node = entry.node;
    }
    m_autoOffered = IsGrid() && m_engine.GetTotal() > 0;
    ShowNode();
    m_modified = true;
}

void CMappingEditPage::Auto() {
    // The matrix run that follows measures with or without the correction, as ticked now.
    m_motion.SetSetting(MotionSetting::ErrorMap, m_enable ? 1 : 0);
    StoreNode();
    const double f = Factor();
    CAutoMappingDlg mapping{m_engine};
    if (IsGrid()) {
        // With a single column, Grid(1, 0) would be clamped to the first node and give an offset
        // of 0, so the dialog then keeps its own value. The same holds for a single row.
        if (Count(kX) > 1)
            mapping.m_offsetX =
                Printf("%f", (m_copy.Grid(1, 0)->nominalX - m_copy.Grid(0, 0)->nominalX) * f);
        if (Count(kY) > 1)
            mapping.m_offsetY =
                Printf("%f", (m_copy.Grid(0, 1)->nominalY - m_copy.Grid(0, 0)->nominalY) * f);
    }
    if (!mapping.DoModal())
        return;
    // The offsets are divided back into inches, and the request is filled in before OK is pressed
    // on the sheet.
    m_auto = {.requested = true,
              .mapFile = mapping.m_fileName,
              .mapPoint = mapping.m_mapPoint,
              .offsetX = Number(mapping.m_offsetX) / f,
              .offsetY = Number(mapping.m_offsetY) / f};
    m_modified = true;
    Sheet()->PressOk();
}

}  // namespace kep
