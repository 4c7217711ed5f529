// How other threads reach the user-interface thread. What runs there holds the engine lock.
#pragma once

#include <atomic>
#include <memory>

#include "app/ui/callbacks.h"

namespace kep {

bool OnUiThread();

/// Runs `action` there soon, and returns at once.
void PostToUi(Action action);

/// Runs `action` there and waits for it, without the engine lock. For dialogs, the clipboard and
/// printing. False when the program ended first.
bool CallOnUi(const Action& action);

/// A posted action that is asked for often, such as a repaint: requests made before it has run
/// count as one, and it does not run once this object is gone.
class MergedPost {
public:
    explicit MergedPost(Action action);

    void Request() const;

private:
    struct State {
        Action action;
        std::atomic<bool> posted = false;
    };

    std::shared_ptr<State> m_state;
};

}  // namespace kep
