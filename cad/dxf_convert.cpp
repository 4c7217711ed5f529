#include "cad/dxf_convert.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cad/figures.h"
#include "cad/import_tally.h"
#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Stored angles were converted with this value of pi, both ways.
constexpr double kRadiansPerDxfDegree = 3.1415926 / 180;

/// The values of one entity, by group code.
class Groups {
public:
    void Set(int code, double value) {
        if (code > 0 && code < kCodes) {
            m_values[code] = value;
            m_seen.set(code);
        }
    }
    bool Has(int code) const { return m_seen[code]; }
    bool HasPoint(int xCode) const { return Has(xCode) && Has(xCode + kDxfAxisStep); }
    double operator[](int code) const { return m_values[code]; }
    Coordinates Point(int xCode) const {
        return {m_values[xCode], m_values[xCode + kDxfAxisStep],
                m_values[xCode + 2 * kDxfAxisStep]};
    }

private:
    static constexpr int kCodes = kDxfExtrusionX + 2 * kDxfAxisStep + 1;
    std::array<double, kCodes> m_values{};
    std::bitset<kCodes> m_seen;
};

/// An entity's own coordinate system, which its extrusion direction fixes by the arbitrary axis
/// rule of DXF. Circles, arcs and the vertices of a flat polyline lie in it.
class ObjectCoordinates {
public:
    explicit ObjectCoordinates(const Groups& groups)
        : ObjectCoordinates(groups.Has(kDxfExtrusionX + 2 * kDxfAxisStep)
                                ? groups.Point(kDxfExtrusionX)
                                : Coordinates{0, 0, 1}) {}

    explicit ObjectCoordinates(const Coordinates& normal) {
        const double length = std::hypot(normal[0], normal[1], normal[2]);
        if (!(length > 0) || (normal[0] == 0 && normal[1] == 0 && normal[2] > 0))
            return;
        m_z = Scaled(normal, 1 / length);
        constexpr double kNearZ = 1.0 / 64;
        m_x = std::abs(m_z[0]) < kNearZ && std::abs(m_z[1]) < kNearZ
                  ? Coordinates{m_z[2], 0, -m_z[0]}   // the world's y across the normal
                  : Coordinates{-m_z[1], m_z[0], 0};  // the world's z across the normal
        m_x = Scaled(m_x, 1 / std::hypot(m_x[0], m_x[1], m_x[2]));
        m_y = {m_z[1] * m_x[2] - m_z[2] * m_x[1], m_z[2] * m_x[0] - m_z[0] * m_x[2],
               m_z[0] * m_x[1] - m_z[1] * m_x[0]};
        m_world = false;
    }

    bool IsWorld() const { return m_world; }
    /// Whether the system's plane is the world's, facing up or down: a circle or an arc in any
    /// other stands out of the drawing, and seen from above is no circle.
    bool LiesFlat() const { return std::abs(std::abs(m_z[2]) - 1) <= 1e-9; }
    /// Seen from above, the system turns the other way.
    bool FacesDown() const { return m_z[2] < 0; }

    Coordinates ToWorld(const Coordinates& point) const {
        if (m_world)
            return point;
        Coordinates world{};
        for (int axis = 0; axis < 3; ++axis)
            world[axis] = point[0] * m_x[axis] + point[1] * m_y[axis] + point[2] * m_z[axis];
        return world;
    }

private:
    static Coordinates Scaled(const Coordinates& v, double factor) {
        return {v[0] * factor, v[1] * factor, v[2] * factor};
    }

    bool m_world = true;
    Coordinates m_x{1, 0, 0};
    Coordinates m_y{0, 1, 0};
    Coordinates m_z{0, 0, 1};
};

