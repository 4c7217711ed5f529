#include "engine/core/host/host_hooks.h"

#include "engine/engine.h"
#include "platform/drawing/rect.h"

namespace kep {

bool HostHooks::DoSetup(SetupScope, CFeature&, CItem&) {
    return true;
}

bool HostHooks::DoModify(int, CFeature&, CItem&) {
    return true;
}

bool HostHooks::DoSetupTool(CImageToolFeature&) {
    return true;
}

bool HostHooks::SetupDDE() {
    return true;
}

bool HostHooks::EditLineSettings(const std::string&, LineSettings&) {
    return true;
}

bool HostHooks::ModifyProgram() {
    return false;
}

bool HostHooks::LoadProgramForPeer(const std::filesystem::path& file, std::string& refusal) {
    return Engine().FileReplace(file, refusal);
}

std::string HostHooks::RefusalForPeer() {
    return Engine().GetMode() == WorkMode::Idle ? std::string{} : std::string{"Busy"};
}

std::string HostHooks::RunRefusalForPeer() {
    return RefusalForPeer();
}

void HostHooks::ShowNotice(const std::string&) {}

void HostHooks::SetHeader() {}

void HostHooks::DoContextMenu(Point, int) {}

void HostHooks::ShowPassFailMag(std::span<const CResult* const>, std::chrono::milliseconds) {}

void HostHooks::ShowPromptMag(int, int, const std::string&, const std::string&) {}

void HostHooks::ShowProgressDlg(bool) {}

void HostHooks::UpdateProgressDlg(int) {}

void HostHooks::UpdateDisplay() {}

void HostHooks::RepaintTool() {}

bool HostHooks::AddNewFeature(CFeature&) {
    return true;
}

bool HostHooks::AddNewTool(CTool&) {
    return true;
}

bool HostHooks::HandleImageCommand(ImageCommand) {
    return true;
}

bool HostHooks::HandleProgramCommand(ProgramCommand, const std::string&) {
    return true;
}

MoveType HostHooks::GetMoveType() const {
    return MoveType::None;
}

int HostHooks::GetVideoConfig() const {
    return 0;
}

bool HostHooks::MoveStage(std::span<const double>, Positioning) {
    return true;
}

bool HostHooks::MoveStage(int, double, Positioning) {
    return true;
}

bool HostHooks::WaitMoveDone(std::span<const double>) {
    return true;
}

bool HostHooks::DoAreaScan(CFeature&, CItem&, LASER_STRUCT&) {
    return true;
}

bool HostHooks::DoVideoScan(CFeature&, CItem&, LASER_STRUCT&) {
    return true;
}

}  // namespace kep
