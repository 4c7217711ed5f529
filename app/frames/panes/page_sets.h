// Which pages a machine offers in its tab strip.
#pragma once

#include <vector>

#include "app/frames/view_modes.h"
#include "app/ui/language/phrase.h"

namespace kep {

class CSystemSettings;

struct PageTab {
    Phrase label;
    Page page;
};

// What the machine has fitted, gathered by the caller so that the tab rules need not ask any
// device. By default nothing is fitted and the image page is not locked.
struct PageEquipment {
    bool hasCamera = false;
    bool colorCamera = false;
    bool imagePageLocked = false;
    bool laser = false;
    bool probe = false;
};

std::vector<PageTab> HorizontalTabs(const CSystemSettings& settings, const PageEquipment& fitted);
std::vector<PageTab> VerticalTabs(const CSystemSettings& settings, const PageEquipment& fitted);

}  // namespace kep
