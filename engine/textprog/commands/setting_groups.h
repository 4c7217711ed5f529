// The conversion groups that make no step: System (accepts its lines and does nothing), Control
// (the stage position, lights and zoom that the following tool steps record) and Modify (the
// variables that the operator may change between runs).
#pragma once

#include "engine/textprog/commands/command.h"

namespace kep {

class CSysCommand : public CCommand {
public:
    CSysCommand() : CCommand("System", "SYSTEM.", GroupType::Converted) {}
    void Init() override;
    bool Parse(CEngine&, std::string_view, int, int) override { return true; }
};

class CControlCommand : public CCommand {
public:
    CControlCommand() : CCommand("Control", "CONTROL.", GroupType::Converted) {}
    void Init() override;
    /// Numbers and variables after the keyword; a point variable gives three.
    bool Parse(CEngine& engine, std::string_view line, int, int) override;
    bool Convert(CEngine& engine, std::string_view line) override;
};

class CModifyCommand : public CCommand {
public:
    CModifyCommand() : CCommand("Modify", "MODIFY.", GroupType::Converted) {}
    void Init() override;
    bool Convert(CEngine& engine, std::string_view line) override;
    bool Create(CEngine& engine, StepKind kind, int nParams, int nItems) override;
};

}  // namespace kep
