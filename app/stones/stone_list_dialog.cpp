/*
 * Shows the nominal stones of one shape at a time, lets the operator edit them and records which
 * one was chosen. The list dialog reads the stone file into the shared StoneMode table when it
 * opens and edits that table directly; m_changed notes whether OnApply has to write the file. A
 * stone's numbers are typed in CStoneShapeDlg, which Fill loads from a record and Store writes
 * back. The check boxes and arc points belong to the shape as a whole and are kept in the first
 * stone of its list, so they are saved and loaded as the shape changes.
 */
#include "app/stones/stone_list_dialog.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <functional>

#include "app/stones/stone_mode.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

using enum StoneValue;

StoneShape ShapeOf(int shape) {
    return static_cast<StoneShape>(shape);
}

// A shape uses its values from A onward without gaps: with a count of 3 it has A, B and C.
bool Uses(int shape, StoneValue value) {
    return static_cast<int>(value) < StoneValueCount(ShapeOf(shape));
}

bool HasAngleTolerance(int shape) {
    return ShapeOf(shape) == StoneShape::Heart || ShapeOf(shape) == StoneShape::EmeraldCut;
}

/// A column of the list: its title and the value shown under it.
struct Column {
    std::string title;
    std::function<double(const CStone&, double unitFactor)> value;
};

std::vector<Column> ColumnsOf(int shape) {
    std::vector<Column> columns;
    // Both lambdas capture by value, because the functions stored in the columns are called after
    // ColumnsOf has returned.
    const auto dimension = [shape](StoneValue which) {
        return [shape, which](const CStone& s, double u) {
            return ShownStoneValue(s.Value(which), IsStoneAngle(ShapeOf(shape), which), u);
        };
    };
    constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F"};
    for (int v = 0; v < StoneValueCount(ShapeOf(shape)); ++v) {
        const char* title = kLetters[v];
        if (shape == 0)
            title = v == 0 ? "SIEVE SS" : "Size";
        columns.push_back({title, dimension(StoneValue{v})});
    }
    columns.push_back({"+Tol", [](const CStone& s, double u) { return s.m_plus * u; }});
    columns.push_back({"-Tol", [](const CStone& s, double u) { return s.m_minus * u; }});
    if (HasAngleTolerance(shape)) {
        columns.push_back({"+Ang", [](const CStone& s, double) {
                               return ShownStoneValue(s.m_plusAngle, true, 1);
                           }});
        columns.push_back({"-Ang", [](const CStone& s, double) {
                               return ShownStoneValue(s.m_minusAngle, true, 1);
                           }});
    }
    return columns;
}

// Room for the widest shape: six values, two tolerances and two angle tolerances.
constexpr int kColumns = 10;

std::string TwoDecimals(double value) {
    return fmt::sprintf("%.2f", value);
}

}  // namespace

CStoneShapeDlg::CStoneShapeDlg(int shape, Mode mode)
    : FormDialog{mode == Mode::Insert   ? Phrase{Id::Insert}
                 : mode == Mode::Modify ? Phrase{TextId::Modify}
                                        : Phrase{TextId::Add}},
      m_shape{shape} {
    // Shape 0 is described by the first two values alone, under other captions, so uses hides C to
    // F for it.
    const bool round = shape == 0;
    const auto uses = [shape, round](StoneValue value) {
        return [=] { return !round && Uses(shape, value); };
    };
    const auto angle = [shape](StoneValue value) { return IsStoneAngle(ShapeOf(shape), value); };
    const Phrase degrees{TextId::Degrees};
    // Whether D and F are angles depends on the shape, and only then do they carry the degrees
    // unit.
    const auto angular = [&](Field field, StoneValue value) {
        return angle(value) ? std::move(field.Unit(degrees)) : std::move(field);
    };
    SetLayout(Form{
        Field(round ? "Sieve SS" : "A", m_a),
        Field(round ? "Size" : "B", m_b),
        Field("C", m_c).ShownIf(uses(C)),
        angular(Field("D", m_d), D).ShownIf(uses(D)),
        Field("E", m_e).ShownIf(uses(E)),
        angular(Field("F", m_f), F).ShownIf(uses(F)),
        Field("+Tol", m_plus),
        Field("-Tol", m_minus),
        Field("+Ang", m_plusAngle).Unit(degrees).ShownIf([shape] {
            return HasAngleTolerance(shape);
        }),
        Field("-Ang", m_minusAngle).Unit(degrees).ShownIf([shape] {
            return HasAngleTolerance(shape);
        }),
    });
}

