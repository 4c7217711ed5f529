#include "engine/textprog/commands/call_groups.h"

#include <array>
#include <optional>
#include <string>

#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/textprog/commands/program_approval.h"
#include "engine/textprog/variable_array.h"
#include "platform/files/paths.h"
#include "platform/links/process.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

using namespace method_filter;
using namespace std::chrono_literals;

enum class ProgramMethod {
    Section,
    WaitReadMemMapFlag,
    ReadMemMapFlag,
    CloseReadMemMap,
    WriteMemMapFlag,
    CloseWriteMemMap,
    End,
    Run,
};

struct ProgramKeyword {
    std::string_view keyword;
    ProgramMethod method;
};

/// The waiting form contains the plain one, so it is tried first.
constexpr std::array<ProgramKeyword, 8> kProgramKeywords{{
    {"SECTION", ProgramMethod::Section},
    {"WAITREADMEMMAPFLAG", ProgramMethod::WaitReadMemMapFlag},
    {"READMEMMAPFLAG", ProgramMethod::ReadMemMapFlag},
    {"CLOSEREADMEMMAP", ProgramMethod::CloseReadMemMap},
    {"WRITEMEMMAPFLAG", ProgramMethod::WriteMemMapFlag},
    {"CLOSEWRITEMEMMAP", ProgramMethod::CloseWriteMemMap},
    {"END", ProgramMethod::End},
    {"RUN", ProgramMethod::Run},
}};

struct ImageKeyword {
    std::string_view keyword;
    std::optional<ImageCommand> command;  ///< None for reading a file.
};

constexpr std::array<ImageKeyword, 4> kImageKeywords{{
    {"CAPTURE", ImageCommand::Capture},
    {"COPYTOCLIPBOARD", ImageCommand::Copy},
    {"PASTEFROMCLIPBOARD", ImageCommand::Import},
    {"READFROMFILE", std::nullopt},
}};

}  // namespace

// Program

void CProgramCommand::Init() {
    AddMethod("Section", "\"section1\"", "Program.Section(String)", kOneArgument);
    AddMethod("End", "", "Program.End()", kNoArguments);
    AddMethod("ReadMemMapFlag", "ShareIn", "Program.ReadMemMapFlag(String)",
              kOneArgument | kReturnsValue | kReturnsInteger);
    AddMethod("WaitReadMemMapFlag", "ShareIn, 1", "Program.WaitReadMemMapFlag(String, Integer)",
              kTwoArguments);
    AddMethod("CloseReadMemMap", "", "Program.CloseReadMemMap()", kNoArguments);
    AddMethod("WriteMemMapFlag", "ShareOut, 1", "Program.WriteMemMapFlag(String, Integer)",
              kTwoArguments);
    AddMethod("CloseWriteMemMap", "", "Program.CloseWriteMemMap()", kNoArguments);
    AddMethod("Run", "", "Program.Run()", kNoArguments);
}

bool CProgramCommand::Exec(CEngine& engine, std::string_view line) {
    const ProgramKeyword* found = FindKeyword(MethodWord(line), kProgramKeywords);
    if (!found)
        return true;
    switch (found->method) {
    case ProgramMethod::Section: return Section(engine, line);
    case ProgramMethod::WaitReadMemMapFlag: return WaitForFlag(engine, line);
    case ProgramMethod::ReadMemMapFlag: {
        std::string variable;
        std::string name;
        long value = 0;
        if (!GetVariable(line, variable) || GetParameters(line, name) < 1 ||
            !ReadMemMapFile(name, value) || !engine.GetVariables().LookupInt(variable))
            return false;
        engine.GetVariables().ChangeInt(variable, static_cast<int>(value));
        return true;
    }
    case ProgramMethod::CloseReadMemMap: CloseReadMemMapFile(); return true;
    case ProgramMethod::WriteMemMapFlag: {
        std::string name;
        std::string value;
        return GetParameters(line, name, value) >= 2 && WriteMemMapFile(name, ToInt(value));
    }
    case ProgramMethod::CloseWriteMemMap: CloseWriteMemMapFile(); return true;
    case ProgramMethod::End: engine.GetRunStruct().m_nLine = engine.GetTotal(); return true;
    case ProgramMethod::Run: engine.HandleProgramCommand(ProgramCommand::Run, {}); return true;
    }
    return true;
}

bool CProgramCommand::Section(CEngine& engine, std::string_view line) {
    std::string argument;
    if (GetParameters(line, argument) < 1)
        return false;
    // A name in quotes is the section's own; a bare one names the string variable that holds it.
    const bool quoted = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
    std::string wanted = quoted ? argument.substr(1, argument.size() - 2) : std::string{};
    if (!quoted && !engine.GetVariables().GetString(argument, wanted))
        return false;
    engine.FindAllSections();
    const int count = engine.GetSectionArraySize();
    if (count == 0)
        return false;
    for (int n = 0; n < count; ++n) {
        const int sectionLine = engine.GetSection(n);
        const CItem* item = engine.GetItem(sectionLine);
        if (item && EqualNoCase(item->m_strName, wanted)) {
            engine.SetActiveSection(sectionLine);
            break;
        }
    }
    engine.ClearSectionArray();
    return true;
}

