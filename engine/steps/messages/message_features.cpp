#include "engine/steps/messages/message_features.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "devbase/motion/motion.h"
#include "devbase/motion/stage_travel.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/message_box.h"
#include "engine/core/records/format.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"
#include "engine/output/links/network_link.h"
#include "engine/tools/finders/edge_struct.h"
#include "platform/log.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {

/// The arguments of a command: what follows its first "(", cut into fields at separators.
class MessageArguments {
public:
    explicit MessageArguments(std::string_view message) : m_message(message) {
        const std::size_t open = message.find('(');
        if (open != std::string_view::npos)
            m_rest = message.substr(open + 1);
        else
            m_failed = true;
    }

    /// The text up to the next `separator`, which is passed over; nothing when it is missing.
    std::optional<std::string_view> Next(char separator) {
        if (m_failed)
            return std::nullopt;
        const std::size_t at = m_rest.find(separator);
        if (at == std::string_view::npos) {
            m_failed = true;
            return std::nullopt;
        }
        const std::string_view field = m_rest.substr(0, at);
        m_rest.remove_prefix(at + 1);
        return field;
    }

    /// The whole command, for the log.
    std::string_view Message() const { return m_message; }

private:
    std::string_view m_message;
    std::string_view m_rest;
    bool m_failed = false;
};

namespace {

constexpr Milliseconds kHour = 1h;
/// Reads of one over-long message that are thrown away in one run of the step.
constexpr int kMostDroppedReads = 1000;

/// Upper case in ASCII only, whatever bytes the peer sent, and without the blanks around it.
std::string Normalised(std::string_view message) {
    std::string text = Trim(message);
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool KeepsAxis(std::string_view field) {
    return field.find('?') != std::string_view::npos;
}

bool HoldsNumber(std::string_view field) {
    return TakeDouble(field).has_value();
}

enum class Command {
    Pause,
    End,
    Next,
    Goto,
    Timeout,
    TotalLine,
    CurLine,
    ConvertPixel,
    CurPos,
    MoveAbsAxis,
    MoveIncAxis,
    MoveAbs,
    MoveInc,
    CurDrf,
    Unknown,
};

/// In the order in which they are tried: the longer keywords come before those they contain.
constexpr std::array<std::pair<std::string_view, Command>, 14> kKeywords{{
    {"PROGRAM.PAUSE", Command::Pause},
    {"PROGRAM.END", Command::End},
    {"PROGRAM.NEXT", Command::Next},
    {"PROGRAM.GOTO", Command::Goto},
    {"PROGRAM.TIMEOUT", Command::Timeout},
    {"PROGRAM.TOTALLINE", Command::TotalLine},
    {"PROGRAM.CURLINE", Command::CurLine},
    {"PROGRAM.CONVERTPIXEL", Command::ConvertPixel},
    {"PROGRAM.CURPOS", Command::CurPos},
    {"PROGRAM.MOVEABSAXIS", Command::MoveAbsAxis},
    {"PROGRAM.MOVEINCAXIS", Command::MoveIncAxis},
    {"PROGRAM.MOVEABS", Command::MoveAbs},
    {"PROGRAM.MOVEINC", Command::MoveInc},
    {"PROGRAM.CURDRF", Command::CurDrf},
}};

Command CommandOf(std::string_view message) {
    for (const auto& [keyword, command] : kKeywords)
        if (message.find(keyword) != std::string_view::npos)
            return command;
    return Command::Unknown;
}

double& Coordinate(CDPoint& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

std::optional<CDPoint> StageAt(CMotion* motion) {
    if (!motion)
        return std::nullopt;
    CDPoint at;
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<double> value = motion->FlyPos(axis);
        if (!value)
            return std::nullopt;
        Coordinate(at, axis) = *value;
    }
    return at;
}

/// A name that is neither "MCS" nor a frame nor a step would be taken for the last frame, or for
/// none: a position in it would be read as the machine's.
bool NamesAFrame(const CEngine& engine, std::string_view frame) {
    return frame == kBaseFrameName || engine.FindFrame(frame) >= 0 || engine.FindItem(frame) >= 0;
}

/// A position on the machine in the coordinates of `frame`. "MCS" names the machine's own, as in
/// the moves, not the base frame where the program was begun: what a peer reads, it can move to.
void IntoFrame(CEngine& engine, std::string_view frame, CDPoint& point) {
    if (frame != kBaseFrameName)
        engine.GetFrame(frame, point);
}

std::string Fixed(double value) {
    return fmt::format("{:.6f}", value);
}

/// The frame and the three fields of a move in a frame, where "?" keeps an axis.
struct FrameMove {
    std::string frame;
    std::array<std::string_view, 3> fields;

    static std::optional<FrameMove> Read(MessageArguments& arguments) {
        const auto frame = arguments.Next(',');
        const std::array fields{arguments.Next(','), arguments.Next(','), arguments.Next(')')};
        if (!frame || !fields[2])
            return std::nullopt;
        return FrameMove{Trim(*frame), {*fields[0], *fields[1], *fields[2]}};
    }

    /// "MCS", or no name at all: the machine's own coordinates, as in the positions answered.
    bool InMachine() const { return frame.empty() || frame == kBaseFrameName; }
    std::string_view Field(int axis) const { return fields.at(static_cast<std::size_t>(axis)); }
};

}  // namespace

Milliseconds GetMsgStep::Timeout() const {
    const double milliseconds = TimeoutMilliseconds();
    if (milliseconds < 0.0)
        return kHour;
    constexpr double kLongest = std::numeric_limits<std::uint32_t>::max();
    return Milliseconds{static_cast<std::int64_t>(std::trunc(std::fmin(milliseconds, kLongest)))};
}

// What the step does is what the peer sends; the step itself has nothing to set up.
CGetMsgFeature::CGetMsgFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::GetMsg, {.hasSetup = false}} {}