// Ties each text field to the number it edits and says whether that is an angle. Fill and Store
// match their remembered values by position in this list, so both must walk it in the same order.
std::array<CStoneShapeDlg::Entry, 10> CStoneShapeDlg::Entries(CStone& stone) const {
    const auto angle = [this](StoneValue v) { return IsStoneAngle(ShapeOf(m_shape), v); };
    using Dlg = CStoneShapeDlg;
    return {{
        {&Dlg::m_a, &stone.m_values[0], angle(A)},
        {&Dlg::m_b, &stone.m_values[1], angle(B)},
        {&Dlg::m_c, &stone.m_values[2], angle(C)},
        {&Dlg::m_d, &stone.m_values[3], angle(D)},
        {&Dlg::m_e, &stone.m_values[4], angle(E)},
        {&Dlg::m_f, &stone.m_values[5], angle(F)},
        {&Dlg::m_plus, &stone.m_plus, false},
        {&Dlg::m_minus, &stone.m_minus, false},
        {&Dlg::m_plusAngle, &stone.m_plusAngle, true},
        {&Dlg::m_minusAngle, &stone.m_minusAngle, true},
    }};
}

void CStoneShapeDlg::Fill(const CStone& stone, double unitFactor) {
    CStone from = stone;
    m_filled.clear();
    std::size_t i = 0;
    for (const Entry& entry : Entries(from)) {
        // The angle tolerances are degrees in every unit.
        const double factor = entry.angle ? 1 : unitFactor;
        this->*entry.text = TwoDecimals(ShownStoneValue(*entry.value, entry.angle, factor));
        m_filled.push_back(this->*entry.text);
        m_filledValues[i++] = *entry.value;
    }
}

void CStoneShapeDlg::Store(CStone& stone, double unitFactor) const {
    std::size_t i = 0;
    for (const Entry& entry : Entries(stone)) {
        const double factor = entry.angle ? 1 : unitFactor;
        const std::string& text = this->*entry.text;
        // An untouched field gets its exact old value instead of the rounded text: 1.2345 shown as
        // 1.23 stays 1.2345. Without a Fill before, m_filled is empty and every text is converted.
        const bool untouched = i < m_filled.size() && text == m_filled[i];
        *entry.value =
            untouched ? m_filledValues[i] : StoredStoneValue(ToDouble(text), entry.angle, factor);
        ++i;
    }
}

CStoneListDlg::CStoneListDlg(StoneMode& mode, double unitFactor)
    : FormDialog{Id::StoneMeasurement}, m_row{mode.index}, m_mode{mode}, m_unitFactor{unitFactor} {
    const auto tolerance = [](const char* letter) { return Phrase(TextId::Tolerance) + letter; };
    // The shapes are copied into a vector, because an initializer_list's array is gone by the time
    // the condition is tested.
    const auto shapeIs = [this](std::initializer_list<int> shapes) {
        std::vector<int> list = shapes;
        return [this, list] { return std::ranges::count(list, m_shape) > 0; };
    };
    std::vector<std::string> names;
    for (int shape = 0; shape < kStoneShapes; ++shape)
        names.push_back(StoneShapeName(shape));
    SetLayout(Row{
        Column{
            Form{Choice(Id::Shape, m_shape, names).OnChange([this] { ShapeChanged(); })},
            Table(
                "Stones", [this] { return Titles(); }, [this] { return List().size(); },
                [this](int row, int column) { return Cell(row, column); })
                .Selection(m_row)
                .Lines(12),
        },
        Column{
            Button(TextId::Add, [this] { AddStone(); }),
            Button(Id::Insert, [this] { InsertStone(); }).EnabledIf([this] {
                return HasRecords();
            }),
            Button(TextId::Modify, [this] { EditStone(); }).EnabledIf([this] {
                return HasRecords();
            }),
            Button(TextId::Delete, [this] { DeleteStone(); }).EnabledIf([this] {
                return HasRecords();
            }),
            Button(Id::Copy, [this] { CopyStones(); }).EnabledIf([this] { return m_shape > 0; }),
            Check(tolerance(" C"), m_checkC)
                .OnChange([this] { OptionChanged(); })
                .ShownIf(shapeIs({1, 2, 4, 6, 7, 8})),
            Check(tolerance(" D"), m_checkD)
                .OnChange([this] { OptionChanged(); })
                .ShownIf(shapeIs({4, 6, 7, 8})),
            Check(tolerance(" E"), m_checkE)
                .OnChange([this] { OptionChanged(); })
                .ShownIf(shapeIs({4, 8})),
            Check(tolerance(" F"), m_checkF)
                .OnChange([this] { OptionChanged(); })
                .ShownIf(shapeIs({4, 8})),
            Form{Field(Id::PointsForArc, m_arcPoints)
                     .Spin(3, 99)
                     .Accepts(Mask::Digits)
                     .ShownIf(shapeIs({1, 2, 4, 8}))
                     .OnChange([this] { OptionChanged(); })},
            Stretch{},
        },
    });
}

