#include "app/rundialogs/result_review_dialog.h"

#include <fmt/format.h>
#include <array>

#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/machine/travel_check.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/steps/matrix/part_results.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kCountedParts = 4;
constexpr int kOperationMode2 = 2;

/// Where the walk is; it outlives the window's hiding.
int g_reviewIndex = 0;

}  // namespace

CResultReviewDlg::CResultReviewDlg()
    : ToolWindow{"Review: 0", DialogButtons::Close},
      m_doc{App().Document()},
      m_engine{App().Engine()} {
    SetLayout(Column{
        Form{
            Readout(Id::Index, [this] { return m_index; }),
            Readout(Id::Name, [this] { return m_name; }),
            Readout(Id::Actual, [this] { return m_actual; }),
            Readout(Id::Nominal, [this] { return m_nominal; }).ShownIf(false),
        },
        Row{
            Button("First", [this] { Go(0); }),
            Button("<", [this] { Go(std::max(g_reviewIndex - 1, 0)); }),
            Button(">", [this] { Go(std::min(g_reviewIndex + 1, Total() - 1)); }),
            Button("Last", [this] { Go(Total() - 1); }),
        },
        Row{
            Button("Capture", [this] { Capture(); }),
            Button("Accept", [this] { Accept(); }).ShownIf([this] { return MayAccept(); }),
            Stretch(),
        },
    });
}

bool CResultReviewDlg::CountsParts() const {
    return App().Settings().general.operation == kOperationMode2;
}

bool CResultReviewDlg::MayAccept() const {
    return CountsParts() || m_engine.GetControl().accept;
}

int CResultReviewDlg::Total() {
    return CountsParts() ? m_engine.GetCountTotal(kCountedParts) : m_failTotal;
}

void CResultReviewDlg::SetCaption(int total) {
    SetTitle(fmt::format("Review: {}", total));
}

void CResultReviewDlg::Reload() {
    g_reviewIndex = 0;
    m_failTotal = m_engine.GetResultFailTotal();
    if (g_reviewIndex >= Total())
        g_reviewIndex = Total() - 1;
    SetCaption(Total());
    ShowItem(g_reviewIndex);
    Refresh();
}

void CResultReviewDlg::ShowItem(int index) {
    std::array<double, 2> position{};
    if (CountsParts()) {
        // A count record's value is a length.
        const double factor = m_engine.GetControl().unitFactor;
        const CPosObj* record =
            index >= 0 && index < Total() ? m_engine.GetCount(kCountedParts, index) : nullptr;
        if (!record)
            return;
        m_index = fmt::format("{}", index + 1);
        m_name = record->m_strName;
        m_actual = fmt::format("{:f}", record->m_fArea * factor);
        m_nominal.clear();
        position = {record->x, record->y};
    } else {
        const CResult* result =
            index >= 0 && index < m_failTotal ? m_engine.GetResultFatl(index) : nullptr;
        if (!result)
            return;
        m_index = fmt::format("{}", index + 1);
        m_name = result->m_strName;
        const double own = m_engine.GetUnit(*result);
        m_actual = fmt::format("{:f}", result->m_dActual * own);
        m_nominal = fmt::format("{:f}", result->m_dNominal * own);
        position = {result->m_dPos[0], result->m_dPos[1]};
    }
    Refresh();
    // The place was recorded by the program that measured it.
    if (CMotion* motion = m_engine.Motion(); motion && CheckTravel(*motion, position)) {
        motion->WaitAbsPos(position);
        motion->StickOff();
    }
}

void CResultReviewDlg::Go(int index) {
    g_reviewIndex = index;
    ShowItem(g_reviewIndex);
}

void CResultReviewDlg::Capture() {
    std::string name = "untitled";
    if (CountsParts()) {
        if (const CPosObj* record = m_engine.GetCount(kCountedParts, g_reviewIndex))
            name = record->m_strName;
    } else {
        const CResult* result = g_reviewIndex >= 0 && g_reviewIndex < m_failTotal
                                    ? m_engine.GetResultFatl(g_reviewIndex)
                                    : nullptr;
        if (!result)
            return;
        name = result->m_strName;
    }
    const auto file = Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Save,
                                                     .filter = kImageFilter,
                                                     .defaultExtension = "*",
                                                     .name = name});
    if (!file)
        return;
    const CVision* camera = m_engine.Vision();
    const Size size = camera ? camera->GetImageSize() : Size{};
    if (std::string cause; !m_doc.OutputImage(*file, Rect::Of(size), true, cause))
        TellFileFailed(TextId::FailToSave, *file, cause);
}

void CResultReviewDlg::Accept() {
    if (CountsParts())
        AcceptCount();
    else
        AcceptResult();
}

void CResultReviewDlg::AcceptCount() {
    if (m_engine.GetCountTotal(kCountedParts) == 0) {
        m_doc.UpdateAllViews(Hint::Display);
        return;
    }
    const CPosObj* record = m_engine.GetCount(kCountedParts, g_reviewIndex);
    if (!record)
        return;
    if (CResult* result = m_engine.GetResult(record->m_nNumber)) {
        result->m_dActual -= 1.0;
        result->SetPassed(result->m_dActual <= result->m_dPlus);
    }
    m_engine.DeleteCount(kCountedParts, g_reviewIndex);
    if (g_reviewIndex >= m_engine.GetCountTotal(kCountedParts))
        --g_reviewIndex;
    ShowItem(g_reviewIndex);
    SetCaption(m_engine.GetCountTotal(kCountedParts));
    RecomputeMatrixPasses();
}

// Each part that ran is judged again by its own results. The walk only goes back to the first
// part: preparing a run would draw a sampled matrix's parts afresh and judge parts never measured.
void CResultReviewDlg::RecomputeMatrixPasses() {
    CRunMatrix& matrix = m_engine.GetRunMatrix();
    const PartResults shares = ShareResults(matrix, m_engine.GetResultTotal());
    std::size_t listed = 0;
    for (bool more = matrix.SetFirstPart(); more; more = matrix.SetNextPart()) {
        const auto [first, count] = shares.Of(listed++);
        if (count == 0)
            continue;
        bool passed = true;
        for (int index = first; index < first + count; ++index) {
            const CResult* result = m_engine.GetResult(index);
            passed = passed && result && result->Passed();
        }
        matrix.GetActivePart()->SetPassFlag(passed);
    }
    matrix.ResetIndex();
    m_failTotal = m_engine.GetResultFailTotal();
    SetCaption(m_failTotal);
    m_doc.UpdateAllViews(Hint::Display);
}

void CResultReviewDlg::AcceptResult() {
    CResult* result = m_failTotal > 0 && g_reviewIndex >= 0 && g_reviewIndex < m_failTotal
                          ? m_engine.GetResultFatl(g_reviewIndex)
                          : nullptr;
    if (!result)
        return;
    const double factor = m_engine.GetUnit(*result);
    CInputDlg input{Id::Result, InputMode::Number};
    input.m_text =
        fmt::format("{:.{}f}", result->m_dActual * factor, m_engine.GetControl().displayDigits);
    if (input.DoModal()) {
        result->m_dActual = ParseDouble(input.m_text).value_or(0.0) / factor;
        result->SetPassed(true);
        m_doc.UpdateAllViews(Hint::Everything);
    }
    m_failTotal = m_engine.GetResultFailTotal();
    SetCaption(m_failTotal);
    m_doc.UpdateAllViews(Hint::Display);
}

}  // namespace kep
