// The links over which results leave and commands arrive: conversations, network, serial port.
#pragma once

#include <filesystem>
#include <string>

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
    /// Offers the engine's own service to other programs.
    virtual bool DDEInit();

    TCPIP_STRUCT& TCPIPGetStruct();
    /// The link's settings file in that folder.
    bool TCPIPOpen(const std::filesystem::path& folder);
    bool TCPIPSave(const std::filesystem::path& folder);
    bool TCPIPConnect();

    /// Opens COM`number` for results.
    bool OpenComPort(int number);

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