/// The start and end angle of an arc in the world's plane, in degrees.
std::pair<double, double> WorldAngles(const ObjectCoordinates& system, const Coordinates& centre,
                                      double radius, double start, double end) {
    if (system.IsWorld())
        return {start, end};
    const Coordinates worldCentre = system.ToWorld(centre);
    const auto angle = [&](double degrees) {
        const double radians = degrees * kRadiansPerDxfDegree;
        const Coordinates at = system.ToWorld({centre[0] + radius * std::cos(radians),
                                               centre[1] + radius * std::sin(radians), centre[2]});
        const double world = std::atan2(at[1] - worldCentre[1], at[0] - worldCentre[0]);
        return world / kRadiansPerDxfDegree + (world < 0 ? 360 : 0);
    };
    // Turning the other way, the arc runs from where it ended to where it started.
    return system.FacesDown() ? std::pair{angle(end), angle(start)}
                              : std::pair{angle(start), angle(end)};
}

/// An arc's angles are directions: it runs counter-clockwise from its start to where its end
/// points, at most one whole turn. An end written more than a turn away from the start is brought
/// to within one turn after it, a whole number of turns giving the whole turn; any other arc stays
/// as written. In degrees.
std::pair<double, double> WithinOneTurn(std::pair<double, double> angles) {
    constexpr double kTurn = 360;
    const auto [start, end] = angles;
    const double sweep = end - start;
    if (sweep > -kTurn && sweep <= kTurn)
        return angles;
    const double within = std::fmod(sweep, kTurn);
    return {start, start + (within > 0 ? within : within + kTurn)};
}

struct Figure {
    std::string_view name;
    SourceKind kind;
    EntityType type;
};

constexpr Figure kFigures[] = {
    {"POINT", SourceKind::Point, EntityType::Point},
    {"VERTEX", SourceKind::Vertex, EntityType::Point},
    {"CIRCLE", SourceKind::Circle, EntityType::Circle},
    {"ARC", SourceKind::Arc, EntityType::Arc},
    {"LINE", SourceKind::Line, EntityType::Line},
};

/// A vertex of this flag describes a face of a polyface mesh by its corners, and has no place.
bool IsFaceRecord(const Groups& groups) {
    constexpr int kMeshVertex = 64;
    constexpr int kFaceRecord = 128;
    const int flags = Truncate(groups[kDxfFlags]);
    return (flags & kFaceRecord) && !(flags & kMeshVertex);
}

std::optional<CEntity> MakeFigure(std::string_view name, const Groups& groups,
                                  const ObjectCoordinates& placement) {
    const auto figure = std::ranges::find(kFigures, name, &Figure::name);
    if (figure == std::end(kFigures) || !groups.HasPoint(kDxfFirstX))
        return std::nullopt;
    CEntity entity{.m_wType = figure->type, .m_wKind = static_cast<std::uint16_t>(figure->kind)};

    if (figure->type == EntityType::Line) {
        SetCoordinates(entity, kLineStartValue, groups.Point(kDxfFirstX));
        SetCoordinates(entity, kLineEndValue, groups.Point(kDxfSecondX));
        return groups.HasPoint(kDxfSecondX) ? std::optional{entity} : std::nullopt;
    }
    if (figure->kind == SourceKind::Vertex && IsFaceRecord(groups))
        return std::nullopt;
    SetCoordinates(entity, kCentreValue, placement.ToWorld(groups.Point(kDxfFirstX)));
    if (figure->type == EntityType::Point)
        return entity;
    if (!placement.LiesFlat())
        return std::nullopt;
    if (!groups.Has(kDxfRadius))
        return std::nullopt;
    entity.m_fValue[kRadiusValue] = Narrow(groups[kDxfRadius]);
    if (figure->type == EntityType::Circle)
        return entity;
    if (!groups.Has(kDxfStartAngle) || !groups.Has(kDxfEndAngle))
        return std::nullopt;
    const auto [writtenStart, writtenEnd] =
        WithinOneTurn({groups[kDxfStartAngle], groups[kDxfEndAngle]});
    const auto [start, end] = WorldAngles(placement, groups.Point(kDxfFirstX), groups[kDxfRadius],
                                          writtenStart, writtenEnd);
    entity.m_fValue[kStartAngleValue] = Narrow(start * kRadiansPerDxfDegree);
    entity.m_fValue[kEndAngleValue] = Narrow(end * kRadiansPerDxfDegree);
    return entity;
}

