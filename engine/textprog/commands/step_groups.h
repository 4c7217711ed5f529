// The groups whose lines become steps of the part program: each a table of keywords, the step kind
// each makes, and how many numbers and item names its line must give.
#pragma once

#include <span>
#include <string_view>

#include "engine/textprog/commands/command.h"

namespace kep {

class StepGroup : public CCommand {
public:
    /// How a row's step is made.
    enum class Build { Create, AddPointBuffer, Math, Do, While, MessageBox, Copy, Camera, Measure };

    struct Row {
        std::string_view keyword;
        StepKind kind;
        int parseNumbers;
        int parseItems;
        int createNumbers;
        int createItems;
        Build build = Build::Create;
        /// Numbers at creation when an item name holds "#".
        int generateNumbers = -1;
    };

protected:
    StepGroup(std::string name, std::string match, std::span<const Row> rows, bool unknownSucceeds)
        : CCommand(std::move(name), std::move(match), GroupType::Converted),
          m_rows{rows},
          m_unknownSucceeds{unknownSucceeds} {}

public:
    bool Convert(CEngine& engine, std::string_view line) override;

protected:
    virtual bool BuildRow(CEngine& engine, std::string_view line, const Row& row);

private:
    std::span<const Row> m_rows;
    bool m_unknownSucceeds;
};

class CFeatureCommand : public StepGroup {
public:
    CFeatureCommand();
    void Init() override;
    /// Executing a line would make a step from nothing that the line says: it is refused.
    bool Exec(CEngine&, std::string_view) override { return false; }

protected:
    bool BuildRow(CEngine& engine, std::string_view line, const Row& row) override;
};

class CConstructCommand : public StepGroup {
public:
    CConstructCommand();
    void Init() override;
    bool Exec(CEngine&, std::string_view) override { return false; }

protected:
    bool BuildRow(CEngine& engine, std::string_view line, const Row& row) override;
};

class CAuxiliaryCommand : public StepGroup {
public:
    CAuxiliaryCommand();
    void Init() override;

protected:
    bool BuildRow(CEngine& engine, std::string_view line, const Row& row) override;
};

class CMeasureCommand : public StepGroup {
public:
    CMeasureCommand();
    void Init() override;
    /// Also demands five numbers and two item names.
    bool Parse(CEngine& engine, std::string_view line, int nParams, int nItems) override;
    /// Adds a measurement, or gives one of the same name its new nominal and tolerances.
    bool Create(CEngine& engine, StepKind kind, int nParams, int nItems) override;
    /// A circle tool and its measurement at the commanded position.
    bool Generate(CEngine& engine, StepKind kind, int nParams, int nItems) override;
};

}  // namespace kep
