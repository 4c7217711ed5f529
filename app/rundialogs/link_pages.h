// The pages that set up the links over which results leave the machine.
#pragma once

#include <string>

#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;
class CKEDoc;
enum class Conversation;

/// The network link: its peer, a greeting, and buttons that open, close and try it at once.
class CLinkTCPIPPage : public FormPage {
public:
    explicit CLinkTCPIPPage(CEngine& engine);

private:
    void OnInit() override;
    bool OnApply() override;
    /// False, with a message, for a port that does not fit.
    bool Store();
    void Connect();
    void Disconnect();
    void Send();

    CEngine& m_engine;
    std::string m_host;
    std::string m_port;
    std::string m_message;
    bool m_autoConnect = false;
    bool m_connected = false;
};

/// A conversation typed in by hand and tried out at once: connect, poke, request and execute.
class CDDELinkPage : public FormPage {
public:
    explicit CDDELinkPage(CEngine& engine);

protected:
    /// The layout is the deriving page's, made of the two parts below.
    CDDELinkPage(CEngine& engine, Conversation conversation, Phrase title);
    form::Item Texts(bool serviceFixed);
    form::Item Buttons();

    void OnInit() override;
    bool OnApply() override;
    /// Copies the texts into the conversation and asks whether it is up.
    void Apply();

    CEngine& m_engine;
    const Conversation m_conversation;
    std::string m_service;
    std::string m_topic;
    std::string m_item;
    std::string m_data;
    bool m_connected = false;

private:
    void Request();
};

/// The statistics program's data conversation. Its texts reach the conversation only through
/// the buttons; Close keeps the way the values are sent.
class CAnstatLinkPage : public CDDELinkPage {
public:
    explicit CAnstatLinkPage(CEngine& engine);

private:
    void OnInit() override;
    bool OnApply() override;

    int m_series = 0;
    bool m_actualValues = false;
};

/// The conversation that hears of the start and the end of each run, and the commands sent then.
class CIcampLinkPage : public FormPage {
public:
    explicit CIcampLinkPage(CEngine& engine);

private:
    void OnInit() override;
    bool OnApply() override;
    void Connect(bool up);

    CEngine& m_engine;
    std::string m_startCommands;
    std::string m_endCommands;
    bool m_connected = false;
};

/// Where results go in the spreadsheet, and the conversation through which they go.
class CExcelLinkPage : public FormPage {
public:
    CExcelLinkPage(CEngine& engine, bool fullMachine);

private:
    void OnInit() override;
    bool OnApply() override;
    void Apply();
    void Poke();
    void Browse();
    /// The path edit shows the path of the application chosen.
    std::string& PathOf(int application);
    /// A change in the layout starts the next run again at the first data cell.
    void ForgetAppending();
    bool OffsetsApply() const;

    CEngine& m_engine;
    const bool m_fullMachine;
    int m_application = 0;
    std::string m_path;
    bool m_autoConnect = false;
    std::string m_sheet;
    std::string m_dataCell;
    std::string m_titleCell;
    std::string m_data;
    int m_cellMode = 0;
    bool m_append = false;
    std::string m_columnOffset;
    std::string m_rowOffset;
    bool m_multipleLine = false;
    int m_series = 0;
    std::string m_lineCount;
    bool m_connected = false;
};

/// Starts and ends the link to the form-fitting program, and whether it starts with kep.
class CFormFitLinkPage : public FormPage {
public:
    CFormFitLinkPage(CEngine& engine, bool& autoStart);

private:
    void OnInit() override;

    CEngine& m_engine;
    bool& m_autoStart;
    int m_command = 0;
    bool m_active = false;
};

/// The network page alone; true when the operator confirmed it.
bool RunNetworkSheet();
/// The spreadsheet page, and on the larger machines the other links; whether it was confirmed.
bool RunLinkSheet(CKEDoc& doc);

}  // namespace kep