/// The kind of an entity that the drawing shows and the import did not take, for the operator to
/// hear of; nothing for what is no figure: sections, tables, blocks' frames, a mesh's faces.
std::optional<KindWords> PassedOverKind(std::string_view name, const Groups& groups) {
    if (const auto figure = std::ranges::find(kFigures, name, &Figure::name);
        figure != std::end(kFigures)) {
        if (figure->kind == SourceKind::Vertex && IsFaceRecord(groups))
            return std::nullopt;
        return KindOf(
            CEntity{.m_wType = figure->type, .m_wKind = static_cast<std::uint16_t>(figure->kind)});
    }
    constexpr std::pair<std::string_view, std::string_view> kDrawn[] = {
        {"LWPOLYLINE", "light polyline"},
        {"SPLINE", "spline"},
        {"ELLIPSE", "ellipse"},
        {"DIMENSION", "dimension"},
        {"TEXT", "text"},
        {"MTEXT", "multiline text"},
        {"HATCH", "hatch"},
        {"SOLID", "solid"},
        {"TRACE", "trace"},
        {"3DFACE", "3D face"},
        {"3DSOLID", "3D solid"},
        {"BODY", "body"},
        {"REGION", "region"},
        {"LEADER", "leader"},
        {"MULTILEADER", "leader"},
        {"TOLERANCE", "tolerance frame"},
        {"XLINE", "construction line"},
        {"RAY", "ray"},
        {"MLINE", "multiline"},
        {"IMAGE", "image"},
        {"WIPEOUT", "wipeout"},
        {"ATTRIB", "attribute"},
        {"SHAPE", "shape"},
        {"HELIX", "helix"},
        {"MESH", "mesh"},
        {"SURFACE", "surface"},
        {"VIEWPORT", "viewport"},
        {"ATTDEF", "attribute definition"},
    };
    const auto drawn = std::ranges::find(kDrawn, name, [](const auto& row) { return row.first; });
    if (drawn == std::end(kDrawn))
        return std::nullopt;
    return KindNamed(drawn->second);
}

/// The model's and the layouts' own blocks hold what the drawing shows, placed or not.
bool IsLayoutBlock(std::string_view name) {
    return name.starts_with("*MODEL_SPACE") || name.starts_with("*PAPER_SPACE");
}

/// The blocks that the drawing places, and those that draw its dimensions, upper case.
struct BlockUse {
    std::set<std::string> inserted;
    std::set<std::string> dimensions;
};

/// Every block that an insert in one of `from` places, and the blocks that those place in turn.
std::set<std::string> PlacedFrom(const std::set<std::string>& from,
                                 const std::multimap<std::string, std::string>& inserts) {
    std::set<std::string> placed;
    std::vector<std::string> open{from.begin(), from.end()};
    while (!open.empty()) {
        const std::string block = std::move(open.back());
        open.pop_back();
        const auto [first, last] = inserts.equal_range(block);
        for (auto insert = first; insert != last; ++insert) {
            if (placed.insert(insert->second).second)
                open.push_back(insert->second);
        }
    }
    return placed;
}

// A block is placed by an insert in the drawing, or in a block that is placed itself. What a
// dimension's block places, its arrowheads, goes with the dimension.
BlockUse BlocksUsed(std::string_view text) {
    // The blocks placed within each block, by its name; the drawing's own entities stand in none.
    std::multimap<std::string, std::string> inserts;
    std::set<std::string> containers{""};  // the drawing and its layouts
    std::set<std::string> dimensions;
    std::string entity;
    std::string block;  // the one being defined
    while (!text.empty()) {
        const auto next = [&text] {
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            return line;
        };
        const int code = ToInt(next());
        const std::string_view valueLine = next();
        const auto value = [valueLine] { return Upper(Trim(valueLine, " \t\r")); };
        if (code == kDxfEntity) {
            entity = value();
            if (entity == "ENDBLK")
                block.clear();
        } else if (code != kDxfName) {
            continue;
        } else if (entity == "BLOCK") {
            block = value();
            if (IsLayoutBlock(block))
                containers.insert(block);
        } else if (entity == "INSERT") {
            inserts.emplace(block, value());
        } else if (entity == "DIMENSION") {
            dimensions.insert(value());
        }
    }
    BlockUse use{PlacedFrom(containers, inserts), PlacedFrom(dimensions, inserts)};
    use.dimensions.insert(dimensions.begin(), dimensions.end());
    return use;
}

