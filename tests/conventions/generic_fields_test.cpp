// The generic fields of a record mean something different for each kind that uses them, so what
// each one holds is said in one place: the record's view. Everywhere else reads and writes the
// fields through that view by name. This scans the product's sources for a field reached by its
// number outside the places that are allowed to, and for a machine model's limit written outside
// the model's record.
//
// To guard another record, add a row to kRules: what it catches, the pattern, and the files or
// folders where it is allowed. kStepViews stands for every file that declares a step view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Every file that declares a view of a program step may reach the fields by number.
constexpr std::string_view kStepViews = "<step views>";

struct Rule {
    std::string_view what;
    /// Only lines holding this text are matched against the pattern, which keeps the scan fast.
    std::string_view needle;
    std::string_view pattern;
    std::vector<std::string_view> allowedIn;  ///< a file, or a folder ending in '/'
    /// Text that looks alike but reaches something else, taken out of the line before matching.
    std::string_view besides = {};
};

// The item's packed settings and its arrays, reached with a number. A named constant or a loop
// variable is a number too: the meaning of the field still stands outside the view.
const std::vector<Rule> kRules = {
    {"an item's array field indexed by number",
     "m_",
     R"(\b(m_wLight1?|m_dValue|m_dScale|m_dPoint)\s*(\[\s*[0-9]|\.at\(\s*[0-9]))",
     {kStepViews, "engine/core/records/", "engine/geometry/item_geometry.cpp"}},
    {"an item's option words or values indexed by a name or a variable",
     "m_",
     R"(\b(m_wLight1?|m_dValue)\s*(\[\s*[^\]\s0-9]|\.at\(\s*[^)\s0-9]))",
     {kStepViews, "engine/core/records/", "engine/geometry/item_geometry.cpp"}},
    // A list of values stored whole fills the fields by their order, which says as much.
    {"an item's fields filled whole by position",
     "m_",
     R"(\b(m_wLight1?|m_dValue|m_dScale)\s*=\s*(\{\s*[^}\s]|k[A-Z]\w*\s*;))",
     {kStepViews, "engine/core/records/", "engine/geometry/item_geometry.cpp"}},
    {"an item's packed setting read or written by its index",
     "State",
     R"(\b(Get|Set)State\s*\(\s*[^)\s])",
     {kStepViews, "engine/core/records/"}},
    {"an item's packed light setting read or written by its index",
     "Light",
     R"(\b(Get|Set)Light1?\s*\(\s*[^)\s])",
     {kStepViews, "engine/core/records/", "engine/geometry/item_geometry.cpp",
      "engine/devices/light_facet.cpp"},
     // The engine's own lamps, reached and declared by channel, are no field of an item.
     R"(\b(engine|m_engine|Engine\(\))\s*(\.|->)\s*(Get|Set)Light\s*\(|\b(int|bool)\s+(LightFacet::)?(Get|Set)Light\s*\(\s*int\b)"},
    // An image tool's results mean something different for each kind of tool.
    {"an image tool's result values outside its views",
     "m_d",
     R"(\b(m_dCenterZ|m_dResult[123])\b)",
     {"engine/tools/finders/tool.h", "engine/tools/finders/tool.cpp",
      "engine/tools/finders/tool_results.h"}},
    // A figure's twelve values mean something different for each kind of figure. The drawing
    // file's entities keep an array of the same name and layout, which only the CAD converters
    // index, as the file does; everywhere else reaches an entity's values through cad/figures.h.
    {"a figure's values reached by position outside their views",
     "m_fValue",
     R"(\bm_fValue\s*(\[|\.at\())",
     {"engine/output/figure_values.h", "engine/output/draw.cpp", "cad/"}},
    // CDPoint::GetDraw, in item_geometry.cpp, reads a point by its number for the tests.
    {"a figure's values held by a reference, to be indexed, outside their views",
     "m_fValue",
     R"(&\s*\w+\s*=\s*[\w.>-]*m_fValue\s*;)",
     {"engine/output/figure_values.h", "engine/output/draw.cpp",
      "engine/geometry/item_geometry.cpp", "cad/"}},
    // The figure's own writers take the point's number first, whatever spells it.
    {"a figure's point set by its number outside their views",
     "Set",
     R"((\.|->)\s*(SetPoint|SetTurnsOnto)\s*\(\s*[^,()]+,)",
     {"engine/output/figure_values.h"}},
    // CDPoint::GetDraw and SetDraw reach a figure's point by its number; only tests still use them.
    {"a figure's point read or written by its number outside their views",
     "Draw",
     R"(\b(GetDraw|SetDraw)\s*\()",
     {"engine/geometry/point.h", "engine/geometry/item_geometry.cpp"}},
    // What a machine model can do is asked of its record by name, so that each limit is written
    // once; a model number compared with a number anywhere else is a second copy of a limit.
    {"a machine model compared with a bare number outside its record",
     "odel",
     R"(\bmodel\b\s*(>=|<=|>|<|==|!=)\s*[0-9]|[0-9]\s*(>=|<=|>|<|==|!=)\s*[\w.>()-]*\bmodel\b)",
     {"engine/core/machine/machine_model.h"}},
    {"a machine model's number compared with a bare number outside its record",
     "Number()",
     R"((\w*[mM]achine\w*(\(\))?|\bmodel)\s*(\.|->)\s*Number\(\)\s*(>=|<=|>|<|==|!=)\s*[0-9]|[0-9]\s*(>=|<=|>|<|==|!=)\s*[\w.>()-]*([mM]achine\w*(\(\))?|\bmodel)\s*(\.|->)\s*Number\(\))",
     {"engine/core/machine/machine_model.h"}},
};

