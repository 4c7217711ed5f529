#include "tests/kit/ui/ui_test.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/ui/language/lang_text.h"

namespace kep {
namespace {

std::unique_ptr<Application> g_application;

/// The sanitizers run the program several times slower, so a deadline in real time grows with them.
/// Under ThreadSanitizer some thread is nearly always busy, and then each 1 ms wait under a
/// VirtualClock lasts the clock's least patience of 20 ms: work that polls in virtual time runs up
/// to twenty times slower than the clock says.
#if defined(__SANITIZE_THREAD__)
constexpr int kSlowdown = 20;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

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
    const QDeadlineTimer deadline{std::chrono::seconds{5 * kSlowdown}};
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