void Write(DxfWriter& writer, const CEntity& entity, const Coordinates& offset) {
    const auto point = [&](EntityValue first) {
        Coordinates shifted = CoordinatesAt(entity, first);
        std::ranges::transform(shifted, offset, shifted.begin(), std::minus{});
        return shifted;
    };
    const EntityValues& value = entity.m_fValue;
    switch (entity.m_wType) {
    case EntityType::Point: return writer.Point(point(kCentreValue));
    case EntityType::Line: return writer.Line(point(kLineStartValue), point(kLineEndValue));
    case EntityType::Arc:
        return writer.Arc(point(kCentreValue), value[kRadiusValue],
                          value[kStartAngleValue] / kRadiansPerDxfDegree,
                          value[kEndAngleValue] / kRadiansPerDxfDegree);
    case EntityType::Circle:
    case EntityType::Radius:
    case EntityType::Diameter: return writer.Circle(point(kCentreValue), value[kRadiusValue]);
    default: return;
    }
}

}  // namespace

bool CDXFConvert::TakesWhatIsRead() {
    if (m_block.empty() || IsLayoutBlock(m_block) || m_inserted.contains(m_block))
        return true;
    if (!m_dimensionBlocks.contains(m_block) && !std::exchange(m_blockNamed, true))
        Tally().PassOver({"block that is never placed", "blocks that are never placed"});
    return false;
}

namespace {

/// An insert's own groups: the scale factors, the turn, and the columns and rows of an array.
std::optional<DxfInsert> InsertOf(std::string block, const Groups& groups) {
    if (!ObjectCoordinates{groups}.IsWorld())
        return std::nullopt;
    constexpr int kScaleX = 41;
    constexpr int kTurn = 50;
    constexpr int kColumnSpacing = 44;
    constexpr int kRowSpacing = 45;
    constexpr int kColumns = 70;
    constexpr int kRows = 71;
    const auto value = [&groups](int code, double otherwise) {
        return groups.Has(code) ? groups[code] : otherwise;
    };
    const auto count = [&value](int code) { return std::max(1, Truncate(value(code, 1))); };
    return DxfInsert{
        .block = std::move(block),
        .placement = {.at = groups.Point(kDxfFirstX),
                      .scale = {value(kScaleX, 1), value(kScaleX + 1, 1), value(kScaleX + 2, 1)},
                      .degrees = value(kTurn, 0),
                      .columnSpacing = value(kColumnSpacing, 0),
                      .rowSpacing = value(kRowSpacing, 0)},
        .columns = count(kColumns),
        .rows = count(kRows),
    };
}

}  // namespace

CEntity CDXFConvert::TakePlaced() {
    CEntity figure = std::move(m_placed.front());
    m_placed.pop_front();
    return figure;
}

void CDXFConvert::Insert(const DxfInsert& insert) {
    if (!m_block.empty() && !IsLayoutBlock(m_block)) {
        m_blocks[m_block].content.emplace_back(insert);
        return;
    }
    std::set<std::string> open;
    Place(insert, DxfPlacement{}, open);
    if (m_overflowed)
        m_placed.clear();
}

