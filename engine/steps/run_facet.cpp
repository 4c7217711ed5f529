/*
 * Keeps the state of a run and gives the run thread, the steps and the rest of the engine one
 * place to read and change it. Starting a run thread first ends the one before, and ending it
 * means destroying its object. Waits inside a step watch the interrupted flag as well as their own
 * condition, so raising it cuts them short. The names of the steps already run have a mutex of
 * their own, and the status, pause type and running flag are atomic.
 */
#include "engine/steps/run_facet.h"

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/steps/run/run_thread.h"
#include "platform/threads/clock.h"

namespace kep {

namespace {

constexpr Milliseconds kInterruptPolling = 10ms;

}  // namespace

struct RunFacet::State {
    // The move thread reads these without the engine lock.
    std::atomic<RunStatus> status = RunStatus::None;
    std::atomic<PauseType> pauseType = PauseType::None;
    std::atomic<bool> running = false;

    // The fields from here on are not atomic, so one that the move thread is to read without the
    // engine lock belongs above.
    RunType type = RunType::Production;
    RUN_STRUCT position;
    int line = 0;
    int counter = 1;
    bool headerNeeded = true;
    int repeatTotal = 1;
    int repeatCurrent = 1;
    bool canStepNext = true;
    bool canStepPrevious = false;
    bool inToolProcess = false;
    LineProgress progress = LineProgress::Ahead;
    bool waitingForMessage = false;
    int waitMessageType = 0;
    std::string waitMessage;
    bool interrupted = false;
    std::unique_ptr<CRunThread> thread;
    /// The names of the steps run since the run began; the run thread adds to them.
    mutable std::mutex runLock;
    std::set<std::string, std::less<>> runInThisRun;
};

// Defaulted here and not in the header, because State is a complete type only in this file.
RunFacet::RunFacet() = default;

void RunFacet::StartRunThread() {
    // The old thread is gone before the new one is made, so two threads do not run the same
    // program at once.
    StopRunThread();
    try {
        // A thread that the system cannot create throws std::system_error. The pointer then stays
        // null after the stop above, and IfRunThreadBusy answers false.
        m_state->thread = std::make_unique<CRunThread>(Engine());
    } catch (const std::system_error&) {
        EngineMessageBox(GetTextEntry(EngineText::CreateThreadFailed));
    }
}

// The thread object is destroyed when the local pointer goes out of scope. By then the member is
// already null, so a call that arrives during the join finds no thread to stop a second time.
void RunFacet::StopRunThread() {
    // Taken out first, because the window is served while the thread is joined.
    const std::unique_ptr<CRunThread> ending = std::move(m_state->thread);
}

bool RunFacet::IfRunInThisRun(const CItem& item) const {
    // Outside a run every figure may be shown, so the set is not consulted.
    if (Engine().GetMode() != WorkMode::Run)
        return true;
    const std::scoped_lock lock{m_state->runLock};
    return m_state->runInThisRun.contains(item.m_strName);
}

void RunFacet::NoteRunInThisRun(const CItem& item) {
    const std::scoped_lock lock{m_state->runLock};
    // Steps are told apart by name alone, so items that share a name count as one.
    m_state->runInThisRun.insert(item.m_strName);
}

void RunFacet::ForgetWhatWasRun() {
    const std::scoped_lock lock{m_state->runLock};
    m_state->runInThisRun.clear();
}

bool RunFacet::IfRunThreadBusy() const {
    return m_state->thread && !m_state->thread->IsDone();
}

bool RunFacet::WaitInStep(const std::function<bool()>& condition, Milliseconds timeout) {
    bool holds = false;
    // An interrupt ends the wait just as the condition does, so the result of WaitUntil could not
    // tell them apart. `holds` keeps the condition's last answer, and a condition that is met
    // counts even if the interrupt is raised at the same moment.
    WaitUntil([&] { return (holds = condition()) || m_state->interrupted; }, timeout);
    return holds;
}

bool RunFacet::SleepInStep(Milliseconds duration) {
    // Here the wait running out is the good case: WaitUntil gives false when no interrupt came in
    // the whole time. A thread that has been asked to stop counts as cut short too.
    return !WaitUntil([this] { return m_state->interrupted; }, duration, kInterruptPolling) &&
           !StopRequested();
}

void RunFacet::InterruptStep(bool interrupted) {
    m_state->interrupted = interrupted;
}

bool RunFacet::IfStepInterrupted() const {
    return m_state->interrupted || StopRequested();
}

RUN_STRUCT& RunFacet::GetRunStruct() {
    return m_state->position;
}

void RunFacet::SetRunStruct(const RUN_STRUCT& position) {
    m_state->position = position;
}

RunStatus RunFacet::GetRunStatus() const {
    return m_state->status;
}

void RunFacet::SetRunStatus(RunStatus status) {
    m_state->status = status;
}

RunType RunFacet::GetRunType() const {
    return m_state->type;
}

void RunFacet::SetRunType(RunType type) {
    m_state->type = type;
}

PauseType RunFacet::GetPauseType() const {
    return m_state->pauseType;
}

void RunFacet::SetPauseType(PauseType type) {
    m_state->pauseType = type;
}

std::string RunFacet::GetPauseString() const {
    // The pause text has no field in State; it is kept as the engine's Title feature string, so
    // setting either one changes both.
    return Engine().GetFeatureString(FeatureString::Title);
}

void RunFacet::SetPauseString(std::string text) {
    Engine().SetFeatureString(std::move(text), FeatureString::Title);
}

bool RunFacet::GetRunFlag() const {
    return m_state->running;
}

void RunFacet::SetRunFlag(bool running) {
    m_state->running = running;
}

int RunFacet::GetRunLine() const {
    switch (Engine().GetMode()) {
    case WorkMode::Run: return m_state->line;
    // In an empty program this gives -1.
    case WorkMode::Teach: return Engine().GetTotal() - 1;
    default: return Engine().GetActiveLine();
    }
}

void RunFacet::SetRunLine(int line) {
    m_state->line = line;
    // A line at or past the end is kept as the run line, but the active line goes to 0, so that it
    // does not point past the last step.
    Engine().SetActiveLine(line < Engine().GetTotal() ? line : 0);
}

int RunFacet::GetRunCounter() const {
    return m_state->counter;
}

void RunFacet::SetRunCounter(int count) {
    // The exchange stores the new count and returns the old one. Going from 1 to 2 asks for a
    // header, while setting 2 again leaves the flag as it is.
    if (std::exchange(m_state->counter, count) != count)
        m_state->headerNeeded = true;
}

bool RunFacet::IfHeaderNeeded() const {
    return m_state->headerNeeded;
}

void RunFacet::SetHeaderNeeded(bool needed) {
    m_state->headerNeeded = needed;
}

int RunFacet::GetRepeatTotal() const {
    return m_state->repeatTotal;
}

void RunFacet::SetRepeatTotal(int total) {
    m_state->repeatTotal = total;
}

int RunFacet::GetRepeatCur() const {
    return m_state->repeatCurrent;
}

void RunFacet::SetRepeatCur(int repeat) {
    m_state->repeatCurrent = repeat;
}

std::string RunFacet::GetRunTimeName(std::string_view name) const {
    // Totals of 0 and 1 both mean a single pass and give the plain name. A negative total, which
    // repeats without end, counts as repeating and is numbered if indexing is on.
    const bool repeating = Engine().GetMode() == WorkMode::Run && m_state->repeatTotal != 0 &&
                           m_state->repeatTotal != 1;
    if (repeating && Engine().GetControl().indexing)
        return fmt::format("{}-{}", name, m_state->repeatCurrent);
    return std::string{name};
}

bool RunFacet::CanStepNext() const {
    return m_state->canStepNext;
}

bool RunFacet::CanStepPrevious() const {
    return m_state->canStepPrevious;
}

void RunFacet::CheckStepFlag(const RUN_STRUCT& position) {
    const bool withinLine = position.m_nSubIndex >= 0;
    m_state->canStepPrevious = withinLine || position.m_nLine > 0;
    m_state->canStepNext = withinLine || position.m_nLine < Engine().GetTotal();
}

bool RunFacet::IfInToolProcess() const {
    return m_state->inToolProcess;
}

// While this is set, Run on the move thread returns after a source and takes up that same source
// on the next call. Run clears it before a source that is not a tool.
void RunFacet::SetToolProcessFlag(bool pending) {
    m_state->inToolProcess = pending;
}

LineProgress RunFacet::GetLineProgress() const {
    return m_state->progress;
}

void RunFacet::SetLineProgress(LineProgress progress) {
    m_state->progress = progress;
}

void RunFacet::EnableWaitMessage(bool on) {
    // While this is on, the run thread sleeps for its polling time before each try, so that
    // repeating the line does not keep the processor busy.
    m_state->waitingForMessage = on;
}

bool RunFacet::IfWaitMessage() const {
    return m_state->waitingForMessage;
}

void RunFacet::SetWaitMessageMessageType(int type) {
    m_state->waitMessageType = type;
}

int RunFacet::GetWaitMessageMessageType() const {
    return m_state->waitMessageType;
}

void RunFacet::SetWaitMessageMessage(std::string message) {
    m_state->waitMessage = std::move(message);
}

// Returns a copy, so the caller's text does not change when a later message replaces it.
std::string RunFacet::GetWaitMessageMessage() const {
    return m_state->waitMessage;
}

}  // namespace kep