bool CGetMsgFeature::Prepare(CItem& item, Origin) {
    GetMsgStep{item}.SetTimeoutMilliseconds(-1.0);
    item.m_dData = -1.0;
    return true;
}

std::string CGetMsgFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ( {} )", GetItemName(),
                       Truncate(GetMsgStep{item}.TimeoutMilliseconds()));
}

void CGetMsgFeature::EndWait() {
    Engine().TCPIPEnableWaitData(false);
    Engine().EnableWaitTime(false);
    m_wait.waiting = false;
}

// A move has no answer, and a peer reads one answer for each query it sends: a refused move
// fails the line, as a wrong axis does, and the log says why.
bool CGetMsgFeature::Refuse(std::string_view message) {
    Log(fmt::format("Not moved, outside the stage's travel: {}", message));
    return false;
}

bool CGetMsgFeature::RefuseFrame(std::string_view message) {
    Log(fmt::format("Not moved, no such frame: {}", message));
    return false;
}

bool CGetMsgFeature::RefuseQuery(std::string_view message) {
    Log(fmt::format("Not answered, no such frame: {}", message));
    return false;
}

bool CGetMsgFeature::Reply(std::string_view text) {
    m_replied = true;
    Engine().ICPIPPutData(text);
    return true;
}

// The rest of a long message is read from the peer that sent it alone: what another peer sent
// meanwhile is a message of its own.
std::optional<std::string> CGetMsgFeature::ReadMessage() {
    CEngine& engine = Engine();
    std::string message = engine.ICPIPGetData().value_or("");
    const bool continues = engine.ICPIPDataContinues();
    if (!continues && message.size() < CNetworkLink::kMostMessage)
        return message;
    // No command is that long: the whole message goes, however many reads it takes.
    for (int n = 0; message.size() >= CNetworkLink::kMostMessage && n < kMostDroppedReads; ++n) {
        std::optional<std::string> more = engine.ICPIPGetMoreData();
        if (!more)
            break;
        message = std::move(*more);
    }
    if (continues)
        return std::nullopt;
    return std::string{};
}