void CDXFConvert::Place(const DxfInsert& insert, const DxfPlacement& outer,
                        std::set<std::string>& open) {
    const auto block = m_blocks.find(insert.block);
    if (block == m_blocks.end()) {
        Tally().PassOver(
            {"insert of a block that is not drawn", "inserts of blocks that are not drawn"});
        return;
    }
    if (!open.insert(insert.block).second) {
        Tally().PassOver({"insert within its own block", "inserts within their own blocks"});
        return;
    }
    // Arrays within arrays can call for more copies and figures than a drawing is read with; an
    // array of empty blocks places nothing, but is no less to go through.
    m_copies += static_cast<std::size_t>(insert.columns) * static_cast<std::size_t>(insert.rows);
    m_overflowed |= m_copies > kMostEntities;
    for (int column = 0; column < insert.columns && !m_overflowed; ++column) {
        for (int row = 0; row < insert.rows && !m_overflowed; ++row) {
            DxfPlacement::Insert copy = insert.placement;
            copy.base = block->second.base;
            copy.column = column;
            copy.row = row;
            const DxfPlacement placement = DxfPlacement{copy}.Within(outer);
            for (const auto& item : block->second.content) {
                if (m_overflowed)
                    break;
                if (const auto* inner = std::get_if<DxfInsert>(&item)) {
                    Place(*inner, placement, open);
                } else if (auto placed = placement.Place(std::get<CEntity>(item))) {
                    m_placed.push_back(std::move(*placed));
                    m_overflowed = m_placed.size() > kMostEntities;
                } else {
                    Tally().PassOver({"circle or arc that an insert stretches out of round",
                                      "circles or arcs that an insert stretches out of round"});
                }
            }
        }
    }
    open.erase(insert.block);
}

std::optional<CEntity> CDXFConvert::ReadEntity() {
    if (!m_placed.empty())
        return TakePlaced();
    Groups groups;
    std::string blockName;
    while (m_nextEntity != "EOF") {
        const auto codeLine = ReadLine();
        if (!codeLine)
            break;
        if (const int code = ToInt(*codeLine); code != kDxfEntity) {
            const std::string_view value = ReadLine().value_or("");
            if (code == kDxfName)
                blockName = Upper(Trim(value));
            groups.Set(code, ToDouble(value));
            continue;
        }
        const std::optional<std::string> command = ReadCommand();
        m_ended = command == "EOF";
        const std::string name = std::exchange(m_nextEntity, command.value_or("EOF"));
        const Groups entity = std::exchange(groups, {});
        if (name == "BLOCK" || name == "ENDBLK") {
            m_block = name == "BLOCK" ? blockName : std::string{};
            m_blockNamed = false;
            if (name == "BLOCK")
                m_blocks[m_block].base = entity.Point(kDxfFirstX);
        }
        std::string named = std::exchange(blockName, {});
        if (name == "INSERT") {
            if (!TakesWhatIsRead())
                continue;
            if (const auto insert = InsertOf(std::move(named), entity))
                Insert(*insert);
            else
                Tally().PassOver(
                    {"insert out of the drawing's plane", "inserts out of the drawing's plane"});
            if (m_overflowed)
                return std::nullopt;
            if (!m_placed.empty())
                return TakePlaced();
            continue;
        }
        if (name == "POLYLINE") {
            constexpr int kNotFlat = 8 | 16 | 64;  // a 3D polyline, a polygon mesh, a polyface mesh
            m_polyline = Polyline{.normal = ObjectCoordinates{entity}.IsWorld()
                                                ? Coordinates{0, 0, 1}
                                                : entity.Point(kDxfExtrusionX),
                                  .planar = !(Truncate(entity[kDxfFlags]) & kNotFlat)};
        } else if (name == "SEQEND") {
            m_polyline.reset();
        }
        const bool inPolyline = name == "VERTEX" && m_polyline;
        const ObjectCoordinates placement =
            inPolyline
                ? ObjectCoordinates{m_polyline->planar ? m_polyline->normal : Coordinates{0, 0, 1}}
                : ObjectCoordinates{name == "CIRCLE" || name == "ARC" ? entity : Groups{}};
        auto figure = MakeFigure(name, entity, placement);
        const auto kind = figure ? std::nullopt : PassedOverKind(name, entity);
        if ((!figure && !kind) || !TakesWhatIsRead())
            continue;
        if (!figure) {
            Tally().PassOver(*kind);
        } else if (!m_block.empty() && !IsLayoutBlock(m_block)) {
            m_blocks[m_block].content.emplace_back(std::move(*figure));  // where inserts place it
        } else {
            return figure;
        }
    }
    return std::nullopt;
}

