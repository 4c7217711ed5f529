// The groups whose lines are executed while a program runs, in the call form
//
//     N = PROGRAM.READMEMMAPFLAG(SHAREIN)
//
// Program steers the run and shares flags with other programs, Excel works with a spreadsheet
// over its conversation, and Image asks the program to capture or exchange an image.
#pragma once

#include "engine/textprog/commands/command.h"

namespace kep {

class CProgramCommand : public CCommand {
public:
    CProgramCommand() : CCommand("Program", "PROGRAM.", GroupType::Executed) {}
    void Init() override;
    bool CheckValid(std::string_view) override { return false; }
    bool Exec(CEngine& engine, std::string_view line) override;

private:
    bool Section(CEngine& engine, std::string_view line);
    bool WaitForFlag(CEngine& engine, std::string_view line);
};

class CExcelCommand : public CCommand {
public:
    CExcelCommand() : CCommand("Excel", "EXCEL.", GroupType::Executed) {}
    void Init() override;
    bool CheckValid(std::string_view) override { return false; }
    bool Exec(CEngine& engine, std::string_view line) override;

private:
    enum class SheetMethod { Link, DataCell, GetCell, SetCell, NewCell, Start };
    struct SheetKeyword {
        std::string_view keyword;
        SheetMethod method;
    };

    bool Run(CEngine& engine, std::string_view line, SheetMethod method);
    /// Starts the spreadsheet program unless it runs already.
    bool Start(CEngine& engine, const std::string& path);
};

class CImageCommand : public CCommand {
public:
    CImageCommand() : CCommand("Image", "IMAGE.", GroupType::Executed) {}
    void Init() override;
    bool CheckValid(std::string_view) override { return false; }
    bool Exec(CEngine& engine, std::string_view line) override;
};

}  // namespace kep
