#include "cad/dxf_convert.h"

#include <algorithm>
#include <bitset>
#include <utility>

#include "cad/figures.h"
#include "platform/files/files.h"
#include "platform/text/numbers.h"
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
    static constexpr int kCodes = kDxfEndAngle + 1;
    std::array<double, kCodes> m_values{};
    std::bitset<kCodes> m_seen;
};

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

std::optional<CEntity> MakeFigure(std::string_view name, const Groups& groups) {
    const auto figure = std::ranges::find(kFigures, name, &Figure::name);
    if (figure == std::end(kFigures) || !groups.HasPoint(kDxfFirstX))
        return std::nullopt;
    CEntity entity{.m_wType = figure->type, .m_wKind = static_cast<std::uint16_t>(figure->kind)};

    if (figure->type == EntityType::Line) {
        SetCoordinates(entity, kLineStartValue, groups.Point(kDxfFirstX));
        SetCoordinates(entity, kLineEndValue, groups.Point(kDxfSecondX));
        return groups.HasPoint(kDxfSecondX) ? std::optional{entity} : std::nullopt;
    }
    SetCoordinates(entity, kCentreValue, groups.Point(kDxfFirstX));
    if (figure->type == EntityType::Point)
        return entity;
    if (!groups.Has(kDxfRadius))
        return std::nullopt;
    entity.m_fValue[kRadiusValue] = Narrow(groups[kDxfRadius]);
    if (figure->type == EntityType::Circle)
        return entity;
    entity.m_fValue[kStartAngleValue] = Narrow(groups[kDxfStartAngle] * kRadiansPerDxfDegree);
    entity.m_fValue[kEndAngleValue] = Narrow(groups[kDxfEndAngle] * kRadiansPerDxfDegree);
    return groups.Has(kDxfStartAngle) && groups.Has(kDxfEndAngle) ? std::optional{entity}
                                                                  : std::nullopt;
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

std::optional<CEntity> CDXFConvert::ReadEntity() {
    Groups groups;
    while (m_nextEntity != "EOF") {
        const auto codeLine = ReadLine();
        if (!codeLine)
            break;
        if (const int code = ToInt(*codeLine); code != kDxfEntity) {
            groups.Set(code, ToDouble(ReadLine().value_or("")));
            continue;
        }
        const std::string name = std::exchange(m_nextEntity, ReadCommand().value_or("EOF"));
        if (auto figure = MakeFigure(name, std::exchange(groups, {})))
            return figure;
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
    const bool toStore = destination == CadDataType::RecordStore;
    m_nextEntity.clear();
    ReserveAlignNames();
    while (auto entity = ReadEntity()) {
        if (!Imports(SourceKind{entity->m_wKind}) ||
            (toStore && entity->m_wType != EntityType::Circle))
            continue;
        CountEntity();
        entity->m_strName = NextName(entity->m_wType);
        if (!(toStore ? AddData(*entity) : AddList(std::move(*entity))))
            return false;
    }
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

}  // namespace kep
