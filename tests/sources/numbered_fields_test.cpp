// The generic fields of a record mean something different for each kind, so only the record
// itself and the views that name them for a kind may reach them by number. Elsewhere a reader
// would have to know the layout by heart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kep {
namespace {

namespace fs = std::filesystem;

/// Fields that a view names, and the files that may use them raw.
struct FieldRule {
    std::string_view what;
    std::vector<std::string_view> fields;
    std::vector<std::string_view> allowedIn;
};

const std::vector<FieldRule>& Rules() {
    static const std::vector<FieldRule> rules{
        {"an image tool's result values",
         {"m_dCenterZ", "m_dResult1", "m_dResult2", "m_dResult3"},
         {"engine/tools/finders/tool.h", "engine/tools/finders/tool.cpp",
          "engine/tools/finders/tool_results.h"}},
    };
    return rules;
}

/// The folders of the program and its libraries; the tests may build records field by field.
constexpr std::array<std::string_view, 10> kSourceRoots{
    "app", "engine", "capture", "cad", "userext", "devbase", "grx", "platform", "sim", "support"};

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// Whether the identifier stands in the line as a whole word.
bool Mentions(std::string_view line, std::string_view identifier) {
    for (std::size_t at = line.find(identifier); at != std::string_view::npos;
         at = line.find(identifier, at + 1)) {
        const std::size_t end = at + identifier.size();
        const bool startsWord = at == 0 || !IsIdentifierChar(line[at - 1]);
        const bool endsWord = end == line.size() || !IsIdentifierChar(line[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

/// "path:line: field (what)" for each use of a field outside the files that may use it.
std::vector<std::string> Offences(std::string_view path, std::string_view text,
                                  const std::vector<FieldRule>& rules) {
    std::vector<std::string> found;
    for (const FieldRule& rule : rules) {
        if (std::ranges::find(rule.allowedIn, path) != rule.allowedIn.end())
            continue;
        std::istringstream lines{std::string{text}};
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
            for (const std::string_view field : rule.fields)
                if (Mentions(line, field))
                    found.push_back(std::string{path} + ":" + std::to_string(number) + ": " +
                                    std::string{field} + " (" + std::string{rule.what} + ")");
    }
    return found;
}

TEST(NumberedFields, AreFoundOutsideTheirViewsOnly) {
    const std::vector<FieldRule> rules{{"planted", {"m_dResult2"}, {"engine/tools/view.h"}}};
    const std::string_view text = "int a;\n    tool.m_dResult2 = 1.0;\n    m_dResult20 = 2;\n";
    EXPECT_THAT(Offences("engine/toolkinds/planted.cpp", text, rules),
                testing::ElementsAre("engine/toolkinds/planted.cpp:2: m_dResult2 (planted)"));
    EXPECT_THAT(Offences("engine/tools/view.h", text, rules), testing::IsEmpty());
    EXPECT_THAT(Offences("app/x.cpp", "double m_dResult1;\nauto r = my_dResult2;\n", rules),
                testing::IsEmpty());
}

TEST(NumberedFields, AreReadOnlyThroughTheViewsInTheSources) {
    const fs::path root{KEP_SOURCE_ROOT};
    std::vector<std::string> offences;
    int files = 0;
    for (const std::string_view folder : kSourceRoots) {
        const fs::path top = root / folder;
        ASSERT_TRUE(fs::is_directory(top)) << top;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator{top}) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in{entry.path(), std::ios::binary};
            const std::string text{std::istreambuf_iterator<char>{in}, {}};
            const std::string path = entry.path().lexically_relative(root).generic_string();
            std::ranges::move(Offences(path, text, Rules()), std::back_inserter(offences));
            ++files;
        }
    }
    EXPECT_GT(files, 1000);  // The roots were found and read.
    EXPECT_THAT(offences, testing::IsEmpty());
}

}  // namespace
}  // namespace kep