bool CGetMsgFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    if (!engine.ICPIPIfConnected()) {
        if (engine.TCPIPIfWaitData() || m_wait.waiting) {
            // The peer has gone during the wait: the run goes on after the step.
            EndWait();
            engine.SetRunLine(engine.GetRunLine() + 1);
        }
        EngineMessageBox("Please check network link");
        return true;
    }
    if (!engine.TCPIPIfWaitData()) {
        if (m_wait.waiting) {  // Someone else ended the wait.
            m_wait.waiting = false;
            return true;
        }
        for (int n = 0; n < kMostDroppedReads && engine.ICPIPWaitData(); ++n) {
            ReadMessage();  // What came before the wait is not a command for it.
            engine.ICPIPNoAnswer();
        }
        const Milliseconds timeout = GetMsgStep{item}.Timeout();
        engine.TCPIPEnableWaitData(true);
        m_wait = {.waiting = true, .start = Now(), .timeout = timeout};
        engine.SetWaitTime(timeout);
        engine.EnableWaitTime(true);
        return false;
    }
    if (!engine.ICPIPWaitData()) {
        if (Since(m_wait.start) > m_wait.timeout) {
            EndWait();
            engine.SetRunLine(engine.GetRunLine() + 1);
        }
        return true;
    }
    const std::optional<std::string> message = ReadMessage();
    m_wait.waiting = false;
    if (!message) {
        engine.ICPIPNoAnswer();
        return true;  // Answered when it began.
    }
    // A move, a step of the run or a refused query is not answered: the peer waits for nothing.
    m_replied = false;
    const bool handled = Handle(Normalised(*message), run);
    if (!m_replied)
        engine.ICPIPNoAnswer();
    return handled;
}

bool CGetMsgFeature::Handle(std::string_view message, RUN_STRUCT& run) {
    MessageArguments arguments{message};
    switch (CommandOf(message)) {
    case Command::Pause: return PauseForOperator();
    case Command::End: return EndProgram(run);
    case Command::Next: return NextLine(run);
    case Command::Goto: return GoToLine(arguments);
    case Command::Timeout: return RestartTimeout(arguments);
    case Command::TotalLine: return Reply(fmt::format("{}", Engine().GetTotal()));
    case Command::CurLine: return Reply(fmt::format("{}", Engine().GetRunLine()));
    case Command::ConvertPixel: return ConvertPixel(arguments);
    case Command::CurPos: return ReplyPosition(arguments);
    case Command::MoveAbsAxis: return MoveAxis(arguments, Move::To);
    case Command::MoveIncAxis: return MoveAxis(arguments, Move::By);
    case Command::MoveAbs: return MoveTo(arguments);
    case Command::MoveInc: return MoveBy(arguments);
    case Command::CurDrf: return Reply(Engine().GetFrameName(-1));
    case Command::Unknown: break;
    }
    return Reply("syntax error");
}

bool CGetMsgFeature::PauseForOperator() {
    if (CMotion* motion = Engine().Motion())
        motion->StickOn();
    Engine().SetPauseType(PauseType::Operator);
    Engine().SetRunStatus(RunStatus::Stopped);
    EndWait();
    return true;
}

bool CGetMsgFeature::EndProgram(RUN_STRUCT& run) {
    EndWait();
    run.m_nLine = Engine().GetTotal();
    Engine().SetRunLine(run.m_nLine);
    return true;
}

bool CGetMsgFeature::NextLine(RUN_STRUCT& run) {
    EndWait();
    ++run.m_nLine;
    Engine().SetRunLine(run.m_nLine);
    return true;
}

bool CGetMsgFeature::GoToLine(MessageArguments& arguments) {
    const std::optional<std::string_view> field = arguments.Next(')');
    if (!field)
        return true;
    const int line = ToInt(*field);
    if (line < 0)
        return true;  // No line has that number: the wait goes on.
    EndWait();
    Engine().SetRunLine(line);
    return true;
}

