// The results of the run, oldest first, and what is kept about them.
#pragma once

#include "engine/core/facet.h"

namespace kep {

struct CResult;

/// The one type of fail warning that drives an output.
inline constexpr int kWarningLamp = 1;

class ResultFacet : public Facet<ResultFacet> {
public:
    ResultFacet();

    /// Files a result, with its statistics, and returns its index. Output follows later.
    int AddResult(CResult result);
    /// Appends a feature's result as it is.
    void AddFeatureResult(CResult result);
    /// Fills in the position and size of the feature at a line; false when it has none.
    bool GetFeatureResult(int line, CResult& result) const;

    int GetResultTotal() const;
    /// Null outside the list.
    CResult* GetResult(int index);
    void DeleteResult(int index);
    void ClearResults();
    /// Whether the list holds feature results.
    bool IfFeatureAddResults() const;

    /// The template from which a new measurement takes its tolerances and its output choices.
    CResult& GetResultTemplate();
    void SaveTempResult(const CResult& result);
    /// Gives a new result the template's tolerances and output choices, and the next sheet cell.
    void GetTempResult(CResult& result);

    /// Other than 0, the run counter counts on from one program to the next.
    int GetResultType() const;
    void SetResultType(int type);

    void ClearStringResultList();

    /// Switches the lamp that warns of a failed part. With a duration above 0 it goes out again
    /// before the call returns.
    void EnableWarning(int type, int milliseconds, bool on);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
