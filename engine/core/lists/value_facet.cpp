/*
 * Two unrelated stores share this state. The value list grows by AddValue, which filters out near
 * duplicates, while the trace gets its full size from InitTrace and is then filled by index. A
 * trace must therefore be given its capacity before points are set, or they are dropped.
 */
#include "engine/core/lists/value_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/tools/finders/edge_struct.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kep {

struct ValueFacet::State {
    struct Entry {
        double value = 0;
        int index = 0;
    };

    std::vector<Entry> values;
    std::vector<EdgeStruct> trace;
    int traceCount = 0;
};

ValueFacet::ValueFacet() = default;

void ValueFacet::InitValues() {
    m_state->values.clear();
}

void ValueFacet::AddValue(double value, int index, double tolerance) {
    const bool known = std::ranges::any_of(m_state->values, [&](const State::Entry& entry) {
        // The comparison is strict: with 1.0 stored and a tolerance of 0.5, 1.4 is dropped but 1.5
        // is kept. A tolerance of 0 keeps even equal values.
        return std::abs(value - entry.value) < tolerance;
    });
    if (!known && GetValueCount() < kMaxValues)
        m_state->values.push_back({value, index});
}

int ValueFacet::GetValueCount() const {
    return CountOf(m_state->values);
}

double ValueFacet::GetValue(int entry) const {
    return ValueAt(m_state->values, entry).value;
}

int ValueFacet::GetValueIndex(int entry) const {
    return ValueAt(m_state->values, entry).index;
}

void ValueFacet::InitTrace(int capacity) {
    // A negative capacity counts as 0. The old vector is replaced, so pointers and spans taken
    // from it no longer hold.
    m_state->trace = std::vector<EdgeStruct>(std::max(capacity, 0));
    m_state->traceCount = 0;
}

void ValueFacet::ClearTrace() {
    InitTrace(0);
}

void ValueFacet::SetTrace(int index, double x, double y) {
    SetTrace(index, {x, y});
}

void ValueFacet::SetTrace(int index, const EdgeStruct& point) {
    if (EdgeStruct* stored = GetTrace(index)) {
        *stored = point;
        // Setting index 4 and then 1 leaves the count at 5, gaps included. Writing through the
        // pointer from GetTrace does not change the count.
        m_state->traceCount = std::max(m_state->traceCount, index + 1);
    }
}

EdgeStruct* ValueFacet::GetTrace(int index) {
    return ElementAt(m_state->trace, index);
}

std::span<EdgeStruct> ValueFacet::GetTraces() {
    return m_state->trace;
}

int ValueFacet::GetTraceCount() const {
    return m_state->traceCount;
}

}  // namespace kep
