#include "app/document/imaging/capture_setting_dialog.h"

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "platform/text/numbers.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kListLines = 10;

/// In the order of the list of available operations.
constexpr ProcessKind kListed[kProcessKinds] = {
    ProcessKind::Brightness, ProcessKind::Contrast,     ProcessKind::Hue,
    ProcessKind::Saturation, ProcessKind::GammaCorrect, ProcessKind::HistoContrast,
    ProcessKind::Average,    ProcessKind::Median,       ProcessKind::Posterize,
    ProcessKind::Sharpen,
};

Phrase NameOf(ProcessKind kind) {
    switch (kind) {
    case ProcessKind::Brightness: return Id::Brightness;
    case ProcessKind::Contrast: return Id::Contrast;
    case ProcessKind::Hue: return Id::Hue;
    case ProcessKind::Saturation: return Id::Saturation;
    case ProcessKind::GammaCorrect: return TextId::GammaCorrect;
    case ProcessKind::HistoContrast: return TextId::HistoContrast;
    case ProcessKind::Average: return TextId::Average;
    case ProcessKind::Median: return TextId::Median;
    case ProcessKind::Posterize: return TextId::Posterize;
    case ProcessKind::Sharpen: return TextId::Sharpen;
    }
    return {};
}

}  // namespace

CCaptureSettingDlg::CCaptureSettingDlg(CKEDoc& doc, CLeadImage& image)
    : FormDialog{Id::Setting, DialogButtons::None}, m_doc{doc}, m_image{image} {
    m_number = std::clamp(image.GetProcessNo(), 1, ProcessChains::kLast) - 1;
    ShowChain();

    std::vector<Phrase> kinds;
    for (const ProcessKind kind : kListed)
        kinds.push_back(NameOf(kind));
    const auto kindChosen = [this] { return m_available >= 0 && m_available < kProcessKinds; };
    const auto entryChosen = [this] { return m_selected >= 0 && m_selected < Shown().GetCount(); };
    const auto room = [this] { return !Shown().IsFull(); };
    SetLayout(Column{
        Form{
            Choice(Id::ChainNumber, m_number, Entries::Numbers(1, ProcessChains::kLast))
                .OnChange([this] { ShowChain(); }),
            Field(Id::ChainName, m_name).OnChange([this] { Shown().m_name = m_name; }),
            Field(Id::ChainComment, m_comment).OnChange([this] { Shown().m_comment = m_comment; }),
        },
        Row{
            Group{Id::AvailableProcessing,
                  List(Id::AvailableProcessing, m_available, kinds).Lines(kListLines).Unlabelled()},
            Column{
                Stretch{},
                Button(TextId::Add, [this] { Add(); }).EnabledIf([=] {
                    return kindChosen() && room();
                }),
                Button(Id::Insert, [this] { Insert(); }).EnabledIf([=] {
                    return kindChosen() && entryChosen() && room();
                }),
                Button(TextId::Remove, [this] { Remove(); }).EnabledIf(entryChosen),
                Stretch{},
            },
            Group{Id::SelectedProcessing,
                  List(Id::SelectedProcessing, m_selected, [this] { return EntryNames(); })
                      .Lines(kListLines)
                      .Unlabelled()
                      .OnChange([this] { ShowValue(); })},
        },
        Form{
            Field(Id::ChainValue, m_value).EnabledIf(entryChosen).OnChange([this] {
                StoreValue();
            }),
        },
        Check(Id::ApplyAtCapture, m_applyAtCapture),
        Row{
            Stretch{},
            Button(TextId::Apply, [this] { ApplyToStill(); }),
            Button(TextId::Close,
                   [this] {
                       MakeCurrent();
                       Accept();
                   }),
        },
    });
}

CProcess& CCaptureSettingDlg::Shown() const {
    return m_image.GetProcess(m_number + 1);
}

std::vector<std::string> CCaptureSettingDlg::EntryNames() const {
    std::vector<std::string> names;
    const CProcess& chain = Shown();
    for (int i = 0; i < chain.GetCount(); ++i)
        names.push_back(NameOf(chain.GetAt(i).kind).Text());
    return names;
}

void CCaptureSettingDlg::ShowChain() {
    m_number = std::clamp(m_number, 0, ProcessChains::kLast - 1);
    const CProcess& chain = Shown();
    m_name = chain.m_name;
    m_comment = chain.m_comment;
    m_selected = chain.GetCount() == 0 ? -1 : std::clamp(m_selected, 0, chain.GetCount() - 1);
    ShowValue();
}

void CCaptureSettingDlg::ShowValue() {
    const CProcess& chain = Shown();
    m_value = m_selected >= 0 && m_selected < chain.GetCount()
                  ? fmt::format("{}", Truncate(chain.GetAt(m_selected).value))
                  : std::string{};
}

/// What is not a number counts as 0.
void CCaptureSettingDlg::StoreValue() {
    if (m_selected >= 0 && m_selected < Shown().GetCount())
        Shown().SetValue(m_selected, ToDouble(m_value));
}

void CCaptureSettingDlg::Add() {
    const ProcessKind kind = kListed[m_available];
    Shown().Add({kind, DefaultProcessValue(kind)});
}

void CCaptureSettingDlg::Insert() {
    const ProcessKind kind = kListed[m_available];
    if (Shown().Insert(m_selected, {kind, DefaultProcessValue(kind)}))
        ShowValue();
}

void CCaptureSettingDlg::Remove() {
    if (!Shown().Remove(m_selected))
        return;
    m_selected = std::min(m_selected, Shown().GetCount() - 1);
    ShowValue();
}

void CCaptureSettingDlg::MakeCurrent() {
    m_image.SetProcessNo(m_number + 1);
}

void CCaptureSettingDlg::ApplyToStill() {
    MakeCurrent();
    m_doc.ProcessStillImage(-1);
}

void RunCaptureSettingDialog(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    CCaptureSettingDlg dialog{doc, App().StillImage().GetImage()};
    dialog.m_applyAtCapture = settings.vision.processAtCapture;
    if (dialog.DoModal())
        settings.vision.processAtCapture = dialog.m_applyAtCapture;
}

}  // namespace kep
