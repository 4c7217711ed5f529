#include "app/rundialogs/link_pages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "app/document/document.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/engine.h"
#include "engine/output/channels/output_facet.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/sheet_facet.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr long kLargestPort = 65535;

/// The number that the text begins with, as the standard conversion reads it; 0 for none.
long LeadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > kLargestPort)
            return value;
    }
    return value;
}

}  // namespace

CLinkTCPIPPage::CLinkTCPIPPage(CEngine& engine) : FormPage{TextId::Network}, m_engine{engine} {
    SetLayout(Column{
        Form{
            Field(Id::Host, m_host),
            Field(Id::Port, m_port).Width(6),
            Field(Id::Message, m_message),
        },
        Check(Id::AutoConnect, m_autoConnect),
        Row{
            Button(TextId::Connect, [this] { Connect(); }).EnabledIf([this] {
                return !m_connected;
            }),
            Button(TextId::Disconnect, [this] { Disconnect(); }).EnabledIf(&m_connected),
            Button(TextId::Send, [this] { Send(); }).EnabledIf(&m_connected),
            Stretch(),
        },
    });
}

void CLinkTCPIPPage::OnInit() {
    const TCPIP_STRUCT& link = m_engine.TCPIPGetStruct();
    m_host = link.host;
    m_port = fmt::format("{}", link.port);
    m_message = link.greeting;
    m_autoConnect = link.autoConnect;
    m_connected = m_engine.ICPIPIfConnected();
}

