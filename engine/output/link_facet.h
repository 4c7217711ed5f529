// The links over which results leave and commands arrive: conversations, network, serial port.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

class Archive;
class CAutomationLink;
class CComPort;
enum class Conversation;
enum class TcpRole : std::uint16_t;
struct CONV_STRUCT;
struct SheetPosition;
struct SheetSettings;
struct TCPIP_STRUCT;

class LinkFacet : public Facet<LinkFacet> {
public:
    LinkFacet();
    ~LinkFacet() override;

    CONV_STRUCT& GetDDEConv(Conversation conversation);
    SheetSettings& GetSheetSettings();
    SheetPosition& GetSheetPosition();
    /// The name of a cell, in the style of the spreadsheet conversation.
    std::string SetDDEColRow(int column, int row);

    virtual bool IfDDEConnected(Conversation conversation);
    virtual bool DDEConnection(Conversation conversation);
    virtual bool DDEDisconnection(Conversation conversation);
    /// Whether the conversation's partner program runs: some program offers its service.
    virtual bool IfDDEServiceRunning(Conversation conversation);
    /// Asks for the conversation's item, and keeps the answer as its data.
    virtual bool DDECheck(Conversation conversation);
    virtual bool DDEExec(Conversation conversation, std::string_view command);
    /// The data and the item that are not given are the conversation's own. False when it is not
    /// connected, when either is empty, and when the partner refuses; only a cell named to the
    /// spreadsheet's conversation takes an empty text, which clears it.
    virtual bool DDEPoke(Conversation conversation);
    virtual bool DDEPoke(Conversation conversation, std::string_view data);
    virtual bool DDEPoke(Conversation conversation, std::string_view item, std::string_view data);
    virtual std::optional<std::string> DDERequest(Conversation conversation, std::string_view item);

    /// Offers the engine's own service to other programs. Without a session bus it quietly
    /// fails; a bus that refuses the service is reported.
    virtual bool DDEInit();
    /// Withdraws the service and ends every conversation.
    void CloseLinks();

    // The engine's own service

    /// Runs a command that a partner sent: "CLD" and a part program loads it while the engine is
    /// idle, "CRN" runs the program, "CRS" and a number runs that section, "CCS" and a text makes
    /// it the pending command. 0 when it was carried out, 1 when it is unknown, refused or failed.
    virtual int ExecCommand(std::string_view command);
    /// ExecCommand, with its answer in the item "Status".
    virtual void DDEExecCommand(std::string_view command);
    virtual void DDESetCommandStatus(int status);
    virtual void DDESetCommandMsg(std::string_view message);
    virtual void DDEPokeCommand(std::string_view command);
    virtual std::string DDEGetPokeCommand();
    /// Slot 0 holds what partners send; slot 1 is free for the program.
    const std::string& GetCommand(int slot) const;
    void SetCommand(int slot, std::string_view command);
    void ResetCommand(int slot);
    /// The text of one of the service's items; nothing for an item it lacks.
    std::optional<std::string> GetServiceItem(std::string_view topic, std::string_view item) const;

    // The form-fitting program

    CAutomationLink& GetAutomationLink();
    /// To the server on the session bus.
    bool ConnectAutomation();
    /// The number of command names while connected, else 0.
    int AutomationCommandTotal();
    /// One measured point, in the display unit; false when not connected.
    bool AutomationExecCommand(double x, double y, double z);
    /// A command of FormFitCommand; false when not connected.
    bool AutomationExecCommand(int command, std::string_view text, double value);

    // The network

    TCPIP_STRUCT& TCPIPGetStruct();
    TcpRole TCPIPGetType() const;
    /// The link's settings file in that folder.
    bool TCPIPOpen(const std::filesystem::path& folder);
    /// The same, saying in `problem` what is wrong with a file that is there but was not read.
    bool TCPIPOpen(const std::filesystem::path& folder, std::string& problem);
    bool TCPIPSave(const std::filesystem::path& folder);
    void TCPIPSerialize(Archive& archive);
    bool TCPIPConnect();
    /// Takes and greets the peers that wait; whether one is connected.
    bool ICPIPIfConnected();
    /// Whether a server has a peer waiting to be taken.
    bool ICPIPWaitConnect();
    /// Whether a peer has sent something that has not been read. A peer that has gone is dropped.
    bool ICPIPWaitData();
    /// What the peer sent last, at most 1000 bytes; nothing when nobody sent anything.
    std::optional<std::string> ICPIPGetData();
    /// Whether that text goes on from a read of its peer as long as a read may be.
    bool ICPIPDataContinues() const;
    /// More from the peer that sent last, where it has sent more; no other peer is read.
    std::optional<std::string> ICPIPGetMoreData();
    /// To the peer that sent last, or the first; false without a peer or when the write fails.
    bool ICPIPPutData(std::string_view text);
    /// What the peer sent last gets no answer, so no answer to it is pending.
    void ICPIPNoAnswer();
    /// Runs a received text as a text-program command.
    bool ICPIPPrecessCommand(std::string_view text);
    /// Takes a waiting peer, or runs what one sent. Nothing calls it: peers command the machine
    /// only through a step that waits for their message.
    void ICPIPLoop();
    void ICPIPRelease();
    /// Set while a step waits for a message; the run then asks that step once a second.
    void TCPIPEnableWaitData(bool waiting);
    bool TCPIPIfWaitData() const;

    // The serial port for results

    /// Opens COM`number` for results, in place of any port opened before.
    bool OpenComPort(int number);
    void CloseComPort();
    virtual bool IfComPortOpened();
    virtual bool SendComString(std::string_view text);
    /// A line that ends in a carriage return, waited for up to 100 s.
    bool GetComString(std::string& line);
    /// Null until a port has been opened.
    CComPort* GetComPort();
    /// Lets the operator change the open port's line settings; false without an open port, when
    /// the operator cancels or the port refuses them.
    bool SetupComPort();

    /// The host's chance to listen to a serial port on a thread of its own.
    virtual void StartComThread();
    virtual void StopComThread();

protected:
    void InitConversations();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