/// The product's own code; tests, benchmarks and fuzz targets build records field by field.
constexpr std::string_view kProductRooms[] = {"app",     "engine",  "capture", "cad", "userext",
                                              "devbase", "support", "sim",     "grx", "platform"};

struct Source {
    std::string path;  ///< relative to the source root, with '/'
    std::vector<std::string> lines;
};

bool IsSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

/// The line without its `//` comment, so that a comment may show the old spelling.
std::string_view CodeOf(std::string_view line) {
    const std::size_t comment = line.find("//");
    return comment == std::string_view::npos ? line : line.substr(0, comment);
}

std::vector<Source> ReadSources(const fs::path& root) {
    std::vector<Source> sources;
    for (const std::string_view room : kProductRooms) {
        const fs::path folder = root / room;
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            Source source{fs::relative(entry.path(), root).generic_string(), {}};
            std::ifstream in{entry.path()};
            for (std::string line; std::getline(in, line);)
                source.lines.emplace_back(CodeOf(line));
            sources.push_back(std::move(source));
        }
    }
    std::ranges::sort(sources, {}, &Source::path);
    return sources;
}

/// The files that declare a class built on StepView, directly or through another view, and the
/// source beside each such header, which defines the view's longer members.
std::set<std::string> StepViewFiles(const std::vector<Source>& sources) {
    static const std::regex declaration{
        R"(\b(class|struct)\s+(\w+)\s*(final\s*)?:\s*public\s+(\w+))"};
    std::set<std::string> views{"StepView"};
    std::set<std::string> files;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Source& source : sources) {
            for (const std::string& line : source.lines) {
                if (line.find("public") == std::string::npos)
                    continue;
                std::smatch match;
                if (!std::regex_search(line, match, declaration) || !views.contains(match[4]))
                    continue;
                files.insert(source.path);
                if (source.path.ends_with(".h"))
                    files.insert(source.path.substr(0, source.path.size() - 2) + ".cpp");
                grew |= views.insert(match[2]).second;
            }
        }
    }
    return files;
}

bool Allowed(const Rule& rule, const std::string& path, const std::set<std::string>& viewFiles) {
    return std::ranges::any_of(rule.allowedIn, [&](std::string_view place) {
        if (place == kStepViews)
            return viewFiles.contains(path);
        return place.ends_with('/') ? path.starts_with(place) : path == place;
    });
}

/// Each offending line as "file:line: text", grouped by rule.
std::map<std::string, std::vector<std::string>> Offences(const std::vector<Source>& sources) {
    const std::set<std::string> viewFiles = StepViewFiles(sources);
    std::map<std::string, std::vector<std::string>> offences;
    for (const Rule& rule : kRules) {
        const std::regex pattern{std::string{rule.pattern}};
        const std::regex besides{std::string{rule.besides.empty() ? "$^" : rule.besides}};
        for (const Source& source : sources) {
            if (Allowed(rule, source.path, viewFiles))
                continue;
            for (std::size_t n = 0; n < source.lines.size(); ++n) {
                const std::string& line = source.lines[n];
                if (line.find(rule.needle) == std::string::npos)
                    continue;
                const std::string code =
                    rule.besides.empty() ? line : std::regex_replace(line, besides, " ");
                if (std::regex_search(code, pattern))
                    offences[std::string{rule.what}].push_back(source.path + ":" +
                                                               std::to_string(n + 1) + ": " + line);
            }
        }
    }
    return offences;
}