bool CGetMsgFeature::RestartTimeout(MessageArguments& arguments) {
    const std::optional<std::string_view> field = arguments.Next(')');
    if (!field)
        return true;
    m_wait.timeout = Milliseconds{std::max(0, ToInt(*field))};
    m_wait.start = Now();
    return true;
}

bool CGetMsgFeature::ConvertPixel(MessageArguments& arguments) {
    const auto frame = arguments.Next(',');
    const auto x = arguments.Next(',');
    const auto y = arguments.Next(')');
    if (!frame || !x || !y)
        return true;
    CEngine& engine = Engine();
    const std::string name = Trim(*frame);
    if (!name.empty() && !NamesAFrame(engine, name))
        return RefuseQuery(arguments.Message());
    const EdgeStruct at = engine.ConvertEdgePoint({.x = ToDouble(*x), .y = ToDouble(*y)});
    CDPoint point{at.x, at.y, 0.0};
    IntoFrame(engine, name, point);
    const double unit = engine.GetControl().unitFactor;
    return Reply(fmt::format("{},{}", Fixed(point.x * unit), Fixed(point.y * unit)));
}

bool CGetMsgFeature::ReplyPosition(MessageArguments& arguments) {
    CEngine& engine = Engine();
    const auto frame = arguments.Next(')');
    std::optional<CDPoint> at = StageAt(engine.Motion());
    if (!frame || !at)
        return true;
    if (!frame->empty() && !NamesAFrame(engine, *frame))
        return RefuseQuery(arguments.Message());
    IntoFrame(engine, *frame, *at);
    const double unit = engine.GetControl().unitFactor;
    return Reply(
        fmt::format("{} {} {}", Fixed(at->x * unit), Fixed(at->y * unit), Fixed(at->z * unit)));
}

bool CGetMsgFeature::MoveAxis(MessageArguments& arguments, Move move) {
    const auto axisField = arguments.Next(',');
    if (!axisField)
        return true;
    const int axis = ToInt(*axisField);
    if (axis < 0 || axis > 2)
        return false;
    const auto value = arguments.Next(')');
    CMotion* motion = Engine().Motion();
    if (!value || !motion)
        return true;
    const double unit = Engine().GetControl().unitFactor;
    if (move == Move::To) {
        double target = ToDouble(*value) / unit;
        if (KeepsAxis(*value)) {
            const std::optional<double> at = motion->FlyPos(axis);
            if (!at)
                return true;
            target = *at;
        } else if (!HoldsNumber(*value)) {
            return true;  // Not a position: the stage stays.
        }
        if (!IsWithinTravel(*motion, axis, target))
            return Refuse(arguments.Message());
        motion->SetAbsPos(axis, target);
    } else {
        const double distance = KeepsAxis(*value) ? 0.0 : ToDouble(*value) / unit;
        if (!IsWithinTravel(*motion, axis, motion->FlyPos(axis).value_or(0.0) + distance))
            return Refuse(arguments.Message());
        motion->SetPos(axis, distance);
    }
    motion->WaitMoveDone(axis);
    return true;
}

// The axes that stay are taken where the stage stands, in the frame of the others.
bool CGetMsgFeature::MoveTo(MessageArguments& arguments) {
    const std::optional<FrameMove> request = FrameMove::Read(arguments);
    CMotion* motion = Engine().Motion();
    if (!request || !motion)
        return true;
    const std::optional<CDPoint> stage = StageAt(motion);
    if (!stage)
        return true;
    CEngine& engine = Engine();
    if (!request->InMachine() && !NamesAFrame(engine, request->frame))
        return RefuseFrame(arguments.Message());
    CDPoint here = *stage;
    if (!request->InMachine())
        engine.GetFrame(request->frame, here);
    const double unit = engine.GetControl().unitFactor;
    CDPoint target;
    for (int axis = 0; axis < 3; ++axis) {
        const std::string_view field = request->Field(axis);
        if (KeepsAxis(field))
            Coordinate(target, axis) = Coordinate(here, axis);
        else if (HoldsNumber(field))
            Coordinate(target, axis) = ToDouble(field) / unit;
        else
            return true;  // Not a position: the stage stays.
    }
    if (!request->InMachine())
        engine.GetReverseFrame(request->frame, target);
    const std::array<double, 3> position{target.x, target.y, target.z};
    if (!IsWithinTravel(*motion, position))
        return Refuse(arguments.Message());
    motion->WaitAbsPos(position);
    return true;
}

