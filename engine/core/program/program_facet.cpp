/*
 * Holds the program in memory: its steps, the internal items, the current lines and the data kept
 * with the file. Lookups by line or name go to one of two item arrays, while a text program takes
 * its line count and line text from the engine instead. StepPrevious and StepNext move the active
 * line and then run it through the engine. Other facets reach this state through the engine, so
 * the line numbers here are shared by all of them.
 */
#include "engine/core/program/program_facet.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "devbase/util/text_helpers.h"
#include "devbase/vision/dib.h"
#include "engine/core/program/run_header.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item_array.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// The active line must be set before this call, as it is the only position handed to the run.
void RunActiveLine(CEngine& engine) {
    RUN_STRUCT position{.m_nLine = engine.GetActiveLine()};
    engine.Run(position);
}

}  // namespace

struct ProgramFacet::State {
    // Looking a step up changes nothing in the program, whatever the caller then does to the step.
    mutable CItemArray items;
    mutable CItemArray teachItems;
    ProgramType type = ProgramType::Steps;

    // Lines count from 0. The active line starts on the first step, while the other three start as
    // kNoLine until they are set.
    int activeLine = 0;
    int editLine = kNoLine;
    int breakLine = kNoLine;
    int callLine = kNoLine;

    std::string fileName;
    int fileVersion = 3;
    std::string comment;
    CDib picture;
    RunHeader header;
    std::string created;
    std::string modified;
};

ProgramFacet::ProgramFacet() = default;

CItemArray& ProgramFacet::GetProgramItems() {
    return m_state->items;
}

const CItemArray& ProgramFacet::GetProgramItems() const {
    return m_state->items;
}

CItemArray& ProgramFacet::GetTeachItems() {
    return m_state->teachItems;
}

const CItemArray& ProgramFacet::GetTeachItems() const {
    return m_state->teachItems;
}

ProgramType ProgramFacet::GetProgramType() const {
    return m_state->type;
}

// Switches only where GetTotal and GetItemString look; the steps already held stay in place.
void ProgramFacet::UseProgramType(ProgramType type) {
    m_state->type = type;
}

int ProgramFacet::GetTotal() const {
    return m_state->type == ProgramType::Text ? Engine().GetTextProgramTotal()
                                              : m_state->items.GetCount();
}

bool ProgramFacet::ValidIndex(int line) const {
    return line >= 0 && line < GetTotal();
}

// Gives null for a line outside the program, so callers can pass kNoLine or a stale line and test
// the result.
CItem* ProgramFacet::GetItem(int line) const {
    return ValidIndex(line) ? m_state->items.GetItem(line) : nullptr;
}

// The form of the name alone decides which array is searched; there is no second try in the other
// one.
CItem* ProgramFacet::GetItem(std::string_view name) const {
    return (is_internal_item(name) ? m_state->teachItems : m_state->items).GetItem(name);
}

CItem* ProgramFacet::GetTeachItem(int index) const {
    return m_state->teachItems.GetItem(index);
}

CItem* ProgramFacet::GetTeachItem(std::string_view name) const {
    return m_state->teachItems.GetItem(name);
}

int ProgramFacet::GetTeachTotal() const {
    return m_state->teachItems.GetCount();
}

// Looks at program steps only, so internal items never block a number when a step is named.
bool ProgramFacet::IfItemExist(std::string_view name) const {
    return m_state->items.IfItemExist(name);
}

int ProgramFacet::FindItem(std::string_view name, int first, int end) const {
    return m_state->items.FindItem(name, first, end);
}

// A hit from FindItem wins. Otherwise the first step from the top whose name contains the text is
// taken, ignoring case, so "cle1" can stop at Circle12 if that comes before Circle1.
int ProgramFacet::FindItemLine(std::string_view text) {
    if (const int line = FindItem(text); line != kNoLine)
        return line;
    const std::string wanted = Upper(text);
    for (const int line : LinesFrom(Engine(), 0)) {
        const CItem* item = GetItem(line);
        if (item && Contains(Upper(item->m_strName), wanted))
            return line;
    }
    return kNoLine;
}

