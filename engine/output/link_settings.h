// How the engine reaches other programs: conversations, the spreadsheet and the network.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kep {

/// The network link's settings, in the settings folder.
inline constexpr std::string_view kNetworkFile = "network.pst";

/// The engine has ten conversations; these have a use.
enum class Conversation {
    General = 0,
    Sheet = 1,
    SheetSystem = 2,  ///< Asks the spreadsheet for its selection.
    Statistics = 3,
    RunEvents = 4,  ///< Hears of the start and the end of each run.
    StatisticsData = 5,
    Command = 6,  ///< The DDE Command step's own.
};

inline constexpr int kConversationCount = 10;

enum class CellStyle {
    RowColumn = 0,     ///< R5C1
    LetterNumber = 1,  ///< A5, as any other value
};

struct CONV_STRUCT {
    std::string service;
    std::string topic;
    std::string item;   ///< Of the spreadsheet: the first data cell.
    std::string item2;  ///< Of the spreadsheet: the header cell.
    std::string data;
    CellStyle cellStyle = CellStyle::RowColumn;
    bool connect = false;  ///< At start-up.
};

/// The executables that programs may start, and those they may not, as the operator answered:
/// full paths, separated by "|".
struct StartApprovals {
    std::string approved;
    std::string refused;
};

/// How results are laid out in the spreadsheet.
struct SheetSettings {
    static constexpr int kOwnCellMode = 1;
    static constexpr int kSelectionMode = 2;

    bool RunsAlongRow() const { return format == 0; }

    std::string excelPath;
    StartApprovals approvals;  ///< Of the spreadsheet program, and of any other a program names.
    std::string secondPath;  ///< Of the spreadsheet program that names cells by letter and number.
    std::string rowLetter = "R";
    std::string columnLetter = "C";
    int cellInput = 0;
    int format = 0;  ///< 0: a part's values run along a row; 1: down a column.
    int mode = 0;    ///< 0: from the first data cell; 1: each result's own; 2: from the selection.
    int rowIncrement = 0;
    int columnIncrement = 0;
    bool append = true;
    bool multipleLine = false;
    int multipleCount = 3;
};

/// Where the output to the spreadsheet stands. Rows and columns count from 1.
struct SheetPosition {
    int row = 1;
    int column = 1;
    int startRow = 1;  ///< The first cell of the current record.
    int startColumn = 1;
    int blockCount = 0;  ///< Values written in the current block of the multiple-line layout.
    int rowOffset = 0;   ///< By which the results' own cells have moved on from run to run.
    int columnOffset = 0;
    int setIndex = 0;      ///< Sets written in the current record.
    int setWidth = 1;      ///< Cells of a set: the spreadsheet format's columns.
    int selectedRow = -1;  ///< The selection last taken as the first cell; -1 for none.
    int selectedColumn = -1;
    int direction = 0;     ///< Of a record that starts at the selection; as SheetSettings::format.
    bool runDone = false;  ///< A run has ended since the program was made, opened or changed.
    bool newProgram = true;  ///< The position has not been set since then.
};

enum class TcpRole : std::uint16_t { Off = 0, Client = 1, Server = 2 };

struct TCPIP_STRUCT {
    TcpRole type = TcpRole::Client;
    std::uint16_t port = 8510;
    std::uint16_t channelCount = 2;
    bool autoConnect = false;
    std::string host = "127.0.0.1";
    std::string greeting = "WELCOME";  ///< Sent to each peer that a server accepts.
    /// How long a server's peer may stay silent and keep its place when another waits for one.
    /// Kept in the profile, not in the link's settings file.
    std::int32_t silentSeconds = 60;
    /// Whether a server serves peers on this machine that run as another user than kep does.
    /// Kept in the profile.
    bool otherUsers = false;
};

}  // namespace kep