bool CProgramCommand::WaitForFlag(CEngine& engine, std::string_view line) {
    engine.EnableWaitMessage(false);
    std::string name;
    std::string expected;
    if (GetParameters(line, name, expected) < 2)
        return false;
    long value = 0;
    const bool arrived = ReadMemMapFile(name, value) && value == ToInt(expected);
    // The run then holds this line, and asks again at its next tick.
    engine.EnableWaitMessage(!arrived);
    return arrived;
}

// Excel

void CExcelCommand::Init() {
    AddMethod("Start", "Path", "Excel.Start(String)", kOneArgument);
    AddMethod("Link", "sheet1", "Excel.Link(String)", kOneArgument);
    AddMethod("DataCell", "A1", "Excel.DataCell(String)", kOneArgument);
    AddMethod("GetCell", "A1", "String = Excel.GetCell(String)",
              kOneArgument | kReturnsValue | kReturnsString);
    AddMethod("SetCell", "B1, 1", "Excel.SetCell(String, String)", kTwoArguments);
    AddMethod("NewCell", "", "Excel.NewCell()", kComposesNothing);
}

bool CExcelCommand::Exec(CEngine& engine, std::string_view line) {
    static constexpr std::array<SheetKeyword, 6> kKeywords{{
        {".LINK", SheetMethod::Link},
        {".DATACELL", SheetMethod::DataCell},
        {".GETCELL", SheetMethod::GetCell},
        {".SETCELL", SheetMethod::SetCell},
        {".NEWCELL", SheetMethod::NewCell},
        {".START", SheetMethod::Start},
    }};
    const SheetKeyword* found = FindKeyword(MethodWord(line), kKeywords);
    if (found && found->method == SheetMethod::Start) {
        std::string path;
        return GetParameters(line, path) >= 1 && Start(engine, path);
    }
    if (found && !Run(engine, line, found->method))
        return false;
    Sleep(1000ms);
    return true;
}

bool CExcelCommand::Run(CEngine& engine, std::string_view line, SheetMethod method) {
    constexpr Conversation kSheet = Conversation::Sheet;
    CONV_STRUCT& conversation = engine.GetDDEConv(kSheet);
    std::string a;
    std::string b;
    switch (method) {
    case SheetMethod::Link:
        if (GetParameters(line, a) < 1)
            return false;
        if (engine.IfDDEConnected(kSheet)) {
            if (EqualNoCase(conversation.topic, a))
                return true;
            engine.DDEDisconnection(kSheet);
            Sleep(500ms);
        }
        conversation.topic = a;
        engine.DDEConnection(kSheet);
        return true;
    case SheetMethod::DataCell:
        if (GetParameters(line, a) < 1)
            return false;
        conversation.item = a;
        engine.InitDDESetPos(SheetRestart::Always);
        return true;
    case SheetMethod::GetCell: {
        std::string variable;
        if (GetParameters(line, a) < 1 || !GetVariable(line, variable) ||
            !engine.GetVariables().LookupString(variable) || !engine.IfDDEConnected(kSheet))
            return false;
        const std::string cell = engine.ConvertDDEColRow(a);
        engine.GetVariables().ChangeString(variable,
                                           Trim(engine.DDERequest(kSheet, cell).value_or("")));
        return true;
    }
    case SheetMethod::SetCell:
        if (GetParameters(line, a, b) < 2 || !engine.IfDDEConnected(kSheet))
            return false;
        engine.DDEPoke(kSheet, engine.ConvertDDEColRow(a), b);
        return true;
    case SheetMethod::NewCell:
        if (!engine.IfDDEConnected(kSheet))
            return false;
        engine.NewDDESetPos();
        return true;
    case SheetMethod::Start: break;
    }
    return true;
}

bool CExcelCommand::Start(CEngine& engine, const std::string& path) {
    if (engine.IfDDEServiceRunning(Conversation::Sheet))
        return true;
    // The path arrives in capitals, and is matched to the program's file without regard to case,
    // on the search path too when it names no folder.
    // What runs is the file that the operator approved, whatever the search path says later.
    std::string refusal;
    const std::optional<std::filesystem::path> program = FindExecutable(RealPath(path), refusal);
    if (!program) {
        ReportNotStarted(engine, refusal);
        return false;
    }
    if (!MayStartProgram(engine, *program) || !StartProgram(*program, {}))
        return false;
    // Time for the program to come up and offer its sheets.
    Sleep(7000ms);
    Sleep(1000ms);
    return true;
}

// Image

void CImageCommand::Init() {
    AddMethod("Capture", "", "Image.Capture()", kNoArguments);
    AddMethod("CopyToClipboard", "", "Image.CopyToClipboard()", kNoArguments);
    AddMethod("PasteFromClipboard", "", "Image.PasteFromClipboard()", kNoArguments);
    AddMethod("ReadFromFile", "Path", "Image.ReadFromFile(String)", kOneArgument);
}

bool CImageCommand::Exec(CEngine& engine, std::string_view line) {
    const ImageKeyword* found = FindKeyword(MethodWord(line), kImageKeywords);
    if (found && found->command) {
        engine.HandleImageCommand(*found->command);
        return true;
    }
    std::string path;
    return !found || GetParameters(line, path) >= 1;
}

}  // namespace kep