std::vector<CStone>& CStoneListDlg::List() {
    return m_mode.table.List(std::clamp(m_shape, 0, kStoneShapes - 1));
}

bool CStoneListDlg::HasRecords() const {
    return m_shape >= 0 && !m_mode.table.List(m_shape).empty();
}

// The result has kColumns titles whatever the shape; those it has no use for stay blank, and Cell
// leaves their cells empty.
std::vector<std::string> CStoneListDlg::Titles() const {
    std::vector<std::string> titles(kColumns, " ");
    if (m_shape < 0)
        return titles;
    const auto columns = ColumnsOf(m_shape);
    for (std::size_t c = 0; c < columns.size(); ++c)
        titles[c] = columns[c].title;
    return titles;
}

std::string CStoneListDlg::Cell(int row, int column) const {
    const auto columns = ColumnsOf(m_shape);
    const auto& list = m_mode.table.List(m_shape);
    if (column >= static_cast<int>(columns.size()) || row >= static_cast<int>(list.size()))
        return {};
    return TwoDecimals(columns[static_cast<std::size_t>(column)].value(list[row], m_unitFactor));
}

// The file must be read first: ShapeChanged takes the options and the number of rows from the
// table.
void CStoneListDlg::OnInit() {
    ReadStoneFile(StoneFile(), m_mode.table);
    ShapeChanged();
}

// Writes the options on screen into the first stone of the shape's list, and with alsoSelected
// into the chosen stone as well. An empty list has nowhere to keep them. Slots 2 to 5 of m_check
// are C to F; A and B have no check box.
void CStoneListDlg::KeepShapeOptions(int shape, bool alsoSelected) {
    auto& list = m_mode.table.List(shape);
    if (list.empty())
        return;
    const auto keep = [this](CStone& stone) {
        stone.m_check[2] = m_checkC;
        stone.m_check[3] = m_checkD;
        stone.m_check[4] = m_checkE;
        stone.m_check[5] = m_checkF;
        stone.m_arcPoints = static_cast<std::uint16_t>(ToInt(m_arcPoints));
    };
    keep(list.front());
    if (alsoSelected && m_row >= 0 && m_row < static_cast<int>(list.size()))
        keep(list[static_cast<std::size_t>(m_row)]);
}

// By the time this runs for a new choice, m_shape is already the new shape, so m_shownShape
// remembers whose options are still on screen. They are put away before the boxes are loaded with
// the new shape's, which overwrites them. While no shape is set, the last choice in StoneMode is
// taken.
void CStoneListDlg::ShapeChanged() {
    if (m_shownShape >= 0)
        KeepShapeOptions(m_shownShape, false);
    if (m_shape < 0)
        m_shape = std::clamp(m_mode.shape, 0, kStoneShapes - 1);
    m_shownShape = m_shape;
    const auto& list = List();
    if (!list.empty()) {
        const CStone& first = list.front();
        m_checkC = first.m_check[2] != 0;
        m_checkD = first.m_check[3] != 0;
        m_checkE = first.m_check[4] != 0;
        m_checkF = first.m_check[5] != 0;
        m_arcPoints = fmt::format("{}", first.m_arcPoints);
    }
    ShowList();
}