bool CDXFConvert::Import() {
    return Import(GetDataType());
}

bool CDXFConvert::Import1() {
    return Import(CadDataType::RecordStore);
}

bool CDXFConvert::Import(CadDataType destination) {
    constexpr std::string_view kBinarySignature{"Binary DXF\r\n\x1a", 13};
    constexpr std::size_t kSignatureSize = 22;
    if (Contains(Unread().substr(0, kSignatureSize), kBinarySignature))
        return false;
    const bool toStore = destination == CadDataType::RecordStore;
    m_nextEntity.clear();
    m_ended = false;
    m_overflowed = false;
    m_copies = 0;
    m_polyline.reset();
    m_block.clear();
    m_blocks.clear();
    m_placed.clear();
    BlockUse use = BlocksUsed(Unread());
    m_inserted = std::move(use.inserted);
    m_dimensionBlocks = std::move(use.dimensions);
    ReserveAlignNames();
    while (auto entity = ReadEntity()) {
        if (!Imports(SourceKind{entity->m_wKind}) ||
            (toStore && entity->m_wType != EntityType::Circle)) {
            Tally().PassOver(KindOf(*entity));
            continue;
        }
        CountEntity();
        entity->m_strName = NextName(entity->m_wType);
        if (!(toStore ? AddData(*entity) : AddList(std::move(*entity))))
            return false;
    }
    if (m_overflowed)
        return false;
    if (!m_ended)
        Tally().Note("The file ends before its EOF: it may have been cut short");
    return true;
}

bool CDXFConvert::OpenToWrite(const std::filesystem::path& file) {
    m_writer.reset();
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::absolute(file, error).parent_path(), error))
        return false;
    m_writer.emplace();
    m_outputFile = file;
    SetExportOffset(0, 0, 0);
    return true;
}

bool CDXFConvert::Export() {
    if (!m_writer) {
        ShowMessage("NULL file handle!");
        return false;
    }
    for (const CEntity& entity : Entities())
        Write(*m_writer, entity, ExportOffset());
    return true;
}

bool CDXFConvert::Close() {
    CTextConvert::Close();
    auto writer = std::exchange(m_writer, std::nullopt);
    return !writer || SaveFile(m_outputFile, AsBytes(std::move(*writer).Finish()));
}

namespace {

/// The whole number that the header gives a variable, or nothing when it gives none.
std::optional<int> HeaderInteger(const std::filesystem::path& file, std::string_view variable) {
    const auto bytes = ReadFile(file);
    if (!bytes)
        return std::nullopt;
    std::string_view rest = AsCharacters(*bytes);
    const auto next = [&rest] {
        const std::string line = Trim(rest.substr(0, rest.find('\n')), " \t\r");
        rest.remove_prefix(std::min(rest.size(), rest.find('\n') + (rest.find('\n') != rest.npos)));
        return line;
    };
    constexpr int kVariable = 9;
    constexpr int kIntegerValue = 70;
    // The header comes first; the first entity ends the search.
    while (!rest.empty()) {
        const std::string code = next();
        const std::string value = next();
        if (ToInt(code) == kDxfEntity && (value == "ENDSEC" || value == "EOF"))
            return std::nullopt;
        if (ToInt(code) != kVariable || Upper(value) != variable)
            continue;
        const std::string valueCode = next();
        const auto number = ParseInt(next());
        return ToInt(valueCode) == kIntegerValue ? number : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> DxfStatedUnits(const std::filesystem::path& file) {
    const auto unit = HeaderInteger(file, "$INSUNITS");
    return unit && *unit > 0 ? unit : std::nullopt;
}

std::optional<DxfMeasurement> DxfStatedMeasurement(const std::filesystem::path& file) {
    const auto measurement = HeaderInteger(file, "$MEASUREMENT");
    if (measurement == static_cast<int>(DxfMeasurement::English) ||
        measurement == static_cast<int>(DxfMeasurement::Metric))
        return static_cast<DxfMeasurement>(*measurement);
    return std::nullopt;
}

}  // namespace kep
