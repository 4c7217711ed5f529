// The nominal stones, one shape at a time: the operator keeps the lists, sets which dimensions of
// a shape count and how many points fit an end arc, and chooses the stone to grade against.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "engine/geometry/stones/stone.h"

namespace kep {

struct StoneMode;

/// The values of one nominal stone, as typed.
class CStoneShapeDlg : public FormDialog {
public:
    enum class Mode { Add = 0, Insert = 1, Modify = 2 };

    CStoneShapeDlg(int shape, Mode mode);

    /// The texts of a record, in the shown unit with two decimals.
    void Fill(const CStone& stone, double unitFactor);
    /// Sets the record's dimensions and tolerances from the texts; a text that is no number is 0.
    /// A text left as `Fill` wrote it keeps the exact value it was filled from.
    void Store(CStone& stone, double unitFactor) const;

    std::string m_a, m_b, m_c, m_d, m_e, m_f;
    std::string m_plus, m_minus, m_plusAngle, m_minusAngle;

private:
    /// A text, the value it was filled from, and whether that value is an angle.
    struct Entry {
        std::string CStoneShapeDlg::*text;
        double* value;
        bool angle;
    };
    std::array<Entry, 10> Entries(CStone& stone) const;

    int m_shape;
    /// What `Fill` wrote, text by text in the order of `Entries`; empty before.
    std::vector<std::string> m_filled;
    std::array<double, 10> m_filledValues{};
};

class CStoneListDlg : public FormDialog {
public:
    CStoneListDlg(StoneMode& mode, double unitFactor);

    void AddStone();
    void InsertStone();
    void EditStone();
    void DeleteStone();
    void CopyStones();

    /// The shape shown; -1 before the table is read.
    int m_shape = -1;
    int m_row = -1;
    bool m_checkC = false, m_checkD = false, m_checkE = false, m_checkF = false;
    std::string m_arcPoints = "5";
    bool m_changed = false;

private:
    void OnInit() override;
    bool OnApply() override;
    void ShapeChanged();
    void OptionChanged();
    void KeepShapeOptions(int shape, bool alsoSelected);
    void ShowList();
    std::vector<CStone>& List();
    bool HasRecords() const;
    std::vector<std::string> Titles() const;
    std::string Cell(int row, int column) const;
    void NewStone(CStoneShapeDlg::Mode mode, const CStone* from, std::size_t at);

    StoneMode& m_mode;
    double m_unitFactor;
    int m_shownShape = -1;
};

}  // namespace kep
