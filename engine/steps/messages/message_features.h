// Steps that speak with the program at the other end of the network link: one waits for its
// commands, one sends it results or a text.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"
#include "platform/threads/clock.h"

namespace kep {

class MessageArguments;

class GetMsgStep : public StepView {
public:
    using StepView::StepView;

    /// How long the step waits for a message; below 0, an hour.
    double TimeoutMilliseconds() const { return Item().m_dScale[0]; }
    void SetTimeoutMilliseconds(double milliseconds) { Edit().m_dScale[0] = milliseconds; }
    Milliseconds Timeout() const;
};

class SendMsgStep : public StepView {
public:
    using StepView::StepView;

    /// Sent when the step names no measurement.
    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
};

/// Holds the run until the peer sends a command, or the time is up. The run panel runs the line
/// again once a second while the engine waits for data; each run handles at most one message.
///
/// Commands: PROGRAM.PAUSE, .END, .NEXT and .GOTO(line) end the wait; PROGRAM.TIMEOUT(ms) starts
/// it afresh; .TOTALLINE, .CURLINE, .CONVERTPIXEL(frame, x, y), .CURPOS(frame) and .CURDRF are
/// answered; .MOVEABSAXIS(axis, value), .MOVEINCAXIS(axis, distance), .MOVEABS(frame, x, y, z)
/// and .MOVEINC(frame, dx, dy, dz) move the stage, where "?" keeps an axis where it is. Anything
/// else is answered "syntax error".
class CGetMsgFeature : public CFunctionFeature {
public:
    explicit CGetMsgFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// False when it starts a wait, or a move names no axis.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;

private:
    /// Whether the step itself has begun the wait that is in force.
    struct Wait {
        bool waiting = false;
        TimePoint start{};
        Milliseconds timeout{0};
    };

    void EndWait();
    /// Empty when the read failed or the message is too long to be a command, which is thrown away
    /// as far as its peer has sent it. Nothing for the rest of such a message that arrives later:
    /// it was answered where it began.
    std::optional<std::string> ReadMessage();
    bool Handle(std::string_view message, RUN_STRUCT& run);
    bool Reply(std::string_view text);

    // One for each command; each answers as `Run` does.
    enum class Move { To, By };
    bool PauseForOperator();
    bool EndProgram(RUN_STRUCT& run);
    bool NextLine(RUN_STRUCT& run);
    bool GoToLine(MessageArguments& arguments);
    bool RestartTimeout(MessageArguments& arguments);
    bool ConvertPixel(MessageArguments& arguments);
    bool ReplyPosition(MessageArguments& arguments);
    /// False when the axis is not 0, 1 or 2.
    bool MoveAxis(MessageArguments& arguments, Move move);
    bool MoveTo(MessageArguments& arguments);
    bool MoveBy(MessageArguments& arguments);
    /// Declines a move whose target the stage cannot reach; the stage stays.
    bool Refuse(std::string_view message);
    /// Declines a move in a frame that the program does not have; the stage stays.
    bool RefuseFrame(std::string_view message);
    /// Declines a position asked for in a frame that the program does not have; nothing is sent.
    bool RefuseQuery(std::string_view message);

    Wait m_wait;
    /// Whether the message being handled was answered.
    bool m_replied = false;
};

/// Sends the shown results of the picked measurements, a line for each, or else its own text.
class CSendMsgFeature : public CFunctionFeature {
public:
    explicit CSendMsgFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// False when there is no connection.
    bool Calculation(CItem& item, bool showMessages) override;
    /// Never stops the run.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    /// A step with picks needs no set-up.
    bool Setup(CItem& item) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    /// A step taught now sends at once.
    void OnAdded(CItem& item) override;
};

}  // namespace kep
