#include "cad/iges_convert.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/figures.h"
#include "devbase/util/constants.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::size_t kFieldWidth = 8;
constexpr std::size_t kParameterColumns = 64;
constexpr std::size_t kSectionColumn = 72;

enum IgesType { kCircularArc = 100, kLine = 110, kPoint = 116 };

char GetSection(std::string_view line) {
    return line.size() > kSectionColumn ? line[kSectionColumn] : ' ';
}

/// Removes one field of the global section. A text field, such as 3Ha,b, may hold commas.
std::string_view TakeGlobalField(std::string_view& fields) {
    std::string_view rest = fields;
    if (const auto length = TakeInt(rest); length >= 0 && rest.starts_with('H'))
        rest.remove_prefix(std::min(rest.size(), std::size_t{1} + *length));
    const std::string_view field = fields;
    fields = Field(rest, ',').value_or("");
    return field.substr(0, field.size() - fields.size());
}

double UnitsPerInch(std::string_view global) {
    constexpr int kUnitsField = 14;
    enum Units { kMillimetres = 2, kMils = 8, kMicrometres = 9 };
    for (int field = 1; field < kUnitsField; ++field)
        TakeGlobalField(global);
    switch (ToInt(TakeGlobalField(global))) {
    case kMillimetres: return kMmPerInch;
    case kMils: return kMilsPerInch;
    case kMicrometres: return kMicronsPerInch;
    default: return 1.0;
    }
}

/// The lengths after the type number, in inches.
std::vector<double> Lengths(std::string_view record, double scale) {
    std::vector<double> lengths;
    const std::string parameters = ReplaceAll(Field(record, ',', ";").value_or(""), "D", "E");
    for (const std::string& number : Split(parameters, ','))
        lengths.push_back(ToDouble(number) / scale);
    return lengths;
}

void FillArc(CEntity& entity, std::span<const double> lengths) {
    const Coordinates centre{lengths[1], lengths[2], lengths[0]};
    const double startX = lengths[3] - centre[0];
    const double startY = lengths[4] - centre[1];
    const double endX = lengths[5] - centre[0];
    const double endY = lengths[6] - centre[1];
    const double radius = std::hypot(startX, startY);
    SetCoordinates(entity, kCentreValue, centre);
    entity.m_fValue[kRadiusValue] = Narrow(radius);

    const bool closed = std::hypot(endX - startX, endY - startY) <= 1e-6 * radius;
    entity.m_wType = closed ? EntityType::Circle : EntityType::Arc;
    entity.m_wKind = static_cast<std::uint16_t>(closed ? SourceKind::Circle : SourceKind::Arc);
    if (!closed) {
        entity.m_fValue[kStartAngleValue] = Narrow(std::atan2(startY, startX));
        entity.m_fValue[kEndAngleValue] = Narrow(std::atan2(endY, endX));
    }
}

}  // namespace

bool CIGESConvert::Import() {
    std::string global;
    std::optional<double> scale;
    m_figures.clear();
    while (const auto line = ReadLine()) {
        switch (GetSection(*line)) {
        case 'G': global += line->substr(0, kSectionColumn); break;
        case 'D':
            if (!HandleSectionEntry(*line))
                return false;
            break;
        case 'P':
            if (!scale)
                scale = UnitsPerInch(global);
            HandleSectionData(*line, *scale);
            break;
        case 'T': return true;
        default: break;
        }
    }
    return true;
}

bool CIGESConvert::HandleSectionEntry(std::string_view line) {
    ReadLine();  // the entry's second line
    const int type = ToInt(line.substr(0, kFieldWidth));
    if (type != kPoint && type != kLine && type != kCircularArc)
        return true;

    CountEntity();
    CEntity entity;
    if (type != kCircularArc) {  // only its parameters tell an arc from a circle
        entity.m_wType = type == kPoint ? EntityType::Point : EntityType::Line;
        entity.m_wKind =
            static_cast<std::uint16_t>(type == kPoint ? SourceKind::Point : SourceKind::Line);
        entity.m_strName = NextName(entity.m_wType);
    }
    m_figures[ToInt(line.substr(kFieldWidth, kFieldWidth))] = Entities().size();
    return AddList(std::move(entity));
}

void CIGESConvert::HandleSectionData(std::string_view line, double scale) {
    constexpr std::size_t kLongestRecord = 4096;
    const auto figure = m_figures.extract(ToInt(line.substr(kSectionColumn + 1)));
    if (!figure)
        return;
    std::string record{line.substr(0, kParameterColumns)};
    while (!Contains(record, ";") && record.size() < kLongestRecord) {
        const std::string_view more = ReadLine().value_or("");
        if (GetSection(more) != 'P')
            break;
        record += more.substr(0, kParameterColumns);
    }

    CEntity& entity = List()[figure.mapped()];
    const std::vector<double> lengths = Lengths(record, scale);
    const auto fill = [&](EntityValue first, std::size_t count) {
        std::ranges::transform(std::span{lengths}.first(std::min(count, lengths.size())),
                               entity.m_fValue.begin() + first, Narrow);
    };
    if (entity.m_wType == EntityType::Point) {
        fill(kCentreValue, 3);
    } else if (entity.m_wType == EntityType::Line) {
        fill(kLineStartValue, 6);
    } else if (lengths.size() >= 7) {
        FillArc(entity, lengths);
        entity.m_strName = NextName(entity.m_wType);
    }
}

}  // namespace kep
