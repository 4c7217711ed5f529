// Statistics across runs, and the history of the runs.
#pragma once

#include <filesystem>

#include "engine/core/facet.h"

namespace kep {

class CResult;
class CStatCollect;
struct CStatList;
struct CStatResult;
class CTotalHistory;

class StatisticsFacet : public Facet<StatisticsFacet> {
public:
    StatisticsFacet();

    /// The values collected so far, one list for each characteristic.
    CStatCollect& GetStatCollect();
    int GetStatCollectSize() const;
    /// Null outside the collection; valid until a value is added.
    const CStatList* GetStatList(int index) const;
    void AddStat(const CResult& result);
    /// Has the collection work out its own results again.
    void GenerateStatResults();
    /// Takes up a program's statistics file, which the end of each run then saves. A missing file,
    /// or the one already in use, leaves the contents as they are. An empty path means no file.
    /// One that cannot be read is reported and not taken up, so that nothing overwrites it.
    bool OpenStatistics(const std::filesystem::path& file);

    /// Works out the figures that GetStat gives, for reports and for the conditions of a program.
    virtual void CalculateStat();
    int GetStatSize() const;
    /// Null outside the list.
    const CStatResult* GetStat(int index) const;
    /// Forgets those figures.
    void ClearStatList();

    /// Forgets the figures and the collection.
    void ClearStat();
    void SimpleStat() { ClearStat(); }

    CTotalHistory& GetHistory();

protected:
    /// The kind of collection that the models without a stage keep.
    void UseSimpleStatistics();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
