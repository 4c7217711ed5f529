/*
 * Builds step names from a slot's prefix and a number, and keeps the counters behind them.
 * AssignItemName picks a start number from the counters or the program length, probes the engine
 * for a free name, then moves the counters past the result. The Adjust methods step counters back,
 * and FindMaxNameCount rebuilds them from the names in the program.
 */
#include "engine/core/program/naming_facet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ranges>
#include <string_view>

#include "engine/core/control.h"
#include "engine/core/name_slot.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// Beyond this many lines, numbers go on from the length of the program, which saves the search.
constexpr int kLongProgram = 1000;

/// Leaves room to count on from a number that the operator typed into a name.
constexpr int kHighestNumber = 1'000'000'000;

// Circle12 gives 12. A name of digits alone is read whole, since npos + 1 wraps to 0. Without
// trailing digits, or with a number too big for int, the result stays 0.
int TrailingNumber(std::string_view name) {
    const std::string_view digits = name.substr(name.find_last_not_of("0123456789") + 1);
    int number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return std::min(number, kHighestNumber);
}

int FirstUnused(const CEngine& engine, const std::string& prefix, int number) {
    while (engine.IfItemExist(prefix + std::to_string(number)))
        ++number;
    return number;
}

// Stops at 1, the lowest number AssignItemName gives out.
void StepBack(int& counter) {
    if (counter > 1)
        --counter;
}

}  // namespace

struct NamingFacet::State {
    State() { bySlot.fill(1); }
    int& Of(NameSlot slot) { return bySlot[static_cast<std::size_t>(slot)]; }

    // The next numbers to try.
    std::array<int, kNameSlotCount> bySlot;
    int shared = 0;

    // Holds the number last given, not the next one, so it starts at 0 and the first name is .1.
    int lastInternal = 0;
};

NamingFacet::NamingFacet() = default;

std::string NamingFacet::AssignItemName(NameSlot slot, bool unused) {
    const CEngine& engine = Engine();
    // Names without a slot are always probed, whatever `unused` says, and move no counter.
    if (slot == NameSlot::None) {
        const std::string prefix = engine.GetFeatureName(slot);
        return prefix + std::to_string(FirstUnused(engine, prefix, std::max(m_state->Of(slot), 1)));
    }

    const Numbering numbering = engine.GetControl().numbering;
    const bool individual = numbering == Numbering::Individual;
    const bool prefixed = IsNameSlot(slot) && (individual || numbering == Numbering::Serial);
    const std::string prefix = prefixed ? engine.GetFeatureName(slot) : std::string{};

    int number = m_state->shared;
    if (individual)
        number = IsNameSlot(slot) ? m_state->Of(slot) : 0;
    number = std::max(number, 1);

    // The length overrules both the counters and `unused` here: with 1200 lines the search starts
    // at 1202.
    if (engine.GetTotal() > kLongProgram)
        number = FirstUnused(engine, prefix, engine.GetTotal() + 2);
    else if (unused)
        number = FirstUnused(engine, prefix, number);

    // If the slot stands at 4 and Circle4 and Circle5 are taken, Circle6 is returned and both
    // counters become 7.
    m_state->shared = number + 1;
    if (individual && IsNameSlot(slot))
        m_state->Of(slot) = number + 1;
    return prefix + std::to_string(number);
}

std::string NamingFacet::GetTeachName() {
    if (Engine().GetTeachTotal() == 0)
        m_state->lastInternal = 0;
    std::string name;
    // The check is needed because AdjustTeachNameCount can move the counter back onto a name still
    // in use.
    do {
        name = '.' + std::to_string(++m_state->lastInternal);
    } while (Engine().GetTeachItem(name));
    return name;
}

int NamingFacet::GetItemCount(NameSlot slot) const {
    return IsNameSlot(slot) ? m_state->bySlot[static_cast<std::size_t>(slot)] : 1;
}

void NamingFacet::AdjustItemCount(NameSlot slot) {
    if (slot == NameSlot::None || !IsNameSlot(slot))
        return;
    StepBack(m_state->shared);
    StepBack(m_state->Of(slot));
}

void NamingFacet::AdjustTeachNameCount() {
    m_state->lastInternal = std::max(m_state->lastInternal - 1, 0);
}

void NamingFacet::ResetNameCounts() {
    *m_state = {};
}

// A slot's counter ends at the number of its first step, and naming counts on from there past the
// names in use. The shared counter ends at the highest number.
void NamingFacet::FindMaxNameCount() {
    const CEngine& engine = Engine();
    if (engine.GetTotal() > kLongProgram) {
        m_state->bySlot.fill(engine.GetTotal());
        return;
    }

    m_state->shared = 0;
    for (std::uint16_t index = 0; index < kNameSlotCount; ++index) {
        const NameSlot slot{index};
        const std::string prefix = engine.GetFeatureName(slot);
        // An empty prefix would match every name.
        if (prefix.empty())
            continue;
        // Going backwards lets the earliest step write last. With Circle3 above Circle7, the slot
        // goes to 7 and then 3, while the shared counter stays at 7.
        for (const int line : LinesFrom(engine, 0) | std::views::reverse) {
            const CItem* item = engine.GetItem(line);
            if (item && Contains(item->m_strName, prefix)) {
                m_state->Of(slot) = TrailingNumber(item->m_strName);
                m_state->shared = std::max(m_state->shared, m_state->Of(slot));
            }
        }
    }
}

void NamingFacet::SetItemCount(int count) {
    m_state->shared = count;
}

}  // namespace kep
