/*
 * Replaces the desktop's dialogs with two queues, one of answers and one of files, which tests
 * fill beforehand and which are used up in order. What the program showed or asked for is recorded
 * for the test to read afterwards. One mutex guards all of this, so the program and the test may
 * run on different threads.
 */
#include "tests/kit/platform/scripted_desktop.h"

#include <utility>

namespace kep {
namespace {

// Takes the oldest prepared entry, or nothing when the queue is empty. The caller must hold the
// mutex that guards the queue.
template <class T>
std::optional<T> Next(std::deque<T>& prepared) {
    if (prepared.empty())
        return std::nullopt;
    T next = std::move(prepared.front());
    prepared.pop_front();
    return next;
}

}  // namespace

void ScriptedDesktop::WillAnswer(Answer answer) {
    const std::lock_guard guard{m_mutex};
    m_answers.push_back(answer);
}

void ScriptedDesktop::WillChoose(std::filesystem::path file) {
    const std::lock_guard guard{m_mutex};
    m_files.push_back(std::move(file));
}

std::vector<std::string> ScriptedDesktop::TakeMessages() {
    const std::lock_guard guard{m_mutex};
    return std::exchange(m_messages, {});
}

int ScriptedDesktop::Beeps() const {
    const std::lock_guard guard{m_mutex};
    return m_beeps;
}

// Holds one piece of work: a second call before the next question replaces the first.
void ScriptedDesktop::WhileAsking(std::function<void()> work) {
    const std::lock_guard guard{m_mutex};
    m_whileAsking = std::move(work);
}

Answer ScriptedDesktop::Show(const Message& message) {
    std::function<void()> waiting;
    // A plain notice leaves the work in place for a later question. The exchange empties it, so it
    // runs once.
    if (message.buttons != Buttons::Ok) {
        const std::lock_guard guard{m_mutex};
        waiting = std::exchange(m_whileAsking, {});
    }
    // Runs without the lock, because the work may itself call this desktop and the mutex is not
    // recursive.
    if (waiting)
        waiting();
    const std::lock_guard guard{m_mutex};
    m_messages.push_back(message.text);
    // A notice is recorded but uses up no prepared answer and leaves the last default as it was.
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    // Without an explicit default, Enter means Retry, Ok or Yes, depending on the buttons.
    m_lastDefault =
        message.byDefault.value_or(message.buttons == Buttons::RetryCancel ? Answer::Retry
                                   : message.buttons == Buttons::OkCancel  ? Answer::Ok
                                                                           : Answer::Yes);
    // With only Yes prepared, two yes-or-no questions get Yes and then No; other questions without
    // an answer get Cancel. A prepared answer is not checked against the buttons.
    return Next(m_answers).value_or(message.buttons == Buttons::YesNo ? Answer::No
                                                                      : Answer::Cancel);
}

std::optional<Answer> ScriptedDesktop::LastDefault() const {
    const std::lock_guard guard{m_mutex};
    return m_lastDefault;
}

// The request is recorded even when no file is prepared and the dialog counts as cancelled.
std::optional<std::filesystem::path> ScriptedDesktop::ChooseFile(const FileRequest& request) {
    const std::lock_guard guard{m_mutex};
    m_lastFolder = request.folder;
    m_lastName = request.name;
    m_lastFilter = request.filter;
    m_lastPurpose = request.purpose;
    return Next(m_files);
}

std::string ScriptedDesktop::LastFilter() const {
    const std::lock_guard guard{m_mutex};
    return m_lastFilter;
}

FileRequest::Purpose ScriptedDesktop::LastPurpose() const {
    const std::lock_guard guard{m_mutex};
    return m_lastPurpose;
}

std::filesystem::path ScriptedDesktop::LastFolder() const {
    const std::lock_guard guard{m_mutex};
    return m_lastFolder;
}

std::string ScriptedDesktop::LastName() const {
    const std::lock_guard guard{m_mutex};
    return m_lastName;
}

void ScriptedDesktop::Beep() {
    const std::lock_guard guard{m_mutex};
    ++m_beeps;
}

bool ScriptedDesktop::SetClipboardText(std::string_view text) {
    const std::lock_guard guard{m_mutex};
    m_clipboard = text;
    return true;
}

std::string ScriptedDesktop::ClipboardText() {
    const std::lock_guard guard{m_mutex};
    return m_clipboard;
}

}  // namespace kep
