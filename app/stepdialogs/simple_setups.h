// The steps that are set up in one of the small input dialogs.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupControlStep(CEngine& engine, CFeature& feature, CItem& item);
/// Asks again while the size is no larger than nothing.
bool SetupCalibrationStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupCalibrateYStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupPopResultStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupDelayStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupPromptStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupSendMsgStep(CEngine& engine, CFeature& feature, CItem& item);
/// Asks nothing of a step that reports another's value.
bool SetupAddResultStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupGageStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupRotateFrameStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupRotateStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupExecuteStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupGotoStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
