// The file through which an outside statistics program takes results, in blocks of a START line,
// DATA lines and an END line. That program may take the file away at any time, so the file goes by
// another name while a block is incomplete.
#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/channels/output_state.h"
#include "engine/output/link_settings.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kComplete = "qccalc.spc";
constexpr std::string_view kInProgress = "qctemp.spc";

constexpr std::size_t kProgramWidth = 20;
constexpr std::size_t kNameWidth = 32;
constexpr int kDecimals = 6;

/// Never over another file. What stays behind goes out with the next block.
void Rename(const CEngine& engine, std::string_view from, std::string_view to) {
    const std::filesystem::path folder = engine.GetResultFolder();
    std::error_code ignored;
    if (!FileExists(folder / to))
        std::filesystem::rename(folder / from, folder / to, ignored);
}

/// The program's name without its folder, whichever separator a stored path uses.
std::string_view ProgramName(std::string_view path) {
    const auto folderEnd = path.find_last_of("/\\");
    return folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1);
}

/// The name field is as wide as a name, not a path; the path after it is where this system keeps
/// the program's results, so that the statistics program can open it.
std::string StartLine(const CEngine& engine) {
    const std::string name{ProgramName(engine.GetFileName())};
    return fmt::format("START,{},{}, {}", PadRight(Left(name, kProgramWidth), kProgramWidth),
                       (engine.GetResultFolder() / name).lexically_normal().string(),
                       get_date_time());
}

/// The statistics program expects the length factor on every value, angles included.
std::string DataLine(const CResult& result, double factor) {
    const auto number = [&](double value) {
        return fmt::format("{:.{}f}", value * factor, kDecimals);
    };
    return fmt::format("DATA,{},{},{},{},{},{}, {}",
                       PadRight(result.m_strName + " " + result.m_strTitle, kNameWidth),
                       number(result.m_dActual), number(result.m_dNominal), number(result.m_dPlus),
                       number(0.0 - result.m_dMinus), static_cast<int>(result.m_wType), kDecimals);
}

}  // namespace

// Within the operator's record, a block that another sender opens and closes is only its lines.
void OutputFacet::OutStart(OutputChannel channel, ExchangeFile file) {
    if (channel != OutputChannel::Exchange ||
        (file == ExchangeFile::Common && m_state->exchangeRecordHeld))
        return;
    if (file == ExchangeFile::Common) {
        Rename(Engine(), kComplete, kInProgress);
        std::error_code absent;
        const auto size =
            std::filesystem::file_size(m_state->files.Folder(Engine()) / kInProgress, absent);
        m_state->exchangeBlock = {.start = absent ? 0 : size, .lost = false};
        m_state->exchangeBlockOpen = true;
    }
    OutSPCString(file, StartLine(Engine()));
}

void OutputFacet::OutEnd(OutputChannel channel, ExchangeFile file) {
    if (channel != OutputChannel::Exchange ||
        (file == ExchangeFile::Common && m_state->exchangeRecordHeld))
        return;
    OutSPCString(file, "END," + get_date_time());
    if (file == ExchangeFile::Common) {
        // A block that lost a line is taken back whole, so that none is handed over in part.
        if (m_state->exchangeBlockOpen && m_state->exchangeBlock.lost) {
            std::error_code ignored;
            std::filesystem::resize_file(m_state->files.Folder(Engine()) / kInProgress,
                                         m_state->exchangeBlock.start, ignored);
        }
        m_state->exchangeBlockOpen = false;
        Rename(Engine(), kInProgress, kComplete);
    }
}

void OutputFacet::CloseExchangeBlock() {
    if (m_state->exchangeBlockOpen && !m_state->exchangeRecordHeld)
        OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
}

void OutputFacet::StartSpcRecord() {
    CloseExchangeBlock();
    OutStart(OutputChannel::Exchange, ExchangeFile::Common);
    m_state->exchangeRecordHeld = true;
}

void OutputFacet::EndSpcRecord() {
    if (!m_state->exchangeRecordHeld)
        return;
    m_state->exchangeRecordHeld = false;
    OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
}

bool OutputFacet::IsSpcRecordOpen() const {
    return m_state->exchangeRecordHeld;
}

bool OutputFacet::OutSPCString(ExchangeFile file, std::string_view text) {
    const std::filesystem::path folder = m_state->files.Folder(Engine());
    const bool written =
        file == ExchangeFile::Own
            ? AppendLines(m_state->files.Named(Engine(), ".spc"), {std::string{text}})
            : AppendLines(folder / kInProgress, {std::string{text}}, folder / kComplete);
    if (file == ExchangeFile::Common && !written)
        m_state->exchangeBlock.lost = true;
    return written;
}

bool OutputFacet::OutSPCStep(ExchangeFile file, const CResult& result) {
    const double factor = Engine().GetControl().unitFactor;
    const bool written = OutSPCString(file, DataLine(result, factor));
    if (m_state->link.on)
        SendOverStatisticsLink(result.m_dActual * factor);
    return written;
}

void OutputFacet::SendOverStatisticsLink(double value) {
    CEngine& engine = Engine();
    if (engine.IfHeaderNeeded()) {
        engine.SetHeaderNeeded(false);
        m_state->linkValueNumber = 1;
    }
    const int number = m_state->linkValueNumber++;
    const int run = engine.GetRunCounter();
    const bool valueFirst = m_state->link.valueFirst;

    CONV_STRUCT& conversation = engine.GetDDEConv(Conversation::StatisticsData);
    conversation.item =
        fmt::format("VarData({},*,{})", valueFirst ? number : run, valueFirst ? run : number);
    conversation.data =
        fmt::format("{:.{}f}", value, std::max(engine.GetControl().displayDigits, 0));
    if (engine.IfDDEConnected(Conversation::StatisticsData))
        engine.DDEPoke(Conversation::StatisticsData);
}

StatisticsLink& OutputFacet::GetStatisticsLink() {
    return m_state->link;
}

}  // namespace kep
