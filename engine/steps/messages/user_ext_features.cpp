#include "engine/steps/messages/user_ext_features.h"

#include <fmt/format.h>

#include <filesystem>
#include <span>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "userext/user_functions.h"

namespace kep {
namespace {

constexpr int kMostNumberedFiles = 1000;
constexpr std::string_view kSaveFailed = "Fail to save Data";

// Each call gets fresh blocks, and nothing that the library writes into them is kept.

bool RunGetCommand(int number) {
    CPara para;
    CData data;
    return DoUserGetCommand(number, para, data);
}

bool RunSendCommand(int number) {
    CPara para;
    CData data;
    return DoUserSendCommand(number, para, data);
}

bool RunOutput(int number) {
    CPara para;
    return DoUserOutput(number, para, {});
}

constexpr UserFamily kGetCommands{UserGetCommandName, IfUserGetCommandSetup, SetupUserGetCommand,
                                  RunGetCommand};
constexpr UserFamily kSendCommands{UserSendCommandName, IfUserSendCommandSetup,
                                   SetupUserSendCommand, RunSendCommand};
constexpr UserFamily kOutputs{UserOutputName, IfUserOutputSetup, SetupUserOutput, RunOutput};

/// Null when the name would lead out of the folder.
std::optional<std::filesystem::path> InFolder(const std::filesystem::path& folder,
                                              const std::string& name) {
    const std::filesystem::path relative{name};
    if (name.empty() || relative.has_root_path())
        return std::nullopt;
    const std::filesystem::path inside = relative.lexically_normal();
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".")
        return std::nullopt;
    return folder / inside;
}

}  // namespace

void SendDataStep::SetSends(SendDataOutput output, bool on) {
    const auto bit = static_cast<std::uint32_t>(output);
    std::uint32_t& state = Edit().m_dwState;
    state = on ? state | bit : state & ~bit;
}

CUserFunctionFeature::CUserFunctionFeature(CEngine& engine, StepKind kind, FunctionTraits traits,
                                           UserFamily family)
    : CFunctionFeature{engine, kind, std::move(traits)}, m_family{family} {}

std::string CUserFunctionFeature::FunctionName(const CItem& item) const {
    return m_family.name(UserFunctionStep{item}.Number());
}

bool CUserFunctionFeature::CanSetup(const CItem& item) const {
    return m_family.ifSetup(UserFunctionStep{item}.Number());
}

bool CUserFunctionFeature::Setup(CItem& item) {
    CPara para;
    return m_family.setup(UserFunctionStep{item}.Number(), para);
}

// A function that fails fails its step, and the run goes on as after any failed step.
bool CUserFunctionFeature::Calculation(CItem& item, bool) {
    return m_family.run(UserFunctionStep{item}.Number());
}

bool CUserFunctionFeature::Prepare(CItem& item, Origin) {
    Engine().ClearTeachArray();
    UserFunctionStep{item}.SetNumber(m_nSubKind);
    SetSysFlag(item);
    return true;
}

bool CUserFunctionFeature::Complete(CItem& item, Origin) {
    item.SetSucceeded(Calculation(item, true));
    return true;
}

std::string CUserFunctionFeature::GetString(int form, const CItem& item) const {
    const std::string name = FunctionName(item);
    if (!Engine().GetControl().lineDetail)
        return fmt::format("{} ({})", GetItemName(), name);
    return CFeature::GetString(form, GetItemName(), name, item);
}

std::vector<std::string> CUserFunctionFeature::Describe(const CItem& item) const {
    return {GetItemName(), FunctionName(item)};
}

CGetUserCommandFeature::CGetUserCommandFeature(CEngine& engine)
    : CUserFunctionFeature{engine, StepKind::GetUserCommand, {.hasSetup = false}, kGetCommands} {}

CSendUserCommandFeature::CSendUserCommandFeature(CEngine& engine)
    : CUserFunctionFeature{
          engine,
          StepKind::SendUserCommand,
          {.inserted = false, .picks = PickRule{" (>= 0", {KindBit::Math}}, .hasSetup = false},
          kSendCommands} {}

CUserOutputFeature::CUserOutputFeature(CEngine& engine)
    : CUserFunctionFeature{engine, StepKind::UserOutput, {.hasSetup = false}, kOutputs} {}

CSendDataFeature::CSendDataFeature(CEngine& engine)
    : CFunctionFeature{
          engine, StepKind::SendData, {.picks = PickRule{" (>= 0", {KindBit::Measurement}}}} {}

bool CSendDataFeature::Prepare(CItem& item, Origin origin) {
    if (origin == Origin::Taught) {
        const std::span<const int> lines = Engine().GetSelectedLines();
        item.m_arrLine.assign(lines.begin(), lines.end());
        Engine().ClearSelection();
    }
    SendDataStep step{item};
    step.SetBaseName(GetTextEntry(EngineText::Result));
    item.m_dwState = static_cast<std::uint32_t>(SendDataOutput::File);
    return true;
}

std::string CSendDataFeature::GetString(int, const CItem& item) const {
    const SendDataStep step{item};
    std::string outputs;
    const auto add = [&](SendDataOutput output, std::string_view name) {
        if (!step.Sends(output))
            return;
        if (!outputs.empty())
            outputs += ',';
        outputs += name;
    };
    add(SendDataOutput::File, "File");
    add(SendDataOutput::Sheet, "Excel");
    add(SendDataOutput::Clipboard, "Clipboard");
    if (step.Sends(SendDataOutput::File))
        outputs += ", " + step.BaseName();
    return fmt::format("{} ({})", item.m_strName, outputs);
}

void CSendDataFeature::SendResultList(const SendDataStep& step) {
    CEngine& engine = Engine();
    if (step.Sends(SendDataOutput::File)) {
        const std::filesystem::path folder = engine.GetResultFolder();
        const auto fixed = InFolder(folder, step.BaseName() + ".txt");
        std::optional<std::filesystem::path> file;
        std::error_code error;
        if (!fixed) {
            // Leads out of the result folder: no file is touched.
        } else if (step.Sends(SendDataOutput::Overwrite)) {
            std::filesystem::remove(*fixed, error);
            file = fixed;
        } else if (step.Sends(SendDataOutput::Append)) {
            file = fixed;
        } else {
            for (int n = 1; n <= kMostNumberedFiles && !file; ++n) {
                std::filesystem::path numbered =
                    folder / fmt::format("{}{}.txt", step.BaseName(), n);
                if (!std::filesystem::exists(numbered, error))
                    file = std::move(numbered);
            }
        }
        if (!file || !engine.SendResultFile(*file))
            EngineMessageBox(std::string{kSaveFailed});
    }
    if (step.Sends(SendDataOutput::Sheet))
        engine.SendResultExcel();
    if (step.Sends(SendDataOutput::Clipboard) && !engine.SendResultClipboard())
        EngineMessageBox(std::string{kSaveFailed});
}

bool CSendDataFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const SendDataStep step{item};
    if (item.m_arrName.empty()) {
        SendResultList(step);
        return true;
    }
    for (const std::string& name : item.m_arrName) {
        const CItem* source = engine.GetItem(name);
        if (!source)
            continue;
        for (const CResult& result : source->m_arrResult) {
            if (!result.GetOutput(OutputFlag::Shown))
                continue;
            if (step.Sends(SendDataOutput::File))
                engine.OutFileStep(false, result);
            if (step.Sends(SendDataOutput::Sheet))
                engine.OutDDEStep(false, result);
            if (step.Sends(SendDataOutput::Clipboard))
                engine.OutClipboardStep(result);
        }
    }
    return true;
}

}  // namespace kep
