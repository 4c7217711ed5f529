#include "engine/steps/messages/port_features.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/message_box.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {

std::chrono::milliseconds PortStep::Timeout() const {
    constexpr double kLongest = std::numeric_limits<std::uint32_t>::max();
    const double milliseconds = std::trunc(TimeoutMilliseconds());
    if (!(milliseconds > 0.0))
        return std::chrono::milliseconds{0};
    return std::chrono::milliseconds{static_cast<std::int64_t>(std::fmin(milliseconds, kLongest))};
}

namespace {

std::string StateText(const PortStep& step) {
    return GetTextEntry(step.On() ? EngineText::On : EngineText::Off);
}

std::string SetupPair(std::string label, const std::string& value) {
    append_space(label, 6);
    return fmt::format("{} =  {}", label, value);
}

}  // namespace

std::string CPortFeature::GetString(int, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return item.m_strName;
    const PortStep step{item};
    return fmt::format("{} : {} ({}, {})", item.m_strName, GetItemName(), step.LineName(),
                       StateText(step));
}

std::vector<std::string> CPortFeature::Describe(const CItem& item) const {
    const PortStep step{item};
    return {GetItemName(), SetupPair(SetupLabel(item), step.LineName()),
            SetupPair(GetTextEntry(EngineText::Logic), StateText(step))};
}

CInPortFeature::CInPortFeature(CEngine& engine)
    : CPortFeature{engine, StepKind::InPort, {.slot = NameSlot::InPort, .namePrefix = "IN"}} {}

bool CInPortFeature::Prepare(CItem& item, Origin) {
    PortStep{item}.SetTimeoutMilliseconds(1000.0);
    item.Set(KindBit::TrueFalse);
    return true;
}

std::string CInPortFeature::SetupLabel(const CItem& item) const {
    return item.m_strName;
}

bool CInPortFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    if (!engine.IfDigitalIOEnabled())
        return true;
    const PortStep step{item};
    const int expected = step.On() ? 1 : 0;
    const TimePoint start = Now();
    const Milliseconds timeout = step.Timeout();
    const bool endless = step.WaitsForEver();

    bool matched = false;
    const auto read = [&] { return matched = engine.ReadIOInput(step.Line()) == expected; };
    const auto finish = [&](bool result) {
        item.SetSucceeded(matched);
        return result;
    };
    if (timeout == Milliseconds{0} && !endless) {
        read();
        return finish(matched);
    }
    for (;;) {
        const Milliseconds left =
            endless ? kForever : std::max(Milliseconds{0}, timeout - Since(start));
        if (engine.WaitInStep(read, left))
            return finish(true);
        if (engine.IfStepInterrupted())
            return finish(false);
        // Time is up; after No the question comes again at the next reading that misses.
        switch (EngineMessageBox(GetTextEntry(EngineText::TimeoutContinue), Buttons::YesNoCancel)) {
        case Answer::Yes: return finish(true);
        case Answer::No: continue;
        default: return finish(false);
        }
    }
}

COutPortFeature::COutPortFeature(CEngine& engine)
    : CPortFeature{engine, StepKind::OutPort, {.slot = NameSlot::OutPort, .namePrefix = "OUT"}} {}

std::string COutPortFeature::SetupLabel(const CItem&) const {
    return GetItemName();
}

void COutPortFeature::OnAdded(CItem& item) {
    RUN_STRUCT none;
    Run(item, none);
}

bool COutPortFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    if (engine.IfDigitalIOEnabled()) {
        const PortStep step{item};
        engine.WriteIOOutput(step.Line(), step.On() ? 1 : 0);
    }
    return true;
}

}  // namespace kep
