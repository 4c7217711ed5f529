// The set-ups of the steps that talk to a partner program, to the operator's outputs and to the
// machine's digital lines.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupSendCommandStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupGetCommandStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupCommentStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupInputStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupFormFitStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupInPortStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupOutPortStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