/// Every offending line of every rule, sorted.
std::vector<std::string> SortedOffences(const std::vector<Source>& sources) {
    std::vector<std::string> found;
    for (const auto& [what, lines] : Offences(sources))
        found.insert(found.end(), lines.begin(), lines.end());
    std::ranges::sort(found);
    return found;
}

TEST(GenericFields, AreReachedByNumberOnlyInsideTheirViews) {
    const std::vector<Source> sources = ReadSources(KEP_SOURCE_ROOT);
    ASSERT_GT(sources.size(), 100U) << "the sources were not found";
    ASSERT_FALSE(StepViewFiles(sources).empty());
    for (const auto& [what, lines] : Offences(sources)) {
        std::string listed;
        for (const std::string& line : lines)
            listed += "\n  " + line;
        ADD_FAILURE() << lines.size() << " lines with " << what
                      << "; name it in its view or record and use that:" << listed;
    }
}

/// Lines planted in made-up files, and those of them the scan must report.
struct Plant {
    const char* name;
    std::vector<Source> sources;
    std::vector<std::string> offences;
};

class TheScan : public testing::TestWithParam<Plant> {};

TEST_P(TheScan, ReportsThePlantedOffencesAndNothingElse) {
    EXPECT_EQ(SortedOffences(GetParam().sources), GetParam().offences);
}