CItem* ProgramFacet::GetLatestItem(StepKind kind) {
    // With no program to search, or offline, the working item is the only candidate, and it counts
    // only if its kind matches.
    if (GetTotal() == 0 || Engine().IfOffline()) {
        CItem& working = Engine().GetWorkingItem();
        return working.m_wKind == kind ? &working : nullptr;
    }
    // A step of the wanted kind wins wherever it stands, even above later measurements. The
    // fallback is the measurement nearest the end that has results, and null if there is none.
    CItem* lastMeasurement = nullptr;
    for (const int line : LinesFrom(Engine(), 0) | std::views::reverse) {
        CItem* item = GetItem(line);
        if (!item)
            continue;
        if (item->m_wKind == kind)
            return item;
        if (!lastMeasurement && !item->m_arrResult.empty() &&
            CategoryOf(item->m_wKind) == StepCategory::Measurement)
            lastMeasurement = item;
    }
    return lastMeasurement;
}

std::string ProgramFacet::GetItemString(int line) {
    if (m_state->type == ProgramType::Text)
        return Engine().GetTextProgramLine(line);
    // A line without a step gives an empty string.
    const auto step = StepAt(Engine(), line);
    return step ? step->handler.GetString(CFeature::kWithName, step->item) : std::string{};
}

int ProgramFacet::GetActiveLine() const {
    return m_state->activeLine;
}

void ProgramFacet::SetActiveLine(int line) {
    m_state->activeLine = line;
}

int ProgramFacet::GetItemLine() {
    if (const int total = GetTotal(); total > 0)
        m_state->activeLine = std::clamp(m_state->activeLine, 0, total - 1);
    return m_state->activeLine;
}

// During a run the line comes from the engine, and the stored edit line is kept but not reported.
int ProgramFacet::GetEditLine() const {
    return Engine().GetMode() == WorkMode::Run ? Engine().GetRunLine() : m_state->editLine;
}

void ProgramFacet::SetEditLine(int line) {
    m_state->editLine = line;
    // The array keeps its own copy of the edit line, so both must be set together.
    m_state->items.SetEditLine(line);
}

int ProgramFacet::GetBreakLine() const {
    return m_state->breakLine;
}

void ProgramFacet::SetBreakLine(int line) {
    m_state->breakLine = line;
}

int ProgramFacet::GetCallLine() const {
    return m_state->callLine;
}

void ProgramFacet::SetCallLine(int line) {
    m_state->callLine = line;
}

bool ProgramFacet::StepPrevious() {
    if (GetTotal() == 0 || GetActiveLine() <= 0)
        return false;
    SetActiveLine(std::min(GetActiveLine(), GetTotal()) - 1);
    RunActiveLine(Engine());
    return GetActiveLine() > 0;
}

bool ProgramFacet::StepNext() {
    const int last = GetTotal() - 1;
    if (last < 0 || GetActiveLine() == last)
        return false;
    SetActiveLine(std::clamp(GetActiveLine() + 1, 0, last));
    RunActiveLine(Engine());
    // As in StepPrevious, false after a run means that the end is reached. The line is read again
    // after the run.
    return GetActiveLine() < last;
}

const std::string& ProgramFacet::GetFileName() const {
    return m_state->fileName;
}

void ProgramFacet::SetFileName(std::string name) {
    m_state->fileName = std::move(name);
}

int ProgramFacet::GetFileVersion() const {
    return m_state->fileVersion;
}

void ProgramFacet::SetFileVersion(int version) {
    m_state->fileVersion = version;
}

const std::string& ProgramFacet::GetProgramComment() const {
    return m_state->comment;
}

void ProgramFacet::SetProgramComment(std::string comment) {
    m_state->comment = std::move(comment);
}

// Hands out the stored picture itself, so changes by the caller stay with the program.
CDib& ProgramFacet::GetProgramDib() {
    return m_state->picture;
}

RunHeader& ProgramFacet::GetRunHeader() {
    return m_state->header;
}

const RunHeader& ProgramFacet::GetRunHeader() const {
    return m_state->header;
}

const std::string& ProgramFacet::GetCreationTime() const {
    return m_state->created;
}

const std::string& ProgramFacet::GetModificationTime() const {
    return m_state->modified;
}

// Puts back given times as they are, where the two Stamp methods take the current time.
void ProgramFacet::SetProgramTimes(std::string created, std::string modified) {
    m_state->created = std::move(created);
    m_state->modified = std::move(modified);
}

void ProgramFacet::StampCreationTime() {
    m_state->created = get_date_time();
}

void ProgramFacet::StampModificationTime() {
    m_state->modified = get_date_time();
}

}  // namespace kep
