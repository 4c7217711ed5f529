// A stand-in for the form-fitting program's automation server on the session bus. A test that
// uses it links the bus library.
#pragma once

#include <fmt/format.h>
#include <sdbus-c++/sdbus-c++.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kep {

/// Notes each call as its dispatch identifier and its arguments, and answers `answer`.
class FormFitServer {
public:
    // The method is registered before the event loop starts on its own thread, so no call is
    // dispatched to a half-made object.
    FormFitServer()
        : m_connection{sdbus::createSessionBusConnection("FormFit.CommObject")},
          m_object{sdbus::createObject(*m_connection, "/")} {
        // Takes a 32-bit identifier and an array of variants, and returns one variant.
        m_object->registerMethod("kep.automation.Dispatch", "Invoke", "iav", "v",
                                 [this](sdbus::MethodCall call) {
                                     std::int32_t id = 0;
                                     std::vector<sdbus::Variant> arguments;
                                     call >> id >> arguments;
                                     // Identifier 7 with the arguments "A", true and 2.5 is noted
                                     // as "7 A true 2.5".
                                     std::string noted = std::to_string(id);
                                     for (const sdbus::Variant& argument : arguments)
                                         noted += " " + Text(argument);
                                     // The call is noted before the reply goes out, so a caller
                                     // that has its answer finds the call in `TakeCalls`.
                                     const std::scoped_lock lock{m_mutex};
                                     m_calls.push_back(noted);
                                     auto reply = call.createReply();
                                     reply << sdbus::Variant{answer.load()};
                                     reply.send();
                                 });
        m_object->finishRegistration();
        m_connection->enterEventLoopAsync();
    }
    // Ends the loop's thread first, since its handler uses the mutex and the list, which are
    // destroyed before the connection.
    ~FormFitServer() { m_connection->leaveEventLoop(); }

    std::vector<std::string> TakeCalls() {
        const std::scoped_lock lock{m_mutex};
        return std::exchange(m_calls, {});
    }

    // Atomic because a test may change it while the loop's thread reads it.
    std::atomic<bool> answer = true;

private:
    // What is neither a string nor a bool must hold a double; another type makes `get` throw.
    static std::string Text(const sdbus::Variant& value) {
        if (value.containsValueOfType<std::string>())
            return value.get<std::string>();
        if (value.containsValueOfType<bool>())
            return value.get<bool>() ? "true" : "false";
        return fmt::format("{}", value.get<double>());
    }

    // Declared before the object, which is created on this connection and must be destroyed before
    // it.
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_object;
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

}  // namespace kep
