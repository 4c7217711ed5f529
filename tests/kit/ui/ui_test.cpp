#include "tests/kit/ui/ui_test.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/ui/language/lang_text.h"
#include "tests/kit/ui/sanitizer_slowdown.h"

namespace kep {
namespace {

std::unique_ptr<Application> g_application;

/// Qt must go before the statics that it uses, which is before main returns.
class ApplicationEnvironment : public testing::Environment {
    void TearDown() override { g_application.reset(); }
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

Application& TestApplication() {
    static int argc = 1;
    static char name[] = "kep";
    static char* argv[] = {name, nullptr};
    if (!g_application) {
        if (!std::getenv("DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        g_application = std::make_unique<Application>(argc, argv);
        g_application->setQuitOnLastWindowClosed(false);
    }
    return *g_application;
}

bool ServeUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline{std::chrono::seconds{5 * kSanitizerSlowdown}};
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // A loop that really blocks, so that workers get the engine lock as they do in kep.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

UiTest::UiTest() {
    Lang().LoadDefaultTexts();
}

}  // namespace kep
