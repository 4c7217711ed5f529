// A spreadsheet program on the bus: cells of any sheet, and the system topic's selection.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/links/conversation.h"
#include "platform/text/text.h"

namespace kep {

/// While it lives, what arrives over the bus is answered at once on the bus's thread, as another
/// program would answer it, even while the window waits for the answer.
class AnsweringAtOnce : public TransactionRunner {
public:
    void Run(const std::function<void()>& transaction) override { transaction(); }
};

class FakeSpreadsheet : public ConversationHandler {
public:
    using Cells = std::map<std::string, std::string>;
    /// "Sheet1!B3" and what went into it, in the order poked.
    using Pokes = std::vector<std::pair<std::string, std::string>>;

    bool HasTopic(std::string_view topic) override {
        return EqualNoCase(topic, "System") || topic.starts_with("Sheet");
    }
    std::optional<std::string> Request(std::string_view topic, std::string_view item) override {
        const std::scoped_lock lock{mutex};
        if (EqualNoCase(topic, "System") && EqualNoCase(item, "Selection"))
            return selection;
        const auto cell = cells.find(fmt::format("{}!{}", topic, item));
        if (cell != cells.end())
            return cell->second;
        return std::nullopt;
    }
    bool Poke(std::string_view topic, std::string_view item, std::string_view data) override {
        const std::scoped_lock lock{mutex};
        std::string cell = fmt::format("{}!{}", topic, item);
        cells[cell] = data;
        pokes.emplace_back(std::move(cell), data);
        return true;
    }
    bool Execute(std::string_view, std::string_view) override { return false; }
    bool StartAdvise(std::string_view, std::string_view) override { return false; }

    Cells Take() {
        const std::scoped_lock lock{mutex};
        pokes.clear();
        return std::exchange(cells, {});
    }
    Pokes TakePokes() {
        const std::scoped_lock lock{mutex};
        cells.clear();
        return std::exchange(pokes, {});
    }

    std::mutex mutex;
    Cells cells;
    Pokes pokes;
    std::string selection = "[Book1]Sheet1!R3C2:R8C2";
};

}  // namespace kep
