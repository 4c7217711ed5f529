// A board's program made from its placement file: one Move To step for each placed part, at the
// stage's present height. In the board operation mode the next board follows after each run.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/document/commands/board_steps.h"

#include "app/document/commands/cad_commands.h"
#include "app/document/document.h"
#include "app/document/files/program_folder.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "engine/engine.h"
#include "engine/output/draw.h"
#include "engine/output/draw_list.h"
#include "engine/output/figure_values.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr double kInchesPerMillimetre = 1.0 / 25.4;
constexpr int kMoveToEach = 10;

// The fields of a placement line, counted from 0.
constexpr std::size_t kNameFields[] = {1, 3, 5};
constexpr std::size_t kX = 8;
constexpr std::size_t kY = 9;

std::string BoardFileName(const std::string& board, int side) {
    constexpr const char* kSuffixes[] = {".TXT", "-A.TXT", "-B.TXT"};
    return board + kSuffixes[side >= 1 && side <= 2 ? side : 0];
}

/// The file of the folder whose name, in capitals, is `name`.
std::optional<std::filesystem::path> FindBoardFile(const std::filesystem::path& folder,
                                                   const std::string& name) {
    for (const std::filesystem::path& file : ProgramsIn(folder, ".txt")) {
        if (Upper(file.filename().string()) == Upper(name))
            return file;
    }
    return std::nullopt;
}

/// The first two parts of a name stand in quotes, which are dropped; the third is kept whole.
std::string Unquoted(const std::string& field) {
    const std::string text = Trim(field, " ");
    return text.size() < 2 ? std::string{} : text.substr(1, text.size() - 2);
}

/// A point of the board, from one line of its placement file, moved by the board's offset; none
/// when a field is missing. The file gives millimetres, the offset inches.
std::optional<CDraw0> BoardPoint(const std::string& line, double offsetX, double offsetY,
                                 double z) {
    const std::vector<std::string> fields = Split(line, ',');
    if (fields.size() < 10)
        return std::nullopt;
    for (std::size_t field = 0; field < kY; ++field) {
        if (fields[field].empty())
            return std::nullopt;
    }
    CDraw0 point;
    point.m_wType = EntityType::Point;
    point.m_strName = Unquoted(fields[kNameFields[0]]) + '-' + Unquoted(fields[kNameFields[1]]) +
                      '-' + fields[kNameFields[2]];
    PointFigure{point}.SetAt(
        {std::strtod(fields[kX].c_str(), nullptr) * kInchesPerMillimetre + offsetX,
         std::strtod(fields[kY].c_str(), nullptr) * kInchesPerMillimetre + offsetY, z});
    return point;
}

}  // namespace

std::vector<CDraw0> BoardPoints(std::span<const std::string> lines, double offsetX, double offsetY,
                                double z) {
    std::vector<CDraw0> points;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        if (const auto point = BoardPoint(lines[index], offsetX, offsetY, z))
            points.push_back(*point);
    }
    return points;
}

void GenerateBoardSteps(CKEDoc& doc) {
    CInputSelectDlg ask{"Enter board #", CInputSelectDlg::ListKind::BoardSide};
    ask.m_index = doc.GetBoardSide();
    if (!ask.DoModal())
        return;
    // The board replaces the program without asking, so that one board follows another.
    doc.SetModifiedFlag(false);
    if (!doc.NewProgram())
        return;
    doc.SetBoardSide(ask.m_index);

    const auto file = FindBoardFile(doc.GetProgramFolder(), BoardFileName(ask.m_text, ask.m_index));
    if (!file) {
        ShowMessage("Fail to find the file!");
        return;
    }
    doc.SetBoardFile(file->string());
    const auto lines = ReadLines(*file);
    if (!lines) {
        ShowMessage(Tr(TextId::InvalidFileName));
        return;
    }
    const std::string header = lines->empty() ? std::string{} : lines->front();
    doc.SetBoardList(Printf("%s, %s", header.c_str(), doc.GetBoardList().c_str()));

    const CSystemSettings& settings = doc.Settings();
    const std::vector<CDraw0> points = BoardPoints(
        *lines, settings.boardOffsetX, settings.boardOffsetY, doc.MainFrame().GetAxisPos(2));
    CDrawList& drawings = doc.GetDrawList();
    drawings.Clear();
    for (const CDraw0& point : points)
        drawings.Add(point);

    CEngine& engine = doc.Engine();
    engine.EnableOffline(true);
    engine.EnableToolSimulation(true);
    {
        const WaitCursor waiting;
        engine.GenerateItemsFromDraw(std::span<const CDraw0>{points}, 0, kMoveToEach, 0);
    }
    engine.EnableOffline(false);
    engine.EnableToolSimulation(false);
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace kep
