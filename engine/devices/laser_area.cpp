#include "engine/devices/laser_area.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "devbase/util/constants.h"
#include "engine/core/message_box.h"
#include "engine/geometry/plane.h"
#include "platform/archive/archive_file.h"
#include "platform/files/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::uint16_t kVersion = 1;
constexpr double kFarthest = 100000.0;
constexpr int kValueField = 10;
constexpr int kHeightField = 12;

/// A place where the sensor read nothing is written "nan", as number readers take it.
std::string Field(double value, int width) {
    return PadRight(std::isnan(value) ? std::string{"nan"} : fmt::sprintf("%.5f", value),
                    static_cast<std::size_t>(width));
}

/// The text after the first ':' up to any ';', as a number; nothing without a ':'.
std::optional<int> HeaderCount(const std::string& line) {
    const auto colon = line.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    std::string value = line.substr(colon + 1);
    if (const auto semicolon = value.find(';'); semicolon != std::string::npos)
        value.resize(semicolon);
    return ToInt(value);
}

}  // namespace

CLaserLine* CLaserArea::GetAt(int index) const {
    return index >= 0 && index < GetSize() ? m_lines[static_cast<std::size_t>(index)].get()
                                           : nullptr;
}

int CLaserArea::Add(std::unique_ptr<CLaserLine> line) {
    m_lines.push_back(std::move(line));
    return GetSize() - 1;
}

void CLaserArea::Clear() {
    m_lines.clear();
    ClearData();
}

void CLaserArea::SetDataType(int type) {
    if (type != m_dataType)
        Clear();
    m_dataType = static_cast<std::uint16_t>(type);
}

bool CLaserArea::InitData(int type, int width, int height) {
    if (type == 1) {
        const bool same =
            m_dataType == 1 && width == m_gridWidth && height == m_gridHeight && !m_grid.empty();
        if (!same)
            m_grid.assign(static_cast<std::size_t>(std::max(width, 0)) *
                              static_cast<std::size_t>(std::max(height, 0)),
                          0.0F);
    }
    m_dataType = static_cast<std::uint16_t>(type);
    m_gridWidth = width;
    m_gridHeight = height;
    return true;
}

double CLaserArea::GetData(int x, int y) const {
    if (m_grid.empty() || x < 0 || y < 0 || x >= m_gridWidth || y >= m_gridHeight)
        return 0.0;
    return m_grid[static_cast<std::size_t>(y) * m_gridWidth + x];
}

void CLaserArea::ClearData() {
    m_grid.clear();
    m_gridWidth = m_gridHeight = 0;
}

void CLaserArea::TiltRemoval(int) {
    if (GetSize() < 2 || m_lines.front()->GetSize() < 2 || m_lines.back()->GetSize() < 1 ||
        m_lines.front()->GetDataType() == LaserData::Values)
        return;
    const auto corner = [](const CLaserLine& line, int index) {
        const CPointObj4& entry = *line.GetAt(index);
        return CDPoint{entry.x, entry.y, entry.value};
    };
    const CLaserLine& first = *m_lines.front();
    const CLaserLine& last = *m_lines.back();
    const std::vector<CDPoint> corners{corner(first, 0), corner(first, first.GetSize() - 1),
                                       corner(last, 0), corner(last, last.GetSize() - 1)};
    CDPlane plane;
    if (!plane.Fit(corners))
        return;
    // Heights above the plane, from the first corner's: what stands up stays up.
    const double base = corners.front().z;
    for (const auto& line : m_lines) {
        for (int i = 0; i < line->GetSize(); ++i) {
            if (CPointObj4* entry = line->GetAt(i))
                entry->value = base - plane.SignedDistance({entry->x, entry->y, entry->value});
        }
    }
}

void CLaserArea::OffsetRemoval(int mode) {
    if (mode < 1 || m_lines.empty())
        return;
    double offset = 0;
    m_lines.front()->OffsetRemoval(offset, mode);
    for (std::size_t i = 1; i < m_lines.size(); ++i)
        m_lines[i]->OffsetRemoval(offset, -1);
}

