/*
 * Shows what a program has gathered in its buffers, in three linked levels. OnInit finds the steps
 * that create a buffer of the dialog's kind, FillEntries lists the entries of the chosen buffer,
 * and ShowEntry formats the values of the chosen entry. A change at one level refreshes the levels
 * below it, so the readouts follow the selection. The two derived dialogs differ in the kind they
 * pass to the base, and the one for points adds saving to a file.
 */
#include "app/rundialogs/buffer_dialogs.h"

#include <cerrno>

#include "app/ui/language/save_failure.h"
#include "engine/core/control.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/core/records/item.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/features/collecting/point_buffer_step.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {

CBufferDlg::CBufferDlg(Contents contents)
    : CStepDialog{contents == Contents::Results ? TextId::ToleranceBuffer : TextId::PointBuffer,
                  DialogButtons::Close},
      m_contents{contents} {
    const bool results = m_contents == Contents::Results;
    // The inner lambda keeps the index and reads m_values each time it is asked, so ShowEntry only
    // has to replace the strings.
    const auto value = [this](Phrase caption, int index) {
        return Readout(std::move(caption), [this, index] { return m_values[index]; });
    };
    SetLayout(Row{
        Column{
            Choice("Buffers", m_bufferIndex, Entries{[this] { return m_steps; }})
                .Unlabelled()
                .OnChange([this] { FillEntries(); }),
            List("Entries", m_entryIndex, Entries{[this] { return m_entries; }})
                .Lines(10)
                .Unlabelled()
                .OnChange([this] { ShowEntry(); }),
            Label([this] { return m_total; }).Named(Id::Total),
        },
        results ? Item{Group{Id::Result,
                             Form{
                                 value(Id::Type, 0),
                                 value(Id::Value, 1),
                                 value(Id::PassFail, 2),
                             }}}
                : Item{Group{Id::Position,
                             Form{
                                 value("X", 0),
                                 value("Y", 1),
                             }}},
    });
}

void CBufferDlg::OnInit() {
    m_steps.clear();
    m_bufferNumbers.clear();
    m_bufferIndex = 0;
    if (!m_engine)
        return;
    const StepKind creating = m_contents == Contents::Results ? StepKind::CreateResultBuffer
                                                              : StepKind::CreatePointBuffer;
    for (int line = 0; line < m_engine->GetTotal(); ++line) {
        const CItem* item = m_engine->GetItem(line);
        if (!item || item->m_wKind != creating)
            continue;
        // The two vectors grow together, so that one index finds both the step's name and its
        // buffer number; a step skipped here must be left out of both.
        m_steps.push_back(item->m_strName);
        m_bufferNumbers.push_back(PointBufferStep{*item}.Buffer());
    }
    FillEntries();
}

std::optional<int> CBufferDlg::ChosenBuffer() const {
    if (m_bufferIndex < 0 || m_bufferIndex >= static_cast<int>(m_bufferNumbers.size()))
        return std::nullopt;
    return m_bufferNumbers[m_bufferIndex];
}

void CBufferDlg::FillEntries() {
    m_entryIndex = 0;
    m_entries.clear();
    if (const std::optional<int> buffer = ChosenBuffer(); m_engine && buffer) {
        const int number = *buffer;
        if (m_contents == Contents::Results) {
            // True starts the enumeration and false goes on from the last entry. The names stay in
            // this order, because ShowEntry hands the list index to GetMeasBuffer as the entry's
            // position; sorting them would show another entry's values.
            for (const CBufferMeas* entry = m_engine->EnumerateMeasBuffer(true, number); entry;
                 entry = m_engine->EnumerateMeasBuffer(false, number))
                m_entries.push_back(entry->m_strName);
        } else {
            for (const CBufferPoint* entry = m_engine->EnumeratePointBuffer(true, number); entry;
                 entry = m_engine->EnumeratePointBuffer(false, number))
                m_entries.push_back(entry->m_strName);
        }
    }
    m_total = Printf("%s: %d", Tr(Id::Total).c_str(), static_cast<int>(m_entries.size()));
    // Cleared before ShowEntry, which returns early for an empty buffer and would leave the
    // previous buffer's values on display.
    m_values = {};
    ShowEntry();
}

void CBufferDlg::ShowEntry() {
    const std::optional<int> buffer = ChosenBuffer();
    if (!m_engine || !buffer || m_entries.empty())
        return;
    const int digits = m_engine->GetControl().displayDigits;
    const auto shown = [digits](double value) { return Printf("%.*f", digits, value); };
    if (m_contents == Contents::Results) {
        if (const CBufferMeas* entry = m_engine->GetMeasBuffer(m_entryIndex, *buffer))
            m_values = {entry->m_strText, shown(entry->m_dValue),
                        Tr(entry->m_dwStatus != 0 ? TextId::Pass : TextId::Fail)};
    } else if (const CBufferPoint* entry = m_engine->GetPointBuffer(m_entryIndex, *buffer)) {
        // A point is a machine position, kept in inches like every length.
        const double factor = m_engine->GetControl().unitFactor;
        // With a factor of 25.4 and three digits, an x of 0.5 is shown as 12.700.
        m_values = {shown(entry->x * factor), shown(entry->y * factor), shown(entry->z * factor)};
    }
}

CMeasureBufferDlg::CMeasureBufferDlg() : CBufferDlg{Contents::Results} {}

CBufferedPointsDlg::CBufferedPointsDlg() : CBufferDlg{Contents::Points} {
    // The button follows ChosenBuffer, so it is disabled while the program has no step that
    // creates a point buffer.
    AddButton(Button(TextId::Save, [this] { OnSave(); }).EnabledIf([this] {
        return ChosenBuffer().has_value();
    }));
}

void CBufferedPointsDlg::OnSave() {
    const std::optional<int> buffer = ChosenBuffer();
    if (!m_engine || !buffer)
        return;
    const auto file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "Point Files (*.pts)|*.pts||",
        .defaultExtension = "pts",
    });
    // errno is read straight after the failed save, before another library call can change it.
    if (file && !m_engine->SavePointBuffer(*file, *buffer))
        TellSaveFailed(*file, errno);
}

}  // namespace kep