// A distance turns with the frame, but is not carried by its origin.
bool CGetMsgFeature::MoveBy(MessageArguments& arguments) {
    const std::optional<FrameMove> request = FrameMove::Read(arguments);
    CMotion* motion = Engine().Motion();
    if (!request || !motion)
        return true;
    CEngine& engine = Engine();
    if (!request->InMachine() && !NamesAFrame(engine, request->frame))
        return RefuseFrame(arguments.Message());
    const double unit = engine.GetControl().unitFactor;
    CDPoint distance;
    for (int axis = 0; axis < 3; ++axis) {
        const std::string_view field = request->Field(axis);
        if (KeepsAxis(field))
            Coordinate(distance, axis) = 0.0;
        else if (HoldsNumber(field))
            Coordinate(distance, axis) = ToDouble(field) / unit;
        else
            return true;  // Not a distance: a move half understood is not made.
    }
    if (!request->InMachine()) {
        CDPoint origin;
        engine.GetReverseFrame(request->frame, distance);
        engine.GetReverseFrame(request->frame, origin);
        distance = distance - origin;
    }
    const std::array<double, 3> by{distance.x, distance.y, distance.z};
    if (!IsWithinTravelBy(*motion, by))
        return Refuse(arguments.Message());
    motion->SetPos(by);
    motion->WaitMoveDone();
    return true;
}

CSendMsgFeature::CSendMsgFeature(CEngine& engine)
    : CFunctionFeature{
          engine,
          StepKind::SendMsg,
          {.inserted = false,
           .picks = PickRule{" (>= 0", {KindBit::Point, KindBit::Circle, KindBit::Measurement}}}} {}

std::string CSendMsgFeature::GetString(int, const CItem& item) const {
    return CFeature::GetString(-1, GetItemName(), SendMsgStep{item}.Text(), item);
}

bool CSendMsgFeature::Prepare(CItem& item, Origin origin) {
    if (origin == Origin::Taught) {
        const std::span<const int> lines = Engine().GetSelectedLines();
        item.m_arrLine.assign(lines.begin(), lines.end());
        Engine().ClearSelection();
    }
    return true;
}

bool CSendMsgFeature::Setup(CItem& item) {
    return !item.m_arrName.empty() || CFunctionFeature::Setup(item);
}

void CSendMsgFeature::OnAdded(CItem& item) {
    Calculation(item, true);
}

// Without a link the step sends nothing and says nothing. A peer lost while the link stood is
// told once: the link lets go of it, so the next send finds no link.
bool CSendMsgFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    if (!engine.ICPIPIfConnected())
        return false;
    const auto send = [&engine](std::string_view text) {
        if (engine.ICPIPPutData(text))
            return true;
        EngineMessageBox("The network peer has gone: the message was not sent.");
        return false;
    };
    if (item.m_arrName.empty())
        return send(SendMsgStep{item}.Text());
    for (const std::string& name : item.m_arrName) {
        const CItem* source = engine.GetItem(name);
        const CFeature* handler = source ? engine.GetFeature(*source) : nullptr;
        if (!handler || handler->IsKind() != StepCategory::Measurement)
            continue;
        for (const CResult& result : source->m_arrResult)
            if (result.GetOutput(OutputFlag::Shown) &&
                !send(engine.GetStep(FormatTarget::File, result)))
                return false;
    }
    return true;
}

bool CSendMsgFeature::Run(CItem& item, RUN_STRUCT&) {
    Calculation(item, true);
    return true;
}

}  // namespace kep