bool CLaserArea::Measure(LaserMeasure what, double* statistics, double& result) const {
    if (m_lines.empty())
        return false;
    if (statistics)
        std::fill(statistics + 1, statistics + 5, 0.0);
    const int code = static_cast<int>(what);
    if (code <= 2) {
        double largest = 0;
        bool found = false;
        for (const auto& line : m_lines) {
            double value = 0;
            if (line->Measure(what, nullptr, value) && value > 0) {
                largest = std::max(largest, value);
                found = true;
            }
        }
        if (found)
            result = largest;
        return found;
    }
    if (code <= 10)
        return true;

    std::vector<double> values;
    for (const auto& line : m_lines) {
        double value = 0;
        if (line->Measure(what, statistics, value))
            values.push_back(value);
    }
    if (values.empty())
        return false;
    double mean = 0;
    for (const double value : values)
        mean += value;
    mean /= static_cast<double>(values.size());
    result = mean;
    if (statistics) {
        statistics[1] = mean;
        statistics[2] = std::min(1000.0, *std::ranges::min_element(values));
        statistics[3] = std::max(-1000.0, *std::ranges::max_element(values));
        double squares = 0;
        for (const double value : values)
            squares += (value - mean) * (value - mean);
        statistics[4] =
            values.size() > 1 ? std::sqrt(squares / static_cast<double>(values.size() - 1)) : 0.0;
    }
    return true;
}

void CLaserArea::Serialize(Archive& ar) {
    const std::uint16_t version = ar.Exchange(kVersion);
    if (ar.IsLoading())
        Clear();
    if (version > 0) {
        ar(m_dataType);
        std::array<double*, 6> fields{&m_gridX,     &m_gridY,     &m_origin[0],
                                      &m_origin[1], &m_origin[2], &m_spare};
        for (double* field : fields)
            *field = ar.Exchange(*field * kMmPerInch) / kMmPerInch;
    }
    ar.Objects(m_lines);
}

// A scan in use may not have been saved yet: a file that cannot be read leaves it as it was.
bool CLaserArea::OpenArea(const std::filesystem::path& file) {
    if (file.empty())
        return false;
    const std::string name = Upper(file.string());
    const auto at = [&](std::string_view ending) {
        const auto found = name.find(ending);
        return found != std::string::npos && found > 0;
    };
    if (at(".LSR")) {
        CLaserArea loaded;
        if (LoadArchive(file, [&](Archive& ar) { loaded.Serialize(ar); }) != LoadResult::Loaded)
            return false;
        Clear();
        m_lines = std::move(loaded.m_lines);
        m_dataType = loaded.m_dataType;
        m_gridX = loaded.m_gridX;
        m_gridY = loaded.m_gridY;
        m_origin = loaded.m_origin;
        m_spare = loaded.m_spare;
        return true;
    }
    if (!at(".TAI"))
        return false;
    std::vector<std::unique_ptr<CLaserLine>> lines = std::move(m_lines);
    std::vector<float> grid = std::move(m_grid);
    const std::int32_t width = m_gridWidth;
    const std::int32_t height = m_gridHeight;
    Clear();
    if (OpenTai(file))
        return true;
    m_lines = std::move(lines);
    m_grid = std::move(grid);
    m_gridWidth = width;
    m_gridHeight = height;
    return false;
}

bool CLaserArea::OpenTai(const std::filesystem::path& file) {
    const auto lines = ReadLines(file);
    if (!lines)
        return false;
    int across = 0;
    int along = 0;
    std::size_t row = 0;
    for (; row < lines->size(); ++row) {
        const std::string& line = (*lines)[row];
        if (line.find("[SOD]") != std::string::npos)
            break;
        const bool linesCount = line.find("Number of scans in x-direction") != std::string::npos;
        const bool entriesCount = line.find("Number of scans in y-direction") != std::string::npos;
        if (!linesCount && !entriesCount)
            continue;
        const auto count = HeaderCount(line);
        if (!count)
            return false;
        (linesCount ? across : along) = *count;
    }
    // A file needs both counts, and a row for each of its lines at least.
    const std::size_t rows = row < lines->size() ? lines->size() - row - 1 : 0;
    if (across <= 0 || along <= 0 || static_cast<std::size_t>(across) > rows)
        return false;
    for (int n = 0; n < across; ++n) {
        auto line = std::make_unique<CLaserLine>();
        line->Create(along, LaserData::Points);
        Add(std::move(line));
    }
    const std::size_t wanted = static_cast<std::size_t>(across) * static_cast<std::size_t>(along);
    std::size_t taken = 0;
    for (std::size_t n = row + 1; n < lines->size() && taken < wanted; ++n, ++taken) {
        std::string text = TrimLeft((*lines)[n]);
        const auto firstBlank = text.find(' ');
        if (firstBlank == std::string::npos)
            return false;
        const std::string x = text.substr(0, firstBlank);
        text = TrimLeft(text.substr(firstBlank));
        const auto secondBlank = text.find(' ');
        if (secondBlank == std::string::npos)
            return false;
        const std::string y = text.substr(0, secondBlank);
        const std::string value = text.substr(secondBlank);
        CLaserLine& target = *m_lines[taken % static_cast<std::size_t>(across)];
        target.Add(ToDouble(x), ToDouble(y), 0.0, ToDouble(value));
    }
    CLaserLine& first = *m_lines.front();
    if (first.GetSize() > 0)
        first.SetSpacing(std::abs(first.GetAt(first.GetSize() - 1)->x - first.GetAt(0)->x) / along);
    return true;
}

