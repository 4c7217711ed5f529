// The set-ups of the steps that hold a position, an offset, a frame's direction or a choice of
// axes.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

bool SetupRelativeToolStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupPointStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupFrameStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupZeroStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupTranslateFrameStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupOffsetStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
