// The fixture of tests that open windows.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "app/ui/desktop/application.h"
#include "tests/kit/ui/dialog_script.h"
#include "tests/kit/ui/window_driver.h"

namespace kep {

/// The process's one Application, made on the first call. Without a display it draws off screen.
Application& TestApplication();

/// Delivers events, in real time, until the condition holds. False after five seconds, or as many
/// times longer as a sanitizer slows the program down.
bool ServeUntil(const std::function<bool()>& condition);

/// Starts with the built-in English. A modal dialog that the test did not expect fails it.
class UiTest : public testing::Test {
protected:
    UiTest();

    Application& app = TestApplication();
    DialogScript dialogs;
};

}  // namespace kep
