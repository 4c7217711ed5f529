// The link to the form-fitting program's automation server, "FormFit.CommObject", to which the
// FormFit step sends one of fourteen commands, or measured points.
#pragma once

#include <memory>
#include <string_view>

namespace kep {

class AutomationObject;
class ConversationBus;
enum class LengthUnit;

enum class FormFitCommand {
    NewDocument = 0,
    NewCloud = 1,
    ClearModified = 2,
    SetUnit = 3,
    OpenModel = 4,
    ImportIges = 5,
    ImportData = 6,
    AddPoints = 7,  ///< The points go one by one through SendPoint.
    CloudProbeRadius = 8,
    DeviationMagnification = 9,
    Fitting = 10,
    Project = 11,
    ZoomAll = 12,
    UpdateAll = 13,
};

inline constexpr int kFormFitCommandCount = 14;

class CAutomationLink {
public:
    static constexpr std::string_view kIdentifier = "FormFit.CommObject";

    CAutomationLink();
    ~CAutomationLink();

    /// A running server is preferred; without one, a link that exists stays, and otherwise the
    /// bus is asked to start the server. A failure is shown.
    bool Connect(ConversationBus* bus);
    /// False when the server declines to close; the link then stays.
    bool Disconnect();
    bool IsConnected() const { return m_server != nullptr; }
    /// Lets go without telling the server, as the end of the engine does.
    void Release();

    /// False when not connected; the server's answers are not looked at.
    bool SendPoint(double x, double y, double z);
    bool SendCommand(FormFitCommand command, std::string_view text, double value, LengthUnit unit);

private:
    std::unique_ptr<AutomationObject> m_server;
};

}  // namespace kep
