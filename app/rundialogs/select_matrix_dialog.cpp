/*
 * Lets the operator set the kind and size of the run matrix and rebuilds it where needed. OnInit
 * copies the matrix into the form's fields, and OnApply writes the kind back, lets Build compare
 * and create, and then restores the part names if they are to be kept. Lengths are held as text in
 * the displayed unit and converted on the way in and out. Walking the parts for their names moves
 * the matrix's own active part.
 */
#include "app/rundialogs/select_matrix_dialog.h"

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

// The type list in the form offers the kinds as line, grid, wafer, grid in grid, and m_kind is
// compared with these numbers, so the list and the enumeration have to keep the same order.
constexpr int kLine = static_cast<int>(MatrixType::Line);
constexpr int kGrid = static_cast<int>(MatrixType::Grid);
constexpr int kWafer = static_cast<int>(MatrixType::Wafer);
constexpr int kGridInGrid = static_cast<int>(MatrixType::GridInGrid);
constexpr int kOperationMode2 = 2;

std::vector<std::string> PartNames(CRunMatrix& matrix) {
    std::vector<std::string> names;
    matrix.ResetIndex();
    bool more = matrix.SetFirstPart();
    // The part count bounds the walk even if SetNextPart goes on returning true.
    for (int part = 0; more && part < matrix.GetMaxPartCount(); ++part) {
        if (const CPart* active = matrix.GetActivePart())
            names.push_back(active->name);
        more = matrix.SetNextPart();
    }
    return names;
}

void GiveNames(CRunMatrix& matrix, const std::vector<std::string>& names) {
    matrix.ResetIndex();
    bool more = matrix.SetFirstPart();
    // Names go back by visiting order, not by row and column. When six parts become nine, the
    // first six get the old names and the last three keep what they were built with; when the
    // matrix shrinks, the surplus names are dropped.
    for (std::size_t part = 0; more && part < names.size(); ++part) {
        if (CPart* active = matrix.GetActivePart())
            active->name = names[part];
        more = matrix.SetNextPart();
    }
}

}  // namespace

CSelectMatrixDlg::CSelectMatrixDlg(CEngine& engine, bool keepsPartNames)
    : FormDialog{Id::Selection}, m_engine{engine}, m_keepsPartNames{keepsPartNames} {
    const auto kindIs = [this](std::initializer_list<int> kinds) {
        // The kinds are copied into a vector because the array behind an initializer list is gone
        // by the time the form calls this condition.
        return [this, kinds = std::vector<int>(kinds)] {
            return std::ranges::find(kinds, m_kind) != kinds.end();
        };
    };
    // Only the wafer branch of Build reads this flag. The counts need no handler, as the engine
    // compares them itself, but a change of type sets it, so switching to a wafer builds one even
    // with its lengths untouched.
    const auto changed = [this] { m_changed = true; };
    SetLayout(Column{
        Form{
            Choice(Id::Type, m_kind,
                   {EngineText::Line, TextId::Grid, TextId::Wafer, TextId::GridInGrid})
                .OnChange(changed),
            Field(Id::Row, m_rows).Spin(1, 100).ShownIf(kindIs({kGrid, kGridInGrid})),
            Field([this] { return Tr(m_kind == kLine ? Phrase{Id::Count} : Phrase{Id::Column}); },
                  m_columns)
                .Spin(1, 100)
                .Named(Id::Column)
                .ShownIf(kindIs({kLine, kGrid, kGridInGrid})),
            Field(Id::Size, m_size).OnChange(changed).ShownIf(kindIs({kWafer})),
            Field(Phrase(TextId::Step) + " X", m_stepX).OnChange(changed).ShownIf(kindIs({kWafer})),
            Field(Phrase(TextId::Step) + " Y", m_stepY).OnChange(changed).ShownIf(kindIs({kWafer})),
        },
        Group{Id::SubGrid,
              Form{
                  Field(Id::Row, m_subRows).Spin(1, 100).Named("Sub Grid Row"),
                  Field(Id::Column, m_subColumns).Spin(1, 100).Named("Sub Grid Column"),
              }}
            .ShownIf(kindIs({kGridInGrid})),
    });
}

