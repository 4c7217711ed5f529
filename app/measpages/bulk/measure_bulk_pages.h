// The pages of the tolerance sheet: each lists the program's measurements of one kind, shows the
// nominals, tolerances and outputs of one of them, and writes them into that step ("Update") or
// the ticked groups of them into every selected step ("Update All"). They change the engine's
// list copies only; the sheet's OK stores the copies over the program's steps.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/measpages/bulk/bulk_edit_page.h"

namespace kep {

class CEngine;
struct CItem;
struct CResult;
enum class StepKind : std::uint16_t;

/// A nominal with its tolerances, as typed: the decimals typed give the result its digits.
struct LimitRow {
    std::string caption;
    std::string actual;
    std::string nominal;
    std::string plus;
    std::string minus;
    bool on = false;  ///< Whether the result is shown, or on the distance page sent.
};

/// Print and where the results go, as the output group shows them. The SPC file has no box.
struct OutputChoice {
    int print = -1;
    bool dataFile = false;
    bool dde = false;
    bool clipboard = false;
    bool serialPort = false;
};

/// What the list pages share: the list of steps, its buttons, and the settings of the step.
class CSelMeasPage : public CBulkEditPage {
public:
    void TransferLine(int line, bool save, bool allFields) override;

protected:
    CSelMeasPage(CEngine& engine, StepKind kind, Phrase title,
                 std::unique_ptr<CUpdateChoiceDlg> choice);

    void OnInit() override;
    /// The page's own controls, beside the list.
    virtual Item Settings() = 0;
    /// Fewer results than this, and the step is neither shown nor written.
    virtual int ResultsNeeded() const = 0;
    virtual void Show(const CItem& step) = 0;
    virtual void Write(CItem& step, bool allFields) const = 0;

    bool Writes(UpdateGroup group, bool allFields) const;
    /// Output units per stored unit of the result.
    double FactorOf(const CResult& result) const;
    /// The row shows the result in the units of `factor`.
    static void ShowRow(LimitRow& row, const CResult& result, double factor);
    /// The digits that the row's typed texts ask for.
    static int DigitsOf(const LimitRow& row);

    void ShowCommon(const CItem& step);
    /// A stored choice beyond the entries of its list shows as none, and is not written.
    void DropUnlisted(int measures, int types, int tolerances = 2);
    void WriteMeasure(CItem& step) const;
    void WriteType(CItem& step) const;
    void WriteTolerance(CItem& step, int results) const;
    void WriteFrame(CItem& step) const;
    /// Print on the step and the results, and where the results go.
    void WriteOutput(CItem& step, int results) const;

    Item ToleranceGroup(std::initializer_list<Phrase> modes);
    Item FrameChoice();

    CEngine& m_engine;
    StepKind m_kind;

    int m_tolerance = -1;
    int m_measure = -1;
    int m_type = -1;
    int m_frame = -1;
    OutputChoice m_output;
    bool m_spc = false;  // carried from the shown step
    std::vector<std::string> m_frames;
};

class CSelMeasDistPage : public CSelMeasPage {
public:
    explicit CSelMeasDistPage(CEngine& engine);

protected:
    Item Settings() override;
    int ResultsNeeded() const override { return 2; }
    void Show(const CItem& step) override;
    void Write(CItem& step, bool allFields) const override;

private:
    std::vector<Phrase> m_measures;
    std::vector<Phrase> m_types;
    bool m_polar = false;
    std::array<LimitRow, 2> m_rows;  ///< the distance and its angle
};

/// One page a kind: circles, angles, areas and line widths, each with up to six results.
class CSelMeasPMPage : public CSelMeasPage {
public:
    static constexpr int kRows = 6;

    CSelMeasPMPage(CEngine& engine, StepKind kind);

protected:
    void OnInit() override;
    Item Settings() override;
    int ResultsNeeded() const override { return 1; }
    void Show(const CItem& step) override;
    void Write(CItem& step, bool allFields) const override;

private:
    /// An angle's nominal that the operator has not typed follows the mode chosen.
    void OnMeasureChanged();

    int m_rowCount = 0;
    std::array<LimitRow, kRows> m_rows;
    std::string m_shownNominal;  ///< the first row's nominal as shown, to tell it from one typed
};

/// Position steps: the zone, the diameter of the positioned feature and the basic position.
class CSelMeasPosPage : public CSelMeasPage {
public:
    explicit CSelMeasPosPage(CEngine& engine);

protected:
    Item Settings() override;
    int ResultsNeeded() const override { return 4; }
    void Show(const CItem& step) override;
    void Write(CItem& step, bool allFields) const override;

private:
    std::string m_position;  ///< measured
    std::string m_zone;
    LimitRow m_diameter;
    /// Basic X and Y: the box sends the coordinate, `actual` is where the feature lies in the
    /// step's frame, `nominal` the basic coordinate.
    std::array<LimitRow, 2> m_basic;
    int m_hole = -1;
};

/// Print and the outputs, for every listed step of every kind at once.
class CSelMeasAllPage : public FormPage {
public:
    explicit CSelMeasAllPage(CEngine& engine);

    void OnUpdateAll();

private:
    CEngine& m_engine;
    OutputChoice m_output;
};

}  // namespace kep
