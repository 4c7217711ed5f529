// One fixed measuring job from teaching to files: a program taught on a plate with three holes and
// an edge, saved, and run on a second plate that lies turned and shifted and has one hole out of
// place. The part program and the result file must come out byte for byte as kept beside this
// test, so that a change meant to keep behaviour can show that it did.
//
// For a developer's eyes: when $KEP_TEST_OUTPUT names a folder, the files written are copied there.
//
// Only dates, times and the program's path vary between runs, and they are masked below: the time
// at which the program was taught, which it keeps, and the date, time and path that head the
// results.
// Everything else is fixed: the simulated camera's noise comes from a seeded generator, the clock
// is virtual, and the run takes place on the test's own thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records/format.h"
#include "engine/core/records/item.h"
#include "sim/literals.h"
#include "sim/part.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

const std::filesystem::path kExpected = KEP_SCENARIO_EXPECTED;

constexpr PartPoint kFirstHole{5.0_mm, 4.0_mm};
constexpr PartPoint kSecondHole{15.0_mm, 4.0_mm};
constexpr PartPoint kThirdHole{10.0_mm, 8.5_mm};

/// A plate 24 by 12 mm with its corner at the stage's zero; `shift` moves the second hole.
Part Plate(PartPoint shift = {}) {
    return Part{}
        .Plate({12.0_mm, 6.0_mm}, 24.0_mm, 12.0_mm)
        .Hole(kFirstHole, 2.0_mm)
        .Hole(kSecondHole + shift, 2.0_mm)
        .Hole(kThirdHole, 3.0_mm);
}

/// A camera as unkind as a real one: a soft focus and some noise.
WorkstationSpec Machine() {
    return {.optics{.blurInFocus = 0.8, .noise = 2.0}};
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in{file, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, {}};
}

/// A part program keeps the date and time at which it was taught (and last changed) as strings
/// of the archive, each after its length in one byte. Each becomes "<stamp>", with its length.
std::string MaskedProgram(const std::string& bytes) {
    static const std::regex kStamp{R"(\d{1,2}/\d{1,2}/\d{4}, \d{1,2}:\d{2}:\d{2})"};
    constexpr std::string_view kMask = "\7<stamp>";
    std::string masked;
    std::size_t copied = 0;
    for (auto it = std::sregex_iterator{bytes.begin(), bytes.end(), kStamp};
         it != std::sregex_iterator{}; ++it) {
        const auto at = static_cast<std::size_t>(it->position());
        const auto length = static_cast<std::size_t>(it->length());
        if (at == 0 || static_cast<unsigned char>(bytes[at - 1]) != length)
            continue;
        masked.append(bytes, copied, at - 1 - copied).append(kMask);
        copied = at + length;
    }
    return masked.append(bytes, copied);
}

/// Where two byte strings first differ, for a failure that a reader can follow.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    const auto [e, a] = std::ranges::mismatch(expected, actual);
    const auto at = static_cast<std::size_t>(e - expected.begin());
    return fmt::format("{} bytes expected, {} written; they first differ at byte {}",
                       expected.size(), actual.size(), at);
}

void WriteBytes(const std::string& name, const std::string& bytes) {
    if (const char* folder = std::getenv("KEP_TEST_OUTPUT"))
        std::ofstream{std::filesystem::path{folder} / name, std::ios::binary} << bytes;
}

class FixedPart : public testing::Test {
protected:
    FixedPart() {
        ws.Control().SetUnit(LengthUnit::Millimetre);
        ws.Control().displayDigits = 4;
        ws.Control().outputFile = 0x100;  // a text data file
        CFormat& file = ws.engine.GetFormat(FormatTarget::File);
        file.m_arrHeader = {HeaderItem::FileName, HeaderItem::Date, HeaderItem::Time,
                            HeaderItem::Unit, HeaderItem::RunNumber};
        file.m_arrOutput = {OutputColumn::Name,      OutputColumn::Type,    OutputColumn::Actual,
                            OutputColumn::Nominal,   OutputColumn::Plus,    OutputColumn::Minus,
                            OutputColumn::Deviation, OutputColumn::PassFail};
        file.m_wItemTitle = 1;
    }

