// Two scratch stores that the engine keeps for its callers: a short list of distinct values, and a
// trace of edge points.
#pragma once

#include "engine/core/facet.h"

#include <span>

namespace kep {

struct EdgeStruct;

class ValueFacet : public Facet<ValueFacet> {
public:
    static constexpr int kMaxValues = 99;

    ValueFacet();

    void InitValues();
    /// Ignored when the list is full or holds a value nearer than `tolerance`.
    void AddValue(double value, int index, double tolerance);
    int GetValueCount() const;
    /// Both give 0 outside the list.
    double GetValue(int entry) const;
    int GetValueIndex(int entry) const;

    /// Starts an empty trace with room for `capacity` points.
    void InitTrace(int capacity);
    void ClearTrace();
    void SetTrace(int index, double x, double y);
    void SetTrace(int index, const EdgeStruct& point);
    /// Null outside the capacity.
    EdgeStruct* GetTrace(int index);
    std::span<EdgeStruct> GetTraces();
    /// One more than the highest index that has been set.
    int GetTraceCount() const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