std::string CLaserArea::TextOf(LaserTextLayout layout) const {
    const CLaserLine& first = *m_lines.front();
    const double millimetres = first.MillimetreFactor();
    const int entries = first.GetSize();
    std::string text;
    const bool values = m_dataType == 0 || first.GetDataType() == LaserData::Values;
    if (layout == LaserTextLayout::Table || values) {
        for (int k = 0; k < entries; ++k) {
            for (const auto& line : m_lines) {
                if (line->GetDataType() == LaserData::Values)
                    text += Field(line->GetAtf(k) * millimetres, kValueField);
                else if (const CPointObj4* entry = line->GetAt(k))
                    text += Field(entry->value * millimetres, kValueField);
            }
            text += '\n';
        }
        return text;
    }
    if (layout == LaserTextLayout::PointCloud || layout == LaserTextLayout::Tai) {
        if (layout == LaserTextLayout::Tai) {
            text += fmt::sprintf("Number of scans in x-direction: %d;\n", entries);
            text += fmt::sprintf("Number of scans in y-direction: %d;\n", GetSize());
            text += fmt::sprintf("Grid in x-direction (theoretical value) [mm]: %f;\n",
                                 m_gridX * kMmPerInch);
            text += fmt::sprintf("Grid in y-direction (theoretical value) [mm]: %f;\n",
                                 m_gridY * kMmPerInch);
            text += fmt::sprintf("Grid in z-direction (theoretical value) [mm]: %f;\n",
                                 m_gridX * kMmPerInch);
            text += fmt::sprintf("Factor for z-direction: %f;\n", 1.0);
            text += "Precision: medium;\n";
            text += fmt::sprintf("Max Scanspeed [mm/s]: %f;\n", 1.0);
            text += "[SOD]\n";
        }
        const CPointObj4* origin = first.GetAt(0);
        for (const auto& line : m_lines) {
            for (int k = 0; k < entries && origin; ++k) {
                const CPointObj4* entry = line->GetAt(k);
                if (!entry)
                    continue;
                text += Field((entry->x - origin->x) * kMmPerInch, kValueField);
                text += Field((entry->y - origin->y) * kMmPerInch, kValueField);
                text += Field((entry->value - origin->value) * millimetres, kHeightField);
                text += '\n';
            }
        }
        return text;
    }
    for (int k = 0; k < entries; ++k) {
        for (const auto& line : m_lines) {
            if (const CPointObj4* entry = line->GetAt(k)) {
                text += Field(entry->x * kMmPerInch, kValueField);
                text += Field(entry->y * kMmPerInch, kValueField);
                text += Field(entry->value * millimetres, kHeightField);
            }
        }
        text += '\n';
    }
    return text;
}

bool CLaserArea::HasLinesOfOneLength() const {
    return std::ranges::all_of(m_lines, [this](const auto& line) {
        return line->GetSize() == m_lines.front()->GetSize();
    });
}