void CStoneListDlg::OptionChanged() {
    if (!HasRecords())
        return;
    KeepShapeOptions(m_shape, false);
    m_changed = true;
}

void CStoneListDlg::ShowList() {
    const int count = static_cast<int>(List().size());
    // Keeps the selection inside the list: after deleting the last of five stones, row 4 becomes
    // row 3. An empty list has no selection, -1, and the first stone added to it is then selected.
    m_row = count == 0 ? -1 : std::clamp(m_row, 0, count - 1);
    Refresh();
}

// The stone at from only supplies starting numbers and may lie in the list itself, so it must not
// be used after the insert, which can move the stones. The new record takes its numbers from the
// dialog; its options are CStone's defaults until KeepShapeOptions reaches it.
void CStoneListDlg::NewStone(CStoneShapeDlg::Mode mode, const CStone* from, std::size_t at) {
    CStoneShapeDlg dialog{m_shape, mode};
    if (from)
        dialog.Fill(*from, m_unitFactor);
    if (!dialog.DoModal())
        return;
    CStone stone;
    stone.m_shape = static_cast<std::uint16_t>(m_shape);
    dialog.Store(stone, m_unitFactor);
    auto& list = List();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), stone);
    m_changed = true;
    ShowList();
}

void CStoneListDlg::AddStone() {
    const auto& list = List();
    NewStone(CStoneShapeDlg::Mode::Add, list.empty() ? nullptr : &list.back(), list.size());
}

// The new stone goes in before the selected one and takes over its row, so it ends up selected.
// Without a valid row it is appended, and the dialog starts unfilled.
void CStoneListDlg::InsertStone() {
    const auto& list = List();
    const bool valid = m_row >= 0 && m_row < static_cast<int>(list.size());
    NewStone(CStoneShapeDlg::Mode::Insert, valid ? &list[m_row] : nullptr,
             valid ? static_cast<std::size_t>(m_row) : list.size());
}

void CStoneListDlg::EditStone() {
    auto& list = List();
    if (m_row < 0 || m_row >= static_cast<int>(list.size()))
        return;
    CStone& stone = list[static_cast<std::size_t>(m_row)];
    CStoneShapeDlg dialog{m_shape, CStoneShapeDlg::Mode::Modify};
    dialog.Fill(stone, m_unitFactor);
    if (!dialog.DoModal())
        return;
    dialog.Store(stone, m_unitFactor);
    m_changed = true;
    ShowList();
}

void CStoneListDlg::DeleteStone() {
    auto& list = List();
    if (m_row < 0 || m_row >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + m_row);
    m_changed = true;
    ShowList();
}

void CStoneListDlg::CopyStones() {
    std::vector<std::string> sources;
    // Shape 0 is not offered as a source, and Copy is disabled while it is the target. Hence the 1
    // added below: the third name in the list is shape 3.
    for (int shape = 1; shape < kStoneShapes; ++shape)
        sources.push_back(StoneShapeName(shape));
    CListSelectDlg pick{Id::SelectSource, sources};
    if (!pick.DoModal())
        return;
    const auto found = std::ranges::find(sources, pick.SelectedText());
    if (found == sources.end())
        return;
    const int source = 1 + static_cast<int>(found - sources.begin());
    // Copying a list onto itself leaves it as it is.
    if (source == m_shape)
        return;
    auto& list = List();
    // The whole list is replaced, not added to. The copies still carry the source's shape number,
    // which is why each is given the new one.
    list = m_mode.table.List(source);
    for (CStone& stone : list)
        stone.m_shape = static_cast<std::uint16_t>(m_shape);
    m_changed = true;
    ShowList();
}

// Hands the choice to StoneMode, where MeasureStones tests it with Chosen(). The options are put
// into the records before the file is written, so that it contains them; without a change the file
// is left alone.
bool CStoneListDlg::OnApply() {
    m_mode.shape = m_shape;
    m_mode.index = m_row;
    if (m_shape >= 0)
        KeepShapeOptions(m_shape, true);
    if (m_changed)
        (void)WriteStoneFile(StoneFile(), m_mode.table);
    return true;
}

}  // namespace kep
