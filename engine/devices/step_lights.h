// The lighting that a step is taught under, kept in its item and put back when it runs.
//
// An item has room for the top, bottom and auxiliary light, and for four ring segments in percent
// or eight as words. Further segments are left as they are.
#pragma once

namespace kep {

class CEngine;
class CItem;

void StoreLights(CEngine& engine, CItem& item);
/// Returns whether any light has changed.
bool SendLights(CEngine& engine, const CItem& item);
/// The same, and waits for lamps that have changed to settle.
void RestoreLights(CEngine& engine, const CItem& item);

}  // namespace kep