bool CLaserArea::SaveArea(const std::filesystem::path& file, LaserFileFormat format,
                          LaserTextLayout layout) const {
    if (file.empty())
        return false;
    switch (format) {
    case LaserFileFormat::Archive:
        return SaveArchive(file,
                           [this](Archive& ar) { const_cast<CLaserArea*>(this)->Serialize(ar); });
    case LaserFileFormat::RawArray:
        if (m_dataType != 2 && !HasLinesOfOneLength()) {
            EngineMessageBox("The lines differ in length: an array file cannot hold them whole.");
            return false;
        }
        return SaveArchive(file, [this](Archive& ar) {
            const bool grid = m_dataType == 2;
            std::uint32_t across = grid ? static_cast<std::uint32_t>(m_gridWidth) : 0;
            std::uint32_t down = grid ? static_cast<std::uint32_t>(m_gridHeight)
                                      : static_cast<std::uint32_t>(GetSize());
            if (!grid && !m_lines.empty()) {
                across = static_cast<std::uint32_t>(m_lines.front()->GetSize());
                for (const auto& line : m_lines)
                    across = std::min(across, static_cast<std::uint32_t>(line->GetSize()));
            }
            ar.Exchange<std::uint16_t>(0);
            ar(across, down);
            ar.Exchange(static_cast<float>(grid ? 0.0 : m_origin[0] * kMmPerInch));
            ar.Exchange(static_cast<float>(grid ? 0.0 : m_origin[1] * kMmPerInch));
            ar.Exchange(static_cast<float>(m_gridX * kMmPerInch));
            ar.Exchange(static_cast<float>(m_gridY * kMmPerInch));
            if (grid) {
                // As many heights as the header counts, 0 where no grid was made.
                for (int y = 0; y < m_gridHeight; ++y)
                    for (int x = 0; x < m_gridWidth; ++x)
                        ar.Exchange(static_cast<float>(GetData(x, y) * kMmPerInch));
                return;
            }
            const double millimetres = m_lines.empty() ? 1.0 : m_lines.front()->MillimetreFactor();
            for (const auto& line : m_lines)
                for (std::uint32_t k = 0; k < across; ++k)
                    ar.Exchange(
                        static_cast<float>(line->ReadingAt(static_cast<int>(k)) * millimetres));
        });
    case LaserFileFormat::Text:
        if (m_lines.empty()) {
            EngineMessageBox(fmt::format("Fail to open file: {}: there is no laser data to write",
                                         file.string()));
            return false;
        }
        if (!SaveText(file, TextOf(layout))) {
            EngineMessageBox(
                fmt::format("Fail to open file: {}: {}", file.string(), FileErrorText(errno)));
            return false;
        }
        return true;
    }
    return true;
}

void CLaserArea::CreateMap(int count) {
    m_mapFlag = 0;
    m_map.assign(static_cast<std::size_t>(std::max(count, 0)), CPointObj4{});
}

void CLaserArea::ClearMap() {
    if (m_map.empty())
        return;
    m_map.clear();
    m_mapWord1 = m_mapWord2 = 0;
}

CPointObj4* CLaserArea::GetMap(int index) {
    return index >= 0 && index < GetMapCount() ? &m_map[static_cast<std::size_t>(index)] : nullptr;
}

void CLaserArea::SetMap(int index, double x, double y, double z) {
    if (CPointObj4* point = GetMap(index)) {
        point->x = x;
        point->y = y;
        point->z = z;
    }
}

bool CLaserArea::GenerateMap(int, int) {
    double lowest = kFarthest;
    for (const CPointObj4& point : m_map)
        lowest = std::min(lowest, point.z);
    for (CPointObj4& point : m_map)
        point.value = point.z - lowest;
    return true;
}

bool CLaserArea::DoMap(int index, std::span<double> point) const {
    if (m_map.empty() || point.size() < 3)
        return false;
    const CPointObj4* chosen = nullptr;
    if (index < 0) {
        double nearest = kFarthest;
        for (const CPointObj4& node : m_map) {
            const double distance = std::hypot(node.x - point[0], node.y - point[1]);
            if (distance < nearest) {
                nearest = distance;
                chosen = &node;
            }
        }
    } else if (index < GetMapCount()) {
        chosen = &m_map[static_cast<std::size_t>(index)];
    }
    if (chosen)
        point[2] -= chosen->z;
    return true;
}

struct CLaserArea::MapFile {
    std::uint16_t flag = 0;
    std::uint16_t word1 = 0;
    std::uint16_t word2 = 0;
    double gridX = 0;
    double gridY = 0;
    std::vector<CPointObj4> points;

    void Serialize(Archive& ar) {
        ar.Exchange<std::uint16_t>(1);
        ar(flag);
        auto count = ar.Exchange(static_cast<std::uint32_t>(points.size()));
        ar(word1, word2, gridX, gridY);
        if (ar.IsLoading()) {
            Archive::Require(count <= ar.BytesLeft() / (5 * sizeof(double)), "map cut short");
            points.resize(count);
        }
        for (CPointObj4& point : points)
            point.Serialize(ar);
    }
};

bool CLaserArea::OpenMap(const std::filesystem::path& file) {
    MapFile stored;
    if (LoadRecord(file, stored) != LoadResult::Loaded)
        return false;
    m_mapFlag = 0;
    m_mapWord1 = stored.word1;
    m_mapWord2 = stored.word2;
    m_gridX = stored.gridX;
    m_gridY = stored.gridY;
    m_map = std::move(stored.points);
    return true;
}

bool CLaserArea::SaveMap(const std::filesystem::path& file) const {
    MapFile stored{m_mapFlag, m_mapWord1, m_mapWord2, m_gridX, m_gridY, m_map};
    return SaveRecord(file, stored);
}

}  // namespace kep
