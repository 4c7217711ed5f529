/*
 * Living desktops form a linked list, newest first, with g_unattended put in at program start. The
 * base class logs messages and declines questions.
 */
#include "platform/ui/desktop.h"

#include <utility>

#include "platform/log.h"
#include "platform/ui/attendance.h"

namespace kep {
namespace {

Desktop* g_current = nullptr;
Desktop g_unattended;

}  // namespace

Desktop& Desktop::Current() {
    return *g_current;
}

bool HasOperator() {
    return g_current != &g_unattended;
}

Desktop::Desktop() : m_previous{std::exchange(g_current, this)} {}

Desktop::~Desktop() {
    // Walks the links, so a desktop that is not the newest can leave from the middle.
    Desktop** link = &g_current;
    while (*link != this)
        link = &(*link)->m_previous;
    *link = m_previous;
}

Answer Desktop::Show(const Message& message) {
    Log(message.text);
    switch (message.buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    // The remaining button sets all have a Cancel.
    default: return Answer::Cancel;
    }
}

std::optional<std::filesystem::path> Desktop::ChooseFile(const FileRequest& /*request*/) {
    return std::nullopt;
}

}  // namespace kep
