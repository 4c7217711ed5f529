// The links over which results leave and commands arrive: conversations, network, serial port.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

enum class Conversation;
struct CONV_STRUCT;
struct SheetPosition;
struct SheetSettings;
struct TCPIP_STRUCT;

class LinkFacet : public Facet<LinkFacet> {
public:
    LinkFacet();

    CONV_STRUCT& GetDDEConv(Conversation conversation);
    SheetSettings& GetSheetSettings();
    SheetPosition& GetSheetPosition();
    /// The name of a cell, in the style of the spreadsheet conversation.
    std::string SetDDEColRow(int column, int row);

    virtual bool IfDDEConnected(Conversation conversation);
    virtual bool DDEConnection(Conversation conversation);
    virtual bool DDEDisconnection(Conversation conversation);
    /// Asks for the conversation's item, and keeps the answer as its data.
    virtual bool DDECheck(Conversation conversation);
    virtual bool DDEExec(Conversation conversation, std::string_view command);
    /// The data and the item that are not given are the conversation's own. False when it is not
    /// connected, when either is empty, and when the partner refuses.
    virtual bool DDEPoke(Conversation conversation);
    virtual bool DDEPoke(Conversation conversation, std::string_view data);
    virtual bool DDEPoke(Conversation conversation, std::string_view item, std::string_view data);
    virtual std::optional<std::string> DDERequest(Conversation conversation, std::string_view item);

    /// Offers the engine's own service to other programs.
    virtual bool DDEInit();

    TCPIP_STRUCT& TCPIPGetStruct();
    /// The link's settings file in that folder.
    bool TCPIPOpen(const std::filesystem::path& folder);
    bool TCPIPSave(const std::filesystem::path& folder);
    bool TCPIPConnect();
    bool ICPIPIfConnected() const;
    /// Whether a peer has sent something that has not been read.
    bool ICPIPWaitData();
    /// Set while a step waits for a message; the run then asks that step once a second.
    void TCPIPEnableWaitData(bool waiting);
    bool TCPIPIfWaitData() const;

    /// Opens COM`number` for results.
    bool OpenComPort(int number);
    virtual bool IfComPortOpened();
    virtual bool SendComString(std::string_view text);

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
