#include "cad/iges_convert.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <set>
#include <vector>

#include "cad/figures.h"
#include "cad/import_tally.h"
#include "devbase/util/constants.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::size_t kFieldWidth = 8;
constexpr std::size_t kParameterColumns = 64;
constexpr std::size_t kSectionColumn = 72;

enum IgesType {
    kCircularArc = 100,
    kCompositeCurve = 102,
    kLine = 110,
    kPoint = 116,
    kTransformation = 124,
    kCurveOnSurface = 142
};

using Matrix = CIGESConvert::Matrix;

KindWords ParameterSpaceCurve() {
    return {"parameter-space curve", "parameter-space curves"};
}

/// The field of a directory entry's first line, counted from 1.
int EntryField(std::string_view line, std::size_t field) {
    return ToInt(line.substr(std::min(line.size(), (field - 1) * kFieldWidth), kFieldWidth));
}

Coordinates Moved(const Matrix& m, const Coordinates& p) {
    Coordinates moved{};
    for (std::size_t row = 0; row < 3; ++row)
        moved[row] = m[row][0] * p[0] + m[row][1] * p[1] + m[row][2] * p[2] + m[row][3];
    return moved;
}

/// `outer` applied after `inner`.
Matrix Product(const Matrix& outer, const Matrix& inner) {
    Matrix product{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            for (std::size_t k = 0; k < 3; ++k)
                product[row][column] += outer[row][k] * inner[k][column];
        }
        product[row][3] += outer[row][3];
    }
    return product;
}

/// An arc or a circle whose plane the matrix tilts out of the drawing's plane has no place in it.
bool Place(CEntity& entity, const Matrix& m) {
    const auto move = [&](EntityValue first) {
        SetCoordinates(entity, first, Moved(m, CoordinatesAt(entity, first)));
    };
    switch (entity.m_wType) {
    case EntityType::Point: move(kCentreValue); return true;
    case EntityType::Line:
        move(kLineStartValue);
        move(kLineEndValue);
        return true;
    default: break;
    }
    constexpr double kFlat = 1e-9;
    const double normalZ = m[2][2];
    if (std::abs(std::abs(normalZ) - 1) > kFlat)
        return false;
    const Coordinates centre = CoordinatesAt(entity, kCentreValue);
    const Coordinates movedCentre = Moved(m, centre);
    if (entity.m_wType == EntityType::Arc) {
        const double radius = entity.m_fValue[kRadiusValue];
        const auto angle = [&](EntityValue at) {
            const double a = entity.m_fValue[at];
            const Coordinates moved = Moved(
                m, {centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a), centre[2]});
            return std::atan2(moved[1] - movedCentre[1], moved[0] - movedCentre[0]);
        };
        const double start = angle(kStartAngleValue);
        const double end = angle(kEndAngleValue);
        // Mirrored, the arc runs the other way round as the drawing shows it.
        entity.m_fValue[kStartAngleValue] = Narrow(normalZ > 0 ? start : end);
        entity.m_fValue[kEndAngleValue] = Narrow(normalZ > 0 ? end : start);
    }
    SetCoordinates(entity, kCentreValue, movedCentre);
    return true;
}

/// The kind of an entity that stands for something in the drawing, for the operator to hear of
/// when it is passed over; nothing for definitions, properties and the like.
std::optional<KindWords> DrawnKind(int type) {
    constexpr std::pair<int, std::string_view> kKinds[] = {
        {102, "composite curve"},
        {104, "conic arc"},
        {106, "copious data entity"},
        {112, "parametric spline"},
        {126, "spline"},
        {130, "offset curve"},
        {144, "trimmed surface"},
        {186, "solid"},
        {212, "note"},
        {214, "leader"},
        {408, "subfigure instance"},
    };
    constexpr int kFirstAnnotation = 202;
    constexpr int kLastAnnotation = 230;
    constexpr int kFirstSurface = 108;
    constexpr int kLastSurface = 198;
    if (type == kCurveOnSurface)
        return KindWords{"curve on a surface", "curves on surfaces"};
    const auto known = std::ranges::find(kKinds, type, [](const auto& row) { return row.first; });
    if (known != std::end(kKinds))
        return KindNamed(known->second);
    if (type >= kFirstAnnotation && type <= kLastAnnotation)
        return KindWords{"annotation", "annotations"};
    if (type >= kFirstSurface && type <= kLastSurface)
        return KindWords{"surface", "surfaces"};
    return std::nullopt;
}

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

/// The text of a field written as nH..., upper case; a field that is no such text as it stands.
std::string HollerithText(std::string_view field) {
    std::string_view rest = field;
    if (const auto length = TakeInt(rest); length && *length >= 0 && rest.starts_with('H'))
        return Upper(rest.substr(1, static_cast<std::size_t>(*length)));
    return Upper(Trim(field, " ,;"));
}

