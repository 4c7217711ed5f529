// The pattern steps, which are set up by choosing the pattern's picture file.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// Without an area tool, the file to read the pattern from; with one, the file to save it to.
bool SetupPatternLoadStep(CEngine& engine, CFeature& feature, CItem& item);
/// The file of a Pattern Match that loads its own pattern; nothing when it is built on others.
bool SetupPatternMatchStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