void CSelectMatrixDlg::OnInit() {
    const CRunMatrix& matrix = m_engine.GetRunMatrix();
    const auto& control = m_engine.GetControl();
    const auto length = [&](double value) {
        return fmt::format("{:.{}f}", value * control.unitFactor, control.displayDigits);
    };
    m_kind = static_cast<int>(matrix.GetMatrixType());
    const int gridRows = matrix.GetGridRowCount();
    const int gridColumns = matrix.GetLineCount();
    // In a grid in grid the panel counts are the outer grid and the matrix's own rows and columns
    // the inner one. For the other kinds the panel counts wait in the hidden sub-grid fields and
    // appear if the operator switches to grid in grid.
    if (m_kind == kGridInGrid) {
        m_rows = matrix.panelRows;
        m_columns = matrix.panelColumns;
        m_subRows = gridRows;
        m_subColumns = gridColumns;
    } else {
        m_rows = gridRows;
        m_columns = gridColumns;
        m_subRows = matrix.panelRows;
        m_subColumns = matrix.panelColumns;
    }
    m_size = length(matrix.waferValues[0]);
    m_stepX = length(matrix.waferPitch.x);
    m_stepY = length(matrix.waferPitch.y);
    // Cleared last, so that only what the operator does from here on counts as a change.
    m_changed = false;
}

bool CSelectMatrixDlg::OnApply() {
    CRunMatrix& matrix = m_engine.GetRunMatrix();
    // The names have to be read before Build puts new parts in place of the old.
    const std::vector<std::string> names =
        m_keepsPartNames ? PartNames(matrix) : std::vector<std::string>{};
    matrix.type = static_cast<MatrixType>(std::clamp(m_kind, kLine, kGridInGrid));
    // Build stands first in the condition so that it runs even when no names are to be kept.
    if (Build() && m_keepsPartNames)
        GiveNames(matrix, names);
    return true;
}

bool CSelectMatrixDlg::Build() {
    CRunMatrix& matrix = m_engine.GetRunMatrix();
    switch (m_kind) {
    case kLine:
    case kGrid: {
        // A line is a grid of one row: a count of 8 is created as 1, 1, 1, 8.
        const int rows = m_kind == kLine ? 1 : m_rows;
        if (rows <= 0 || m_columns <= 0 ||
            !m_engine.IfRunMatrixChanged(m_kind, 1, 1, rows, m_columns))
            return false;
        return m_engine.CreateRunMatrix(m_kind, 1, 1, rows, m_columns);
    }
    case kWafer: {
        if (!m_changed)
            return false;
        const double factor = m_engine.GetControl().unitFactor;
        // Dividing undoes the factor that OnInit applied: with a factor of 25.4, a stored 2 is
        // shown as 50.8 and comes back as 2. Text that is not a number counts as 0.
        matrix.waferValues[0] = ParseDouble(m_size).value_or(0.0) / factor;
        matrix.waferPitch.x = ParseDouble(m_stepX).value_or(0.0) / factor;
        matrix.waferPitch.y = ParseDouble(m_stepY).value_or(0.0) / factor;
        matrix.partPitch.x = matrix.waferPitch.x;
        // The pitch between parts takes the opposite sign in Y: a step of 5 at a factor of 1 is
        // kept as 5 in waferPitch and as -5 in partPitch. OnInit reads waferPitch, so the operator
        // sees the sign that was entered.
        matrix.partPitch.y = -matrix.waferPitch.y;
        // The counts passed are all 1, so the wafer's size and steps reach the engine only through
        // the fields set above.
        return m_engine.CreateRunMatrix(kWafer, 1, 1, 1, 1);
    }
    case kGridInGrid:
        if (m_rows <= 0 || m_columns <= 0 || m_subRows <= 0 || m_subColumns <= 0 ||
            !m_engine.IfRunMatrixChanged(kGridInGrid, m_rows, m_columns, m_subRows, m_subColumns))
            return false;
        return m_engine.CreateRunMatrix(kGridInGrid, m_rows, m_columns, m_subRows, m_subColumns);
    default: return false;
    }
}

void SelectRunMatrix(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        return;
    CSelectMatrixDlg dialog{doc.Engine(), doc.Settings().general.operation == kOperationMode2};
    dialog.DoModal();
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace kep
