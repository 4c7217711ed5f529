/*
 * Drives the form-fitting program through numbered calls on an automation object that the
 * conversation bus supplies. Connect obtains the object, and SendPoint and SendCommand turn into
 * Invoke calls on it until Disconnect or Release lets it go. Holding the object is all that being
 * connected means, so both send methods report false without it and true otherwise, whatever the
 * server answers.
 */
#include "engine/output/links/automation_link.h"

#include <array>
#include <string>

#include "engine/core/message_box.h"
#include "engine/core/units.h"
#include "engine/engine.h"
#include "platform/links/conversation.h"

namespace kep {
namespace {

// The server's dispatch identifiers.
enum Dispatch : int {
    kClose = 2,
    kNewDocument = 4,
    kUpdateAll = 5,
    kZoomAll = 6,
    kHasCloud = 7,
    kNewCloud = 8,
    kAddPoint = 12,
    kProbeRadius = 13,
    kMagnification = 14,
    kFitting = 15,
    kProject = 17,
    kClearModified = 19,
    kOpenModel = 20,
    kImportIges = 21,
    kImportData = 22,
    kSetUnit = 23,
};

// A unit without a case of its own is sent as inches.
std::string UnitCode(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Millimetre: return "MM";
    case LengthUnit::Mil: return "MIL";
    case LengthUnit::Micrometre: return "UM";
    default: return "IN";
    }
}

// An empty answer and one of another type both count as no. The type is tested before std::get,
// which would throw on a mismatch.
bool IsTrue(const std::optional<AutomationValue>& answer) {
    return answer && std::holds_alternative<bool>(*answer) && std::get<bool>(*answer);
}

}  // namespace

CAutomationLink::CAutomationLink() = default;

// Defined here because the header only declares AutomationObject, and unique_ptr needs the
// complete type to delete it.
CAutomationLink::~CAutomationLink() = default;

bool CAutomationLink::Connect(ConversationBus* bus) {
    std::unique_ptr<AutomationObject> running =
        bus ? bus->ConnectAutomation(kIdentifier, false) : nullptr;
    // A running server replaces even a link that is already held. With a null bus, the call
    // succeeds only if a link was held before.
    if (running)
        m_server = std::move(running);
    else if (!m_server && bus)
        m_server = bus->ConnectAutomation(kIdentifier, true);
    if (!m_server) {
        EngineMessageBox("Unable to create FormFit.CommObject");
        return false;
    }
    return true;
}

bool CAutomationLink::Disconnect() {
    if (!m_server)
        return true;
    // Anything but a plain true, a call without an answer included, keeps the link, so IsConnected
    // goes on reporting it.
    if (!IsTrue(m_server->Invoke(kClose, {})))
        return false;
    m_server.reset();
    return true;
}

void CAutomationLink::Release() {
    m_server.reset();
}

bool CAutomationLink::SendPoint(double x, double y, double z) {
    if (!m_server)
        return false;
    const std::array<AutomationValue, 3> point{x, y, z};
    m_server->Invoke(kAddPoint, point);
    return true;
}

bool CAutomationLink::SendCommand(FormFitCommand command, std::string_view text, double value,
                                  LengthUnit unit) {
    if (!m_server)
        return false;
    AutomationObject& server = *m_server;
    // The argument list lives until the full call expression ends, so the span into it stays valid
    // throughout Invoke but must not be kept beyond it.
    const auto call = [&](int dispatch, std::initializer_list<AutomationValue> arguments = {}) {
        return server.Invoke(dispatch, std::span{arguments.begin(), arguments.size()});
    };
    const std::string textArgument{text};
    using enum FormFitCommand;
    switch (command) {
    case NewDocument:
        call(kClearModified);
        call(kNewDocument, {textArgument});
        break;
    case NewCloud:
        // A query that yields no answer also leads to a new cloud, since IsTrue treats it as no.
        if (!IsTrue(call(kHasCloud)))
            call(kNewCloud, {textArgument});
        break;
    case ClearModified: call(kClearModified); break;
    case SetUnit: call(kSetUnit, {UnitCode(unit)}); break;
    case OpenModel: call(kOpenModel, {textArgument}); break;
    case ImportIges: call(kImportIges, {textArgument}); break;
    case ImportData: call(kImportData, {textArgument, false}); break;
    // Sends nothing and still reports true.
    case AddPoints: break;
    case CloudProbeRadius: call(kProbeRadius, {value}); break;
    case DeviationMagnification: call(kMagnification, {value}); break;
    case Fitting: call(kFitting); break;
    case Project: call(kProject); break;
    case ZoomAll: call(kZoomAll); break;
    case UpdateAll: call(kUpdateAll); break;
    }
    return true;
}

// The text programs' facet declares the link; the link facet holds it.

bool TextProgramFacet::AutomationInit(int) {
    return Engine().ConnectAutomation();
}

bool TextProgramFacet::AutomationTerminate() {
    return Engine().GetAutomationLink().Disconnect();
}

bool TextProgramFacet::AutomationIfActive() {
    return Engine().GetAutomationLink().IsConnected();
}

}  // namespace kep