bool CLinkTCPIPPage::Store() {
    const long port = LeadingNumber(m_port);
    if (port > kLargestPort) {
        ShowMessage(fmt::format("The port must be a number from 0 to {}.", kLargestPort),
                    Buttons::Ok, Severity::Warning);
        return false;
    }
    // A paste brings the line's end or a tab along; the settings file keeps no control character.
    std::string host = Trim(m_host);
    if (std::ranges::any_of(host, [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        ShowMessage("The host must not hold a tab, a line break or another control character.",
                    Buttons::Ok, Severity::Warning);
        return false;
    }
    TCPIP_STRUCT& link = m_engine.TCPIPGetStruct();
    m_host = host;
    link.host = std::move(host);
    link.port = static_cast<std::uint16_t>(port);
    link.greeting = m_message;
    link.autoConnect = m_autoConnect;
    return true;
}

bool CLinkTCPIPPage::OnApply() {
    return Store();
}

void CLinkTCPIPPage::Connect() {
    if (!Store())
        return;
    if (!m_engine.ICPIPIfConnected())
        m_engine.TCPIPConnect();
    m_connected = m_engine.ICPIPIfConnected();
}

void CLinkTCPIPPage::Disconnect() {
    if (m_engine.ICPIPIfConnected())
        m_engine.ICPIPRelease();
    m_connected = m_engine.ICPIPIfConnected();
}

void CLinkTCPIPPage::Send() {
    if (!m_engine.ICPIPIfConnected())
        return;
    if (!m_engine.ICPIPPutData(m_message))
        ShowMessage(Tr(TextId::NetworkPeerGone));
    m_connected = m_engine.ICPIPIfConnected();
}

CDDELinkPage::CDDELinkPage(CEngine& engine)
    : CDDELinkPage{engine, Conversation::General, TextId::General} {
    SetLayout(Column{Texts(false), Buttons()});
}

CDDELinkPage::CDDELinkPage(CEngine& engine, Conversation conversation, Phrase title)
    : FormPage{std::move(title)}, m_engine{engine}, m_conversation{conversation} {}

form::Item CDDELinkPage::Texts(bool serviceFixed) {
    return Form{
        Field(Id::Service, m_service).EnabledIf([serviceFixed] { return !serviceFixed; }),
        Field(Id::Topic, m_topic),
        Field(Id::Item, m_item),
        Field(Id::Data, m_data),
    };
}

form::Item CDDELinkPage::Buttons() {
    const auto connected = [this] { return m_connected; };
    const auto canSend = [this] { return m_connected && !m_item.empty(); };
    const auto canConnect = [this] {
        return !m_connected && !m_service.empty() && !m_topic.empty();
    };
    // Each button first copies what was typed into the conversation, then acts on it.
    const auto then = [this](auto action) {
        return [this, action] {
            Apply();
            action();
            Apply();
        };
    };
    return Row{
        Button(TextId::Connect, then([this] { m_engine.DDEConnection(m_conversation); }))
            .EnabledIf(canConnect),
        Button(TextId::Disconnect, then([this] { m_engine.DDEDisconnection(m_conversation); }))
            .EnabledIf(connected),
        Button(TextId::Poke, then([this] { m_engine.DDEPoke(m_conversation); })).EnabledIf(canSend),
        Button(TextId::Request, [this] { Request(); }).EnabledIf(canSend),
        Button(Id::Execute, then([this] { m_engine.DDEExec(m_conversation, m_item); }))
            .EnabledIf(connected),
        Stretch(),
    };
}

void CDDELinkPage::OnInit() {
    const CONV_STRUCT& conversation = m_engine.GetDDEConv(m_conversation);
    m_service = conversation.service;
    m_topic = conversation.topic;
    m_item = conversation.item;
    m_data = conversation.data;
    Apply();
}

bool CDDELinkPage::OnApply() {
    Apply();
    return true;
}

void CDDELinkPage::Apply() {
    CONV_STRUCT& conversation = m_engine.GetDDEConv(m_conversation);
    conversation.service = m_service;
    conversation.topic = m_topic;
    conversation.item = m_item;
    conversation.data = m_data;
    m_connected = m_engine.IfDDEConnected(m_conversation);
}

void CDDELinkPage::Request() {
    Apply();
    if (std::optional<std::string> answer = m_engine.DDERequest(m_conversation, m_item)) {
        m_data = std::move(*answer);
        Apply();
    }
}

CAnstatLinkPage::CAnstatLinkPage(CEngine& engine)
    : CDDELinkPage{engine, Conversation::StatisticsData, "ANSTAT"} {
    SetLayout(Column{
        Texts(true),
        Group{Id::SeriesIn,
              Row{Radio(Id::Row, m_series, 0), Radio(Id::Column, m_series, 1), Stretch()}},
        Check(Id::OutputActualValues, m_actualValues),
        Buttons(),
    });
}

void CAnstatLinkPage::OnInit() {
    CDDELinkPage::OnInit();
    const StatisticsLink& link = m_engine.GetStatisticsLink();
    m_series = link.valueFirst ? 1 : 0;
    m_actualValues = link.on;
}

bool CAnstatLinkPage::OnApply() {
    StatisticsLink& link = m_engine.GetStatisticsLink();
    link.valueFirst = m_series == 1;
    link.on = m_actualValues;
    return true;
}

CIcampLinkPage::CIcampLinkPage(CEngine& engine) : FormPage{"ICAMP"}, m_engine{engine} {
    SetLayout(Column{
        Form{
            Field(Id::StartCommand, m_startCommands),
            Field(Id::EndCommand, m_endCommands),
        },
        Row{
            Button(TextId::Connect, [this] { Connect(true); }).EnabledIf([this] {
                return !m_connected;
            }),
            Button(TextId::Disconnect, [this] { Connect(false); }).EnabledIf(&m_connected),
            Stretch(),
        },
    });
}

void CIcampLinkPage::OnInit() {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    m_startCommands = control.runStartCommand;
    m_endCommands = control.runEndCommand;
    m_connected = m_engine.IfDDEConnected(Conversation::RunEvents);
}

bool CIcampLinkPage::OnApply() {
    CONTROL_STRUCT& control = m_engine.GetControl();
    control.runStartCommand = m_startCommands;
    control.runEndCommand = m_endCommands;
    return true;
}

void CIcampLinkPage::Connect(bool up) {
    if (up)
        m_engine.DDEConnection(Conversation::RunEvents);
    else
        m_engine.DDEDisconnection(Conversation::RunEvents);
    m_connected = m_engine.IfDDEConnected(Conversation::RunEvents);
}

namespace {

constexpr int kLargestOffset = 1000;

}  // namespace

CExcelLinkPage::CExcelLinkPage(CEngine& engine, bool fullMachine)
    : FormPage{TextId::Spreadsheet}, m_engine{engine}, m_fullMachine{fullMachine} {
    const auto offsets = [this] { return OffsetsApply(); };
    const bool* full = &m_fullMachine;
    const auto forget = [this] { ForgetAppending(); };
    SetLayout(Column{
        Row{
            Form{
                Choice(Id::Application, m_application, {Id::Excel, "1-2-3"}).OnChange([this] {
                    m_path = PathOf(m_application);
                }),
                Field(Id::Sheet, m_sheet),
                Field(Id::DataCell, m_dataCell),
                Field(Id::TitleCell, m_titleCell).ShownIf(full),
                Field(Id::Data, m_data),
            },
            Column{
                Group{Id::Cell,
                      Column{
                          Radio(Id::Auto, m_cellMode, 0).OnChange(forget),
                          Radio(Id::AssignCell, m_cellMode, 1).OnChange(forget),
                          Radio(Id::SelectedOnly, m_cellMode, 2).OnChange(forget),
                      }},
                Group{Id::SeriesIn, Row{Radio(Id::Row, m_series, 0).OnChange(forget),
                                        Radio(Id::Column, m_series, 1).OnChange(forget)}},
            },
        },
        Row{
            Check(Id::Append, m_append).OnChange(forget),
            Form{
                Field(Id::ColumnOffset, m_columnOffset).Spin(0, kLargestOffset).Width(5),
                Field(Id::RowOffset, m_rowOffset).Spin(0, kLargestOffset).Width(5),
            }
                .EnabledIf(offsets)
                .ShownIf(full),
            Stretch(),
        },
        Row{
            Check(Id::MultipleLine, m_multipleLine),
            Field(TextId::Lines, m_lineCount).Width(4).ShownIf([this] {
                return m_multipleLine && m_engine.IfOutputValueOnly(FormatTarget::Dde);
            }),
            Stretch(),
        },
        Row{
            Check(Id::AutoConnect, m_autoConnect),
            Field(Id::Path, m_path).EnabledIf(&m_autoConnect),
            Button(TextId::Browse, [this] { Browse(); }).EnabledIf(&m_autoConnect),
        },
        Row{
            Button(TextId::Connect,
                   [this] {
                       Apply();
                       m_engine.DDEConnection(Conversation::Sheet);
                       ForgetAppending();
                       Apply();
                   })
                .EnabledIf([this] { return !m_connected; }),
            Button(TextId::Disconnect,
                   [this] {
                       Apply();
                       m_engine.DDEDisconnection(Conversation::Sheet);
                       Apply();
                   })
                .EnabledIf(&m_connected),
            Button(TextId::Poke, [this] { Poke(); }).EnabledIf([this] {
                return m_connected && !m_dataCell.empty();
            }),
            Stretch(),
        },
    });
}

bool CExcelLinkPage::OffsetsApply() const {
    return m_append && m_cellMode == SheetSettings::kOwnCellMode;
}

std::string& CExcelLinkPage::PathOf(int application) {
    SheetSettings& sheet = m_engine.GetSheetSettings();
    return application == 1 ? sheet.secondPath : sheet.excelPath;
}

void CExcelLinkPage::ForgetAppending() {
    m_engine.GetSheetPosition().runDone = false;
}

void CExcelLinkPage::OnInit() {
    const CONV_STRUCT& conversation = m_engine.GetDDEConv(Conversation::Sheet);
    const SheetSettings& sheet = m_engine.GetSheetSettings();
    m_application = conversation.cellStyle == CellStyle::LetterNumber ? 1 : 0;
    m_autoConnect = conversation.connect;
    m_sheet = conversation.topic;
    m_dataCell = conversation.item;
    m_titleCell = conversation.item2;
    m_data = conversation.data;
    m_cellMode = sheet.mode;
    m_series = sheet.format;
    m_append = sheet.append;
    m_multipleLine = sheet.multipleLine;
    m_columnOffset = fmt::format("{}", sheet.columnIncrement);
    m_rowOffset = fmt::format("{}", sheet.rowIncrement);
    m_lineCount = fmt::format("{}", sheet.multipleCount);
    m_path = PathOf(m_application);
    m_connected = m_engine.IfDDEConnected(Conversation::Sheet);
}

void CExcelLinkPage::Apply() {
    PathOf(m_application) = m_path;
    CONV_STRUCT& conversation = m_engine.GetDDEConv(Conversation::Sheet);
    conversation.cellStyle = m_application == 1 ? CellStyle::LetterNumber : CellStyle::RowColumn;
    conversation.connect = m_autoConnect;
    conversation.topic = m_sheet;
    conversation.item = m_dataCell;
    conversation.item2 = m_titleCell;
    conversation.data = m_data;
    SheetSettings& sheet = m_engine.GetSheetSettings();
    sheet.mode = m_cellMode;
    sheet.format = m_series;
    sheet.append = m_append;
    sheet.multipleLine = m_multipleLine;
    sheet.columnIncrement = ToInt(m_columnOffset);
    sheet.rowIncrement = ToInt(m_rowOffset);
    m_connected = m_engine.IfDDEConnected(Conversation::Sheet);
}

bool CExcelLinkPage::OnApply() {
    Apply();
    m_engine.GetSheetSettings().multipleCount = ToInt(m_lineCount);
    return true;
}

void CExcelLinkPage::Poke() {
    Apply();
    if (const std::optional<SheetCell> cell = m_engine.GetDDEColRow(m_dataCell))
        m_engine.DDEPoke(Conversation::Sheet, m_engine.SetDDEColRow(cell->column, cell->row),
                         m_data);
    Apply();
}

void CExcelLinkPage::Browse() {
    const std::optional<std::filesystem::path> chosen = Desktop::Current().ChooseFile(
        {.filter = "*.*|*.*||", .defaultExtension = "*", .name = "*.*"});
    if (chosen)
        m_path = PathOf(m_application) = chosen->string();
}

CFormFitLinkPage::CFormFitLinkPage(CEngine& engine, bool& autoStart)
    : FormPage{"FormFit"}, m_engine{engine}, m_autoStart{autoStart} {
    SetLayout(Column{
        Row{
            Button(Id::Start,
                   [this] {
                       m_engine.AutomationInit(0);
                       m_active = m_engine.AutomationIfActive();
                   })
                .EnabledIf([this] { return !m_active; })
                .Named("StartFormFit"),
            Button(Id::Close,
                   [this] {
                       m_engine.AutomationTerminate();
                       m_active = m_engine.AutomationIfActive();
                   })
                .EnabledIf(&m_active)
                .Named("CloseFormFit"),
            Stretch(),
        },
        Check(Id::AutoStart, m_autoStart),
    });
}

void CFormFitLinkPage::OnInit() {
    m_active = m_engine.AutomationIfActive();
}

bool RunLinkSheet(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CSystemSettings& settings = doc.Settings();
    const bool larger = settings.IsModelSeries3() || settings.IsModelSeries4();
    bool autoStart = settings.system.autoFormFit;
    CExcelLinkPage sheetPage{engine, !settings.IsSmallModel() && !settings.IsModelSeries1()};
    CLinkTCPIPPage networkPage{engine};
    CDDELinkPage generalPage{engine};
    CAnstatLinkPage anstatPage{engine};
    CIcampLinkPage icampPage{engine};
    CFormFitLinkPage formFitPage{engine, autoStart};

    CKESheet sheet{TextId::Link, 0, SheetButtons::Close};
    sheet.AddPage(sheetPage);
    if (larger) {
        if (engine.TCPIPGetType() != TcpRole::Off)
            sheet.AddPage(networkPage);
        sheet.AddPage(generalPage);
        sheet.AddPage(anstatPage);
        sheet.AddPage(icampPage);
        sheet.AddPage(formFitPage);
    }
    const bool closed = sheet.DoModal();
    if (closed) {
        settings.system.autoFormFit = autoStart;
        engine.InitDDESetPos(SheetRestart::Never);
    }
    doc.UpdateAllViews(Hint::Overlay);
    return closed;
}

bool RunNetworkSheet() {
    CLinkTCPIPPage page{App().Engine()};
    CKESheet sheet{TextId::Link, 0, SheetButtons::Close};
    sheet.AddPage(page);
    return sheet.DoModal();
}

}  // namespace kep
