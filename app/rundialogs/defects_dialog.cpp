/*
 * Keeps a list of defect names and turns chosen ones into results. Both uses share one dialog:
 * EditDefects writes the edited list back to the document, while SelectDefect leaves that list
 * alone and adds a text result to the engine for each name. The caller fills m_names before
 * DoModal; the dialog works on a sorted copy, and OnApply replaces m_names with the outcome.
 */
#include "app/rundialogs/defects_dialog.h"

#include <algorithm>
#include <array>
#include <functional>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/ui/language/phrase.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// The list deletes and returns this many selected names at a time.
constexpr std::size_t kMostSelected = 100;
constexpr int kAxes = 4;

}  // namespace

CDefectsDlg::CDefectsDlg(DefectsMode mode) : FormDialog{Id::Defects}, m_mode{mode} {
    SetLayout(Column{
        List(Id::Defects, m_selected, [this] { return m_list; }).Lines(10).Unlabelled(),
        Field(Id::Name, m_entry),
        Row{
            Button(TextId::Add, [this] { Add(); }),
            Button(TextId::Delete, [this] { Delete(); }),
            Stretch(),
        }
            .ShownIf([this] { return Editing(); }),
    });
}

void CDefectsDlg::OnInit() {
    m_list = m_names;
    // The sort compares character codes, so upper-case ASCII letters come before lower-case ones,
    // and after editing the document gets its names back in this order.
    std::ranges::sort(m_list);
    m_selected.clear();
}

void CDefectsDlg::Add() {
    m_list.push_back(m_entry);
    std::ranges::sort(m_list);
    // The selected indexes refer to the old order, which the new name may have shifted.
    m_selected.clear();
}

void CDefectsDlg::Delete() {
    std::vector<int> chosen = m_selected;
    if (chosen.size() > kMostSelected)
        chosen.resize(kMostSelected);
    // Erasing from the highest index down keeps the remaining indexes valid. With 1 and 3 chosen
    // of A, B, C, D, first D goes and then B; the other way round, index 3 would no longer exist.
    std::ranges::sort(chosen, std::greater{});
    for (const int index : chosen) {
        if (index >= 0 && index < static_cast<int>(m_list.size()))
            m_list.erase(m_list.begin() + index);
    }
    m_selected.clear();
}

bool CDefectsDlg::OnApply() {
    m_names.clear();
    if (Editing()) {
        m_names = m_list;
        return true;
    }
    std::vector<int> chosen = m_selected;
    std::ranges::sort(chosen);
    if (chosen.size() > kMostSelected)
        chosen.resize(kMostSelected);
    for (const int index : chosen) {
        if (index >= 0 && index < static_cast<int>(m_list.size()))
            m_names.push_back(m_list[index]);
    }
    return true;
}

bool EditDefects(CKEDoc& doc) {
    CDefectsDlg dialog{DefectsMode::Edit};
    dialog.m_names = doc.GetDefectNames();
    if (!dialog.DoModal())
        return false;
    doc.GetDefectNames() = std::move(dialog.m_names);
    doc.SetAnnotationsChanged(true);
    return true;
}

bool SelectDefect(CKEDoc& doc, int line) {
    // Read before the dialog opens, so the results carry the position of that moment even if the
    // axes move while the operator chooses.
    std::array<double, kAxes> position{};
    for (int axis = 0; axis < kAxes; ++axis)
        position[axis] = doc.MainFrame().GetAxisPos(axis);
    CDefectsDlg dialog{DefectsMode::Select};
    dialog.m_names = doc.GetDefectNames();
    if (!dialog.DoModal())
        return false;
    CEngine& engine = doc.Engine();
    if (const CItem* item = engine.GetItem(line)) {
        const auto record = [&](const std::string& text) {
            CResult defect;
            defect.m_wType = ResultType::Text;
            defect.m_strName = item->m_strName;
            defect.m_strTitle = text;
            defect.m_dPos = position;
            engine.AddResult(std::move(defect));
        };
        if (dialog.m_entry.size() > 1)
            record(dialog.m_entry);
        for (const std::string& name : dialog.m_names)
            record(name);
    }
    doc.UpdateAllViews(Hint::Overlay);
    return true;
}

}  // namespace kep