std::optional<double> UnitsPerInchNamed(std::string_view name) {
    constexpr std::pair<std::string_view, double> kNames[] = {
        {"IN", 1.0},
        {"INCH", 1.0},
        {"MM", kMmPerInch},
        {"FT", 1.0 / 12},
        {"MI", 1.0 / 63'360},
        {"M", kMmPerInch / 1000},
        {"KM", kMmPerInch / 1'000'000},
        {"MIL", kMilsPerInch},
        {"UM", kMicronsPerInch},
        {"MICRON", kMicronsPerInch},
        {"CM", kMmPerInch / 10},
        {"UIN", 1'000'000.0},
    };
    const auto found = std::ranges::find(kNames, name, [](const auto& row) { return row.first; });
    return found == std::end(kNames) ? std::nullopt : std::optional{found->second};
}

// The units flag of the global section names the unit of every length, or with flag 3 leaves
// it to the unit's name in the field after it; the model-space scale before it is the ratio of
// the model to the real world. A file in a unit that is not known gives nothing.
std::optional<double> ModelUnitsPerInch(std::string_view global) {
    constexpr int kScaleField = 13;
    std::string_view fields = global;
    for (int field = 1; field < kScaleField; ++field)
        TakeGlobalField(fields);
    const std::string scaleText = ReplaceAll(Trim(TakeGlobalField(fields), " ,;"), "D", "E");
    const std::string flagText{Trim(TakeGlobalField(fields), " ,;")};
    const std::string name = HollerithText(TakeGlobalField(fields));

    const double scale = scaleText.empty() ? 1.0 : ToDouble(scaleText);
    if (!(scale > 0))
        return std::nullopt;
    constexpr double kFlagUnits[] = {
        1.0,
        kMmPerInch,
        0,
        1.0 / 12,
        1.0 / 63'360,
        kMmPerInch / 1000,
        kMmPerInch / 1'000'000,
        kMilsPerInch,
        kMicronsPerInch,
        kMmPerInch / 10,
        1'000'000.0,
    };
    constexpr int kNamedUnit = 3;
    const auto flag = flagText.empty() ? std::optional{1} : ParseInt(flagText);
    if (!flag || *flag < 1 || *flag > std::ssize(kFlagUnits))
        return std::nullopt;
    const auto units = *flag == kNamedUnit
                           ? UnitsPerInchNamed(name)
                           : std::optional{kFlagUnits[static_cast<std::size_t>(*flag - 1)]};
    return units ? std::optional{*units * scale} : std::nullopt;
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
    std::optional<std::optional<double>> scale;
    m_figures.clear();
    m_placements.clear();
    m_matrices.clear();
    m_matrixParameters.clear();
    m_entryFigures.clear();
    m_curveParameters.clear();
    m_compositeMembers.clear();
    m_namedImages.clear();
    m_firstFigure = Entities().size();
    while (const auto line = ReadLine()) {
        switch (GetSection(*line)) {
        case 'G': global += line->substr(0, kSectionColumn); break;
        case 'D':
            if (!HandleSectionEntry(*line))
                return false;
            break;
        case 'P':
            if (!scale)
                scale = ModelUnitsPerInch(global);
            if (!*scale) {
                Tally().Note("Its unit of length is not one of those that IGES defines");
                List().erase(List().begin() + static_cast<std::ptrdiff_t>(m_firstFigure),
                             List().end());
                return false;
            }
            HandleSectionData(*line, **scale);
            break;
        case 'T': PlaceFigures(); return true;
        default: break;
        }
    }
    PlaceFigures();
    return true;
}

std::optional<Matrix> CIGESConvert::MatrixOf(int entry) const {
    Matrix placement{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    // Each matrix may itself be moved by another; a loop of them places nothing.
    for (std::size_t depth = 0; entry != 0; ++depth) {
        const auto found = m_matrices.find(entry);
        if (found == m_matrices.end() || !found->second.matrix || depth > m_matrices.size())
            return std::nullopt;
        placement = Product(*found->second.matrix, placement);
        entry = found->second.parent;
    }
    return placement;
}

std::set<int> CIGESConvert::ParameterSpaceImages() const {
    std::set<int> images;
    std::vector<int> named = m_namedImages;
    // A composite may name composites; each entry is followed once, so a loop ends.
    while (!named.empty()) {
        const int entry = named.back();
        named.pop_back();
        if (!images.insert(entry).second)
            continue;
        if (const auto members = m_compositeMembers.find(entry);
            members != m_compositeMembers.end())
            named.insert(named.end(), members->second.begin(), members->second.end());
    }
    return images;
}

void CIGESConvert::PlaceFigures() {
    std::set<std::size_t> images;
    for (const int entry : ParameterSpaceImages()) {
        if (const auto figure = m_entryFigures.find(entry); figure != m_entryFigures.end())
            images.insert(figure->second);
    }
    std::set<std::size_t> unplaced;
    for (std::size_t i = 0; i < m_placements.size(); ++i) {
        if (m_placements[i] == 0 || images.contains(i))
            continue;
        const auto matrix = MatrixOf(m_placements[i]);
        if (!matrix || !Place(List()[m_firstFigure + i], *matrix))
            unplaced.insert(i);
    }
    std::set<std::size_t> dropped = images;
    dropped.insert(unplaced.begin(), unplaced.end());
    for (const std::size_t i : std::views::reverse(dropped)) {
        const auto at = List().begin() + static_cast<std::ptrdiff_t>(m_firstFigure + i);
        Tally().PassOver(images.contains(i) ? ParameterSpaceCurve() : KindOf(*at));
        List().erase(at);
    }
    m_placements.clear();
    m_entryFigures.clear();
    m_namedImages.clear();
}

bool CIGESConvert::HandleSectionEntry(std::string_view line) {
    ReadLine();  // the entry's second line
    constexpr std::size_t kParametersField = 2;
    constexpr std::size_t kMatrixField = 7;
    constexpr std::size_t kStatusField = 9;
    const int type = EntryField(line, 1);
    const int matrix = EntryField(line, kMatrixField);
    const int entry = ToInt(line.substr(std::min(line.size(), kSectionColumn + 1)));
    if (type == kCurveOnSurface || type == kCompositeCurve)
        m_curveParameters[EntryField(line, kParametersField)] = {type, entry};
    // The status is eight digits, two each: blanking, subordination, use and hierarchy. A curve
    // of use 05 lies in the parameter space of a surface, not in the model.
    constexpr int kParametric = 5;
    // Writers give the curve on a surface itself that use too.
    if ((EntryField(line, kStatusField) / 100) % 100 == kParametric && type != kTransformation) {
        Tally().PassOver(type == kCurveOnSurface ? *DrawnKind(type) : ParameterSpaceCurve());
        return true;
    }
    if (type == kTransformation) {
        m_matrices[entry] = {.parent = matrix};
        m_matrixParameters[EntryField(line, kParametersField)] = entry;
        return true;
    }
    if (type != kPoint && type != kLine && type != kCircularArc) {
        if (const auto kind = DrawnKind(type))
            Tally().PassOver(*kind);
        return true;
    }

    CountEntity();
    CEntity entity;
    if (type != kCircularArc) {  // only its parameters tell an arc from a circle
        entity.m_wType = type == kPoint ? EntityType::Point : EntityType::Line;
        entity.m_wKind =
            static_cast<std::uint16_t>(type == kPoint ? SourceKind::Point : SourceKind::Line);
        entity.m_strName = NextName(entity.m_wType);
    }
    m_figures[EntryField(line, kParametersField)] = Entities().size();
    m_entryFigures[entry] = m_placements.size();
    m_placements.push_back(std::max(matrix, 0));
    return AddList(std::move(entity));
}

void CIGESConvert::ReadCurveNames(const CurveEntry& curve, std::string_view record) {
    const std::vector<std::string> fields = Split(Field(record, ',', ";").value_or(""), ',');
    const auto entryAt = [&fields](std::size_t at) {
        return at < fields.size() ? ToInt(fields[at]) : 0;
    };
    if (curve.type == kCurveOnSurface) {
        // CRTN, SPTR, BPTR, CPTR, PREF: BPTR is the curve in the surface's parameter space.
        constexpr std::size_t kImageField = 2;
        if (const int image = entryAt(kImageField); image > 0)
            m_namedImages.push_back(image);
        return;
    }
    // The count, then the member entries.
    const auto count = static_cast<std::size_t>(std::max(entryAt(0), 0));
    std::vector<int>& members = m_compositeMembers[curve.entry];
    for (std::size_t at = 1; at <= count && at < fields.size(); ++at)
        members.push_back(entryAt(at));
}

void CIGESConvert::HandleSectionData(std::string_view line, double scale) {
    constexpr std::size_t kLongestRecord = 4096;
    const int sequence = ToInt(line.substr(kSectionColumn + 1));
    const auto figure = m_figures.extract(sequence);
    const auto matrix = m_matrixParameters.extract(sequence);
    const auto curve = m_curveParameters.extract(sequence);
    if (!figure && !matrix && !curve)
        return;
    std::string record{line.substr(0, kParameterColumns)};
    while (!Contains(record, ";") && record.size() < kLongestRecord) {
        const std::string_view more = ReadLine().value_or("");
        if (GetSection(more) != 'P')
            break;
        record += more.substr(0, kParameterColumns);
    }

    if (curve) {
        ReadCurveNames(curve.mapped(), record);
        return;
    }
    if (!figure) {
        // Twelve numbers: three rows of a rotation, each with its shift, which is a length.
        constexpr std::size_t kMatrixNumbers = 12;
        const std::vector<double> numbers = Lengths(record, 1);
        if (numbers.size() < kMatrixNumbers)
            return;
        Matrix& m = m_matrices[matrix.mapped()].matrix.emplace();
        for (std::size_t i = 0; i < kMatrixNumbers; ++i)
            m[i / 4][i % 4] = numbers[i] / (i % 4 == 3 ? scale : 1);
        return;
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