    void Teach() {
        ws.TeachCircleAt(kFirstHole);
        ws.TeachCircleAt(kSecondHole);
        ws.TeachShownStep(StepKind::Frame, {"Circle1", "Circle2"}, 0.01_mm);
        ws.TeachCircleAt(kThirdHole);

        // The plate's right edge, through two edge tools.
        ws.engine.ClearNameArray();
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.Teach(StepKind::Line);
        ws.HitToolAt(ToolType::Edge, {24.0_mm, 3.0_mm});
        ws.HitToolAt(ToolType::Edge, {24.0_mm, 9.0_mm});
        ASSERT_TRUE(ws.engine.TeachDone());
        ws.engine.SetMode(WorkMode::Idle);

        ws.TeachShownStep(StepKind::MeasureDistance, {"Circle1", "Circle2"}, 0.01_mm);
        ws.TeachShownStep(StepKind::MeasureDistance, {"Circle3"}, 0.01_mm);
        ws.TeachShownStep(StepKind::MeasureDistance, {"Circle3", "Line1"}, 0.01_mm);
        ws.TeachShownStep(StepKind::MeasureAngle, {"Circle3", "Circle1", "Circle2"}, 0.002);
        ws.TeachShownStep(StepKind::MeasureCircle, {"Circle3"}, 0.005_mm);
    }

    /// The result file with what varies from run to run masked: the program's path after
    /// the file name, and the date and the time beside it.
    std::string MaskedResults() const {
        std::string text = ws.installation.Read("Result/Result.txt");
        const std::string program = (ws.installation / "Program/part.prg").string();
        for (std::size_t at; (at = text.find(program)) != std::string::npos;)
            text.replace(at, program.size(), "<program>");
        text = std::regex_replace(text, std::regex{R"(\d{1,4}[-/.]\d{1,2}[-/.]\d{1,4})"}, "<date>");
        return std::regex_replace(text, std::regex{R"(\d{1,2}:\d{2}:\d{2})"}, "<time>");
    }

    Workstation ws{Plate(), Machine()};
};

TEST_F(FixedPart, WritesTheProgramAndTheResultsAsKept) {
    Teach();
    const std::filesystem::path program = ws.installation / "Program/part.prg";
    ASSERT_TRUE(ws.engine.FileSave(program));

    // The next part lies a little turned and off the place where the first lay, and its second
    // hole is 0.02 mm too far out.
    ws.Place(Plate({0.02_mm, 0}).Turned(1.0_deg, kFirstHole).Moved({0.06_mm, -0.04_mm}));
    ws.StandAt(0, 0);
    ASSERT_TRUE(ws.engine.FileOpen(program));
    // As the window does when a run starts.
    ws.engine.SetFileName(program.string());
    ASSERT_TRUE(ws.Run(2));
    EXPECT_THAT(ws.desktop.TakeMessages(), testing::IsEmpty());

    const std::string expectedProgram = ReadBytes(kExpected / "part.prg");
    const std::string writtenProgram = MaskedProgram(ReadBytes(program));
    const std::string results = MaskedResults();
    WriteBytes("part.prg", writtenProgram);
    WriteBytes("Result.txt", results);
    EXPECT_TRUE(writtenProgram == expectedProgram)
        << "part.prg: " << FirstDifference(expectedProgram, writtenProgram);
    EXPECT_EQ(results, ReadBytes(kExpected / "Result.txt"));
}

TEST_F(FixedPart, ATaughtProgramOpenedAndSavedAgainIsTheSameFile) {
    Teach();
    const std::filesystem::path program = ws.installation / "Program/part.prg";
    const std::filesystem::path again = ws.installation / "Program/again.prg";
    ASSERT_TRUE(ws.engine.FileSave(program));
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(program));
    ASSERT_TRUE(ws.engine.FileSave(again));
    const std::string first = ReadBytes(program);
    const std::string second = ReadBytes(again);
    EXPECT_TRUE(first == second) << FirstDifference(first, second);
}

}  // namespace
}  // namespace kep
