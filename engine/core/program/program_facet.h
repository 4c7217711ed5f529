// The part program: its steps, what is recorded about it, and the lines that the engine marks in
// it. Lines count from 0. Names are found whatever their case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/facet.h"
#include "engine/core/modes.h"
#include "engine/core/records/line.h"

namespace kep {

class CDib;
struct CItem;
class CItemArray;
struct RunHeader;
enum class StepKind : std::uint16_t;

class ProgramFacet : public Facet<ProgramFacet> {
public:
    ProgramFacet();

    CItemArray& GetProgramItems();
    const CItemArray& GetProgramItems() const;
    /// The internal items: tool hits that belong to one step each. Their names begin with a point.
    CItemArray& GetTeachItems();
    const CItemArray& GetTeachItems() const;
    CItem* GetTeachItem(int index) const;
    CItem* GetTeachItem(std::string_view name) const;
    int GetTeachTotal() const;

    ProgramType GetProgramType() const;
    void UseProgramType(ProgramType type);

    /// The number of lines, which for a text program are its lines of text.
    int GetTotal() const;
    bool ValidIndex(int line) const;
    CItem* GetItem(int line) const;
    /// A step or an internal item; null when there is none.
    CItem* GetItem(std::string_view name) const;
    /// Of the steps only.
    bool IfItemExist(std::string_view name) const;
    /// The line of a name within [first, end), or kNoLine. An end below 1 is the program's end.
    int FindItem(std::string_view name, int first = 0, int end = 0) const;
    /// The line of that name, else the first whose name contains the text, else kNoLine.
    virtual int FindItemLine(std::string_view text);
    /// The step whose settings a new one of that kind inherits: the last of the kind, else the last
    /// measurement that has a result. Offline or in an empty program, the working item if it fits.
    CItem* GetLatestItem(StepKind kind);
    /// The line as the program list shows it.
    std::string GetItemString(int line);

    /// The active line as it stands, which after a deletion may lie beyond the program.
    int GetActiveLine() const;
    void SetActiveLine(int line);
    /// Pulls the active line back into the program and returns it.
    int GetItemLine();
    /// The next step is inserted before this line; kNoLine appends it. In a run: the run line.
    int GetEditLine() const;
    void SetEditLine(int line);
    int GetBreakLine() const;
    void SetBreakLine(int line);
    /// Where the main program goes on after a called one.
    int GetCallLine() const;
    void SetCallLine(int line);

    /// Moves the active line by one and runs it. True while there is more in that direction.
    virtual bool StepPrevious();
    virtual bool StepNext();

    const std::string& GetFileName() const;
    void SetFileName(std::string name);
    /// The format version of the program file that was read last.
    int GetFileVersion() const;
    void SetFileVersion(int version);
    const std::string& GetProgramComment() const;
    void SetProgramComment(std::string comment);
    CDib& GetProgramDib();
    RunHeader& GetRunHeader();
    const RunHeader& GetRunHeader() const;

    const std::string& GetCreationTime() const;
    const std::string& GetModificationTime() const;
    void SetProgramTimes(std::string created, std::string modified);
    void StampCreationTime();
    void StampModificationTime();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
