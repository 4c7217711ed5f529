// The results of the last run with their statistics, or the statistics table alone; printed,
// saved to a text file, or sent to the spreadsheet.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;

enum class StatResultsMode { Report = 0, Statistics = 1 };

/// The statistics text as the file keeps it, in columns of a fixed width, or as it is printed,
/// in columns as wide as their widest text.
enum class StatText { File, Paper };

class CStatResultsDlg : public FormDialog {
public:
    CStatResultsDlg(StatResultsMode mode, CEngine& engine);

    /// What Save appends to the file, or what Print prints.
    std::vector<std::string> Lines(StatText form = StatText::File) const;

private:
    void OnInit() override;
    void Print();
    void Save();
    void Send();
    std::string ResultCell(int row, int column) const;
    std::string StatisticCell(int row, int column) const;
    std::string SummaryCell(int row, int column) const;
    /// The statistics, a line each; in the short form without the date and the names.
    std::vector<std::string> StatisticsText(bool shortForm, StatText form) const;

    const StatResultsMode m_mode;
    CEngine& m_engine;
    /// Of the results listed; the kinds from 2000 on are no measurements and are left out.
    std::vector<int> m_listed;
};

/// The command's dialog: in report mode the statistics are first worked out afresh.
void RunStatResults(CEngine& engine, StatResultsMode mode);

}  // namespace kep
