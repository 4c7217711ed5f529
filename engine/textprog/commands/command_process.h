// The interpreter of the command language: the table of groups, in the order that decides which
// group takes a line, and the text program's own lines (unit, result file, declarations,
// assignments, Math lines and the lines that write run values back into the text).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textprog/commands/command.h"

namespace kep {

class CVariable;

class CCommandProcess {
public:
    CCommandProcess();
    virtual ~CCommandProcess();

    /// Fills the table; each call appends another set of groups.
    virtual void Init();
    void Clear();
    bool IfInit() const { return m_initialised; }

    /// Makes steps of one text-program line; `lineNo` counts from 0. A line that makes none is
    /// named by the caller, with `GetMessage` for the reason where a group gave one.
    virtual bool Convert(CEngine& engine, std::string_view line, int lineNo);
    virtual bool Exec(CEngine& engine, std::string_view line, int lineNo);
    /// After a run: whether the line changed the text program.
    virtual bool Update(CEngine& engine, std::string_view line, int lineNo);
    /// Whether a line can be carried out while a program runs: a declaration, or a call of a method
    /// that a group of executed lines has. Whether its arguments hold is known only then.
    bool CheckValid(std::string_view line) const;
    int FindGroup(std::string_view line) const;

    int GetCommandSize() const { return static_cast<int>(m_groups.size()); }
    std::string GetName(int i) const;
    std::string GetMatch(int i) const;
    int GetSize(int i) const;
    int GetType(int i) const;
    std::string GetMethod(int i, int j) const;
    std::string GetDefault(int i, int j) const;
    std::uint16_t GetFilter(int i, int j) const;
    bool IfMatch(int i, std::string_view line) const;

    /// Unit 1 is the millimetre; lengths written in a line are divided by the factor.
    void SetUnit(int unit);
    double GetUnit() const { return m_unit; }
    const std::string& GetMessage() const { return m_message; }

    bool IsVariableAssignment(CEngine& engine, std::string_view line) const;
    bool HandleVariableAssignment(CEngine& engine, std::string_view line, int lineNo);
    /// "Math N=A+B": one operation on two operands.
    bool DoMath(CEngine& engine, std::string_view line);
    bool GetMathValues(CEngine& engine, std::string_view expression, double& a, double& b) const;
    /// The lines of a text, without its blank ones.
    static void Parse(std::string_view text, std::vector<std::string>& lines);

private:
    CCommand* GroupFor(std::string_view line) const;
    /// One operation on two operands into the variable; integers and logicals are truncated.
    bool Compute(CEngine& engine, CVariable& variable, std::string_view expression,
                 bool negativeFirst) const;
    bool Declare(CEngine& engine, std::string_view line, bool converting);
    bool UpdateVariable(CEngine& engine, std::string_view line);

    bool m_initialised = false;
    double m_unit = 1.0;
    std::string m_message;
    std::vector<std::unique_ptr<CCommand>> m_groups;
};

}  // namespace kep