INSTANTIATE_TEST_SUITE_P(
    GenericFields, TheScan,
    testing::Values(
        Plant{
            "FieldsReachedByANumber",
            {
                {"engine/steps/planted.cpp",
                 {"    const int unit = item.m_wLight[2];", "    step.m_dValue.at(0) = 1;",
                  "    if (item->GetState(1) == 0)", "    item.SetLight1(3, on);",
                  "    const double d = circle.Diameter();", "    engine.SetLight(channel, level);",
                  "    tool.m_dResult2 = 1.0;", "    const double m_dResult20 = 2;"}},
                {"engine/steps/planted_step.h",
                 {"class PlantedStep : public StepView {",
                  "    int Unit() const { return Item().m_wLight[2]; }"}},
                {"engine/core/records/item.cpp",
                 {"    return m_wLight[n & 3];", "    m_dPoint[0] = 0;"}},
                {"engine/tools/finders/tool_results.h",
                 {"    double Diameter() const { return m_dResult1; }"}},
                {"engine/steps/planted_fill.cpp",
                 {"    item.m_wLight = {1, 1, 0, 0};", "    item.m_dScale = kTaughtScale;",
                  "    item.m_dValue = {};", "    item.m_wLight = other.m_wLight;"}},
                {"engine/steps/planted_step.cpp", {"    Edit().m_dValue = {a, b, c, d};"}},
            },
            {
                "engine/steps/planted.cpp:1:     const int unit = item.m_wLight[2];",
                "engine/steps/planted.cpp:2:     step.m_dValue.at(0) = 1;",
                "engine/steps/planted.cpp:3:     if (item->GetState(1) == 0)",
                "engine/steps/planted.cpp:4:     item.SetLight1(3, on);",
                "engine/steps/planted.cpp:7:     tool.m_dResult2 = 1.0;",
                "engine/steps/planted_fill.cpp:1:     item.m_wLight = {1, 1, 0, 0};",
                "engine/steps/planted_fill.cpp:2:     item.m_dScale = kTaughtScale;",
            }},
        Plant{"FieldsReachedByANameOrAVariable",
              {
                  {"engine/steps/planted.cpp",
                   {"    m_measure = Step().GetState(kMeasureState);",
                    "        item.m_wLight1.at(n) = Word(number(n));",
                    "    s = source.m_dValue[Step::kStraightness];",
                    "    const int routes = Edit().m_wLight[kRouteWord];",
                    "        item.SetLight(n, engine.GetLight(n));",
                    "    m_engine.SetLight(channel, 0);", "int LightFacet::GetLight(int channel) {",
                    "    const double sum = entry->m_dValue;",
                    "    const int level = Engine().GetLight(kTopLight);"}},
                  {"engine/steps/planted_step.h",
                   {"class PlantedStep : public StepView {",
                    "    int Unit() const { return Item().m_wLight[kUnitWord]; }"}},
                  {"engine/devices/light_facet.cpp", {"    return GetLight(channel) != level;"}},
              },
              {
                  "engine/steps/planted.cpp:1:     m_measure = Step().GetState(kMeasureState);",
                  "engine/steps/planted.cpp:2:         item.m_wLight1.at(n) = Word(number(n));",
                  "engine/steps/planted.cpp:3:     s = source.m_dValue[Step::kStraightness];",
                  "engine/steps/planted.cpp:4:     const int routes = Edit().m_wLight[kRouteWord];",
                  "engine/steps/planted.cpp:5:         item.SetLight(n, engine.GetLight(n));",
              }},
        Plant{
            "AFiguresValuesReachedByPosition",
            {
                {"app/graphics/planted.cpp",
                 {"    r = figure.m_fValue[3];", "    f.m_fValue.at(i) = 0;",
                  "    f.SetPoint(1, r, 0, 0);", "    p.GetDraw(2, item);",
                  "    r = RoundFigure{f}.Radius();", "    copy.m_fValue = f.m_fValue;",
                  "    PointOf(item).SetPoint(item);", "    const auto& v = f.m_fValue;",
                  "    corner.SetDraw(number++, item);", "    figure->SetPoint(n, x, y, z);",
                  "    at.GetDraw(kCentre, slot);"}},
                {"engine/output/figure_values.h", {"        return m_figure->m_fValue[i];"}},
                {"cad/dxf_convert.cpp", {"    entity.m_fValue[kRadiusValue] = Narrow(radius);"}},
                // The files that write or read a drawing file's entities beside the figures.
                {"app/cad/cad_import.cpp", {"    const double r = drawing.m_fValue[3];"}},
                {"app/cad/cad_export.cpp", {"    const EntityValues& v = figure.m_fValue;"}},
                {"app/document/commands/cad_commands.cpp", {"    figure.m_fValue.at(i) *= unit;"}},
                {"app/graphics/drawers/drawer_export.cpp",
                 {"    entity.m_fValue[first] = point.x;"}},
            },
            {
                "app/cad/cad_export.cpp:1:     const EntityValues& v = figure.m_fValue;",
                "app/cad/cad_import.cpp:1:     const double r = drawing.m_fValue[3];",
                "app/document/commands/cad_commands.cpp:1:     figure.m_fValue.at(i) *= unit;",
                "app/graphics/drawers/drawer_export.cpp:1:     entity.m_fValue[first] = point.x;",
                "app/graphics/planted.cpp:10:     figure->SetPoint(n, x, y, z);",
                "app/graphics/planted.cpp:11:     at.GetDraw(kCentre, slot);",
                "app/graphics/planted.cpp:1:     r = figure.m_fValue[3];",
                "app/graphics/planted.cpp:2:     f.m_fValue.at(i) = 0;",
                "app/graphics/planted.cpp:3:     f.SetPoint(1, r, 0, 0);",
                "app/graphics/planted.cpp:4:     p.GetDraw(2, item);",
                "app/graphics/planted.cpp:8:     const auto& v = f.m_fValue;",
                "app/graphics/planted.cpp:9:     corner.SetDraw(number++, item);",
            }},
        Plant{
            "AModelComparedWithABareNumber",
            {
                {"app/frames/panes/planted.cpp",
                 {"    const bool large = s.model >= 3000;", "    if (settings.model < 10)",
                  "    if (machine.Number() > 100 && x)", "    if (1000 <= App().Settings().model)",
                  "    if (s.Machine().Number() == 1000)", "    if (settings.model < range.below)",
                  "    std::array<double, 16> modelView{};",
                  "    if (LoopMarkFigure{f}.Number() > 0)",
                  "    if (s.Machine().HasMultiSensorLaserPage())",
                  "    if (m_machine.Number() >= 1000)", "    if (model->Number() < 20)",
                  "    if (3000 < settings.Machine().Number())"}},
                {"engine/core/machine/machine_model.h",
                 {"    constexpr bool IsLarge() const { return m_number >= 1000; }"}},
            },
            {
                "app/frames/panes/planted.cpp:10:     if (m_machine.Number() >= 1000)",
                "app/frames/panes/planted.cpp:11:     if (model->Number() < 20)",
                "app/frames/panes/planted.cpp:12:     if (3000 < settings.Machine().Number())",
                "app/frames/panes/planted.cpp:1:     const bool large = s.model >= 3000;",
                "app/frames/panes/planted.cpp:2:     if (settings.model < 10)",
                "app/frames/panes/planted.cpp:3:     if (machine.Number() > 100 && x)",
                "app/frames/panes/planted.cpp:4:     if (1000 <= App().Settings().model)",
                "app/frames/panes/planted.cpp:5:     if (s.Machine().Number() == 1000)",
            }}),
    [](const testing::TestParamInfo<Plant>& plant) { return std::string{plant.param.name}; });

}  // namespace
