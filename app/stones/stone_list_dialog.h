// The nominal stones, one shape at a time: the operator keeps the lists, sets which dimensions of
// a shape count and how many points fit an end arc, and chooses the stone to grade against.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CStone;
struct StoneMode;

/// The values of one nominal stone, as typed.
class CStoneShapeDlg : public FormDialog {
public:
    enum class Mode { Add = 0, Insert = 1, Modify = 2 };

    CStoneShapeDlg(int shape, Mode mode);

    /// The texts of a record, in the shown unit with two decimals.
    void Fill(const CStone& stone, double unitFactor);
    /// Sets the record's dimensions and tolerances from the texts; a text that is no number is 0.
    void Store(CStone& stone, double unitFactor) const;

    std::string m_a, m_b, m_c, m_d, m_e, m_f;
    std::string m_plus, m_minus, m_plusAngle, m_minusAngle;

private:
    int m_shape;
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
