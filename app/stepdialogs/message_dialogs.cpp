/*
 * Lays out the dialogs for partner commands, operator texts and digital lines over public members
 * that the caller fills beforehand and reads afterwards. A mode or flag given to each constructor
 * decides which rows appear, so one dialog serves two kinds of step. The time-out rows are shared
 * by the command and port dialogs.
 */
#include "app/stepdialogs/message_dialogs.h"

#include <utility>

#include "engine/core/engine_text.h"
#include "engine/steps/operator/operator_features.h"

namespace kep {
namespace {

constexpr int kTimeoutDigits = 8;

std::uint32_t BitOf(TextRoute route) {
    // A route with the value 3 has the mask 8. The masks go into a 16-bit member, so route values
    // must stay below 16.
    return 1U << static_cast<int>(route);
}

/// The time-out in milliseconds, with the hint that -1 waits without end.
form::Item TimeoutRows(std::string& timeout, const bool shown) {
    using namespace form;
    // The field works on the caller's string, which must live as long as the form; hence the
    // dialogs pass a member.
    return Column{
        Row{
            Form{Field(Id::Timeout, timeout).Width(kTimeoutDigits)}.ShownIf(shown),
            Label("ms"),
            Stretch{},
        },
        Label(Id::NoTimeoutHint),
    };
}

}  // namespace

CCommandDlg::CCommandDlg(Mode mode)
    : FormDialog{mode == Mode::Send ? EngineText::SendCommand : EngineText::GetCommand} {
    SetLayout(Column{
        Form{Field(Id::Command, m_command).Width(40)},
        Group{Id::Type, Row{Radio(TextId::Dde, m_link, 0), Stretch{}}},
        TimeoutRows(m_timeout, mode == Mode::Get),
    });
}

CCommentStepDlg::CCommentStepDlg(const bool withCell, const bool withChangeAtRun)
    : FormDialog{EngineText::Comment} {
    // Each box switches only its own bit of m_routes. The hidden serial port box keeps its bit
    // too, so a stored serial route passes through unchanged.
    const auto route = [this](Phrase caption, TextRoute route) {
        return Check(std::move(caption), form::Bit(m_routes, BitOf(route)));
    };
    SetLayout(Column{
        Field(Id::Value, m_text).Unlabelled().Width(40),
        Group{Id::Output,
              Row{
                  route(Id::File, TextRoute::DataFile),
                  route(Id::Excel, TextRoute::Sheet),
                  route(Id::Clipboard, TextRoute::Clipboard),
                  route(Id::Comport, TextRoute::SerialPort).ShownIf(false),
                  route(Id::Print, TextRoute::Printer),
              }},
        Form{Field(Id::SpreadsheetCell, m_cell)}.ShownIf(withCell),
        Check(Id::ChangeCommentAtRun, m_changeAtRun).EnabledIf(withChangeAtRun),
    });
}

COutportDlg::COutportDlg(Mode mode, std::vector<std::string> lines)
    : FormDialog{mode == Mode::Out ? EngineText::OutPort : EngineText::InPort} {
    SetLayout(Column{
        Form{Choice(Id::Channel, m_channel, std::move(lines))},
        Group{EngineText::Logic,
              Row{
                  Radio(EngineText::Off, m_logic, 0),
                  Radio(EngineText::On, m_logic, 1),
                  Stretch{},
              }},
        TimeoutRows(m_timeout, mode == Mode::In).ShownIf(mode == Mode::In),
    });
}

}  // namespace kep
