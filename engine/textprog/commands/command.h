// A group of the command language. A line names its group by a prefix ending in a point
// ("FEATURE.", "TOOL.") and then a method:
//
//     P2 = FEATURE.POINT 0,0,0,MCS,P1       a conversion group's line: fields after one blank
//     N = PROGRAM.READMEMMAPFLAG(SHAREIN)   a run-time group's line: arguments in parentheses
//
// Group and method are recognised in the command word alone (FEATURE.POINT), never in the
// assigned name, the fields or a prompt. Each group is this base with a table of its methods.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/step_kind.h"

namespace kep {

class CEngine;
class CItem;
class SharedValue;

enum class GroupType { Executed = 0, Converted = 1 };

/// How the program's command-building dialog composes a call.
namespace method_filter {
inline constexpr std::uint16_t kNoArguments = 0x00;
inline constexpr std::uint16_t kReturnsInteger = 0x01;
inline constexpr std::uint16_t kReturnsString = 0x04;
inline constexpr std::uint16_t kComposesNothing = 0x08;
inline constexpr std::uint16_t kReturnsValue = 0x10;
inline constexpr std::uint16_t kOneArgument = 0x20;
inline constexpr std::uint16_t kTwoArguments = 0x40;
inline constexpr std::uint16_t kConverted = 0x80;
}  // namespace method_filter

struct MethodRow {
    std::string name;
    std::string defaults;
    std::string example;
    std::uint16_t filter = 0;
};

/// The command word of a line: the first word after an assigned name and "=", or the line's first
/// word when the text before the first "=" is not a single word. It ends at a blank or "(".
std::string CommandWord(std::string_view line);

/// Whether the keyword stands in the method word. One that begins with a point must begin it.
bool MatchesKeyword(std::string_view method, std::string_view keyword);

/// Whether any of `keywords` stands in the method word.
bool HasKeyword(std::string_view method, std::span<const std::string_view> keywords);

/// The first row, in their order, whose `keyword` stands in the method word; null when none does.
/// A keyword that contains another must come before it.
template <class Row>
requires requires(const Row& row) {
    std::string_view{row.keyword};
}
const Row* FindKeyword(std::string_view method, std::span<const Row> rows) {
    for (const Row& row : rows)
        if (MatchesKeyword(method, row.keyword))
            return &row;
    return nullptr;
}

template <class Row, std::size_t N>
const Row* FindKeyword(std::string_view method, const std::array<Row, N>& rows) {
    return FindKeyword(method, std::span<const Row>{rows});
}

class CCommand {
public:
    static constexpr int kMaxParameters = 15;

    CCommand(std::string name, std::string match, GroupType type);
    virtual ~CCommand();
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;

    virtual void Init() {}
    void Clear();

    const std::string& GetName() const { return m_name; }
    const std::string& GetMatch() const { return m_match; }
    GroupType GetType() const { return m_type; }
    int GetSize() const { return static_cast<int>(m_methods.size()); }
    std::string GetMethod(int row) const;
    std::string GetDefault(int row) const;
    std::string GetExample(int row) const;
    std::uint16_t GetFilter(int row) const;

    void SetUnit(double factor) { m_unit = factor; }
    double GetUnit() const { return m_unit; }
    const std::string& GetError() const { return m_error; }

    // Lines

    /// Whether the command word begins with the match text, letter case aside.
    virtual bool IfMatch(std::string_view line);
    virtual bool CheckValid(std::string_view) { return true; }
    virtual bool Exec(CEngine& engine, std::string_view line);
    virtual bool Convert(CEngine& engine, std::string_view line);

    /// The method word of the line, upper-cased: what follows the match text in its command word.
    std::string MethodWord(std::string_view line) const;

    /// Splits a conversion line: an assigned name, `nParams` numbers, then item names.
    virtual bool Parse(CEngine& engine, std::string_view line, int nParams, int nItems);
    static bool ParseName(std::string_view line, std::string& name);
    static bool ParseParameter(std::string_view line, std::string& args);
    /// The fields of a line whose method word begins `method`: what follows the method's blank,
    /// trimmed and cut before a quoted message, which becomes the error text. False, with
    /// "Invalid parameters", when the method has no fields.
    bool TakeFields(std::string_view method, std::string& fields);
    bool CheckItemExist(CEngine& engine) const;
    bool CheckFeatureExist(CEngine& engine, int first);
    /// Builds a step of `kind` from the parsed line and hands it to the kind's handler.
    virtual bool Create(CEngine& engine, StepKind kind, int nParams, int nItems);
    bool IfNeedItemGeneration() const;
    virtual bool Generate(CEngine&, StepKind, int, int) { return true; }

    // Services for the groups

    /// Empty, or beginning like a number.
    static bool IsNumber(std::string_view text);
    /// Whether the text names a variable; one of a single number gives its value.
    static bool IsVariable(CEngine& engine, std::string_view text, double& value);
    /// The same, where a point gives its three coordinates.
    static bool IsVariable(CEngine& engine, std::string_view text, int& count, double* values);
    /// The assigned variable of a call line.
    static bool GetVariable(std::string_view line, std::string& name);
    /// The arguments in parentheses; the count found.
    static int GetParameters(std::string_view line, std::string& a);
    static int GetParameters(std::string_view line, std::string& a, std::string& b);

    /// A 32-bit value shared with another program. Once open, a mapping stays the one that is read
    /// or written, whatever name later calls give, until it is closed.
    bool ReadMemMapFile(std::string_view name, long& value);
    bool WriteMemMapFile(std::string_view name, long value);
    void CloseReadMemMapFile();
    void CloseWriteMemMapFile();

protected:
    /// Hands an item to the handler of `kind`. False, with "Error", when the kind has no handler
    /// or the handler refuses the item or adds no step.
    bool AddStep(CEngine& engine, StepKind kind, CItem item);
    void AddMethod(std::string name, std::string defaults, std::string example,
                   std::uint16_t filter);

    std::string m_name;
    std::string m_match;
    std::string m_error;
    GroupType m_type;
    std::vector<MethodRow> m_methods;
    std::vector<std::string> m_items;
    int m_parameterCount = 0;
    std::array<double, kMaxParameters> m_parameters{};
    double m_unit = 1.0;

private:
    std::unique_ptr<SharedValue> m_read;
    std::unique_ptr<SharedValue> m_write;
};

}  // namespace kep
