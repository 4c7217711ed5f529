// The results of the run, oldest first, and what is kept about them.
//
// A measurement judges its result and files it here. Nothing is sent at that time: at the end of
// each repeat, ProcessTurboResults takes what has not been output yet.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CResult;

/// The one type of fail warning that drives an output.
inline constexpr int kWarningLamp = 1;
/// The one correction mode that corrects: it takes the mean shift out of the X and Y results.
inline constexpr int kCorrectMeanShift = 1;

class ResultFacet : public Facet<ResultFacet> {
public:
    ResultFacet();

    /// Files a result, with its statistics, and returns its index.
    int AddResult(CResult result);
    /// Appends a feature's result as it is.
    void AddFeatureResult(CResult result);
    /// Fills in the position and size of the feature at a line; false when it has none.
    bool GetFeatureResult(int line, CResult& result) const;
    /// The same for every line that has a feature.
    std::vector<CResult> GetProgramFeatures() const;
    /// For a host that has results of its own; the engine has none, and leaves `result` alone.
    virtual bool GetOtherResult(int index, CResult& result);

    int GetResultTotal() const;
    /// Null outside the list.
    CResult* GetResult(int index);
    void DeleteResult(int index);
    void ClearResults();
    /// The date and time that a header of the list prints: those at which the first result that
    /// it heads was taken, so that a list saved later is dated by its runs. Unless told otherwise
    /// a header heads the whole list. None while the list is empty.
    std::optional<std::pair<std::string, std::string>> GetResultsTakenAt() const;
    /// When the result at `index` was taken; none outside the list.
    std::optional<std::pair<std::string, std::string>> GetResultTakenAt(int index) const;
    /// The headers built from now on head the results from `index` on; kNoLine: the whole list.
    void SetHeadedResult(int index);
    /// Drops the oldest results beyond the limit; during a run, only those already output.
    void KeepResultInLimit();
    /// How many results the limit has dropped from the list since it was last cleared.
    int GetDroppedResultTotal() const;
    /// Whether the list holds feature results.
    bool IfFeatureAddResults() const;
    /// Shifts the results in the list by the correction mode, and judges them again.
    void CorrectResults(int mode);

    // Failures. Feature results are not judged, so they never count.
    int GetFailResultCount() const;
    int GetResultFailTotal() const { return GetFailResultCount(); }
    /// The n-th failed result, from 0; null when there are not that many.
    CResult* GetResultFatl(int n);
    /// The failures from the last result count on.
    int GetResultRecentFailTotal() const;
    /// A mark in the list, which stays with its result when earlier ones are removed.
    int GetLastResultCount() const;
    void SetLastResultCount(int count);

    /// The results that have not been output yet, after the features if those are to be listed.
    /// From now on they count as output.
    std::vector<CResult> TakeResultsForOutput();
    /// The result with which the output began; null when nothing has been output since the list
    /// was cleared.
    const CResult* GetFirstOutputResult() const;

    /// The template from which a new measurement takes its tolerances and its output choices.
    CResult& GetResultTemplate();
    void SaveTempResult(const CResult& result);
    /// Gives a new result the template's tolerances and output choices, and the next sheet cell.
    void GetTempResult(CResult& result);

    /// Program lines that the engine only keeps for its callers.
    int GetCurResultItemLine() const;
    void SetCurResultItemLine(int line);
    int GetPrevResultItemLine() const;
    void SetPrevResultItemLine(int line);

    /// Other than 0, the run counter counts on from one program to the next.
    int GetResultType() const;
    void SetResultType(int type);

    /// On the models that log their results as text: for each result the time, the set-up of its
    /// step and an empty line.
    std::span<const std::string> GetStringResultList() const;
    int GetStringResultListCount() const;
    void ClearStringResultList();

    /// Switches the lamp that warns of a failed part. With a duration above 0 it goes out again
    /// before the call returns.
    void EnableWarning(int type, int milliseconds, bool on);

private:
    void LogAsText();

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
