// The steps that are set up in one of the small input dialogs.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupGageStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupRotateFrameStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupRotateStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupExecuteStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupGotoStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
