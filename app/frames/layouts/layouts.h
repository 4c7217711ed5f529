// The layouts. Mid is for models 11 to 999 and Large for those from 1000; the numbers after Res
// are screen classes; Cam marks those that size the image by the camera's shape.
#pragma once

#include "app/frames/layouts/plan.h"

namespace kep::layout {

// special_layouts.cpp
void LayoutType1(Plan& p);
void LayoutType13(Plan& p);
void LayoutType14(Plan& p);
void LayoutShowView(Plan& p);
void LayoutCompareMode(Plan& p);
void LayoutWideCompare(Plan& p);

// image_only_layouts.cpp
void LayoutType10(Plan& p);

// small_model_layouts.cpp
void LayoutSmallModel(Plan& p);
void LayoutWideSmallModel(Plan& p);
void LayoutDualMonitorSmall(Plan& p);

// bar_mode_layouts.cpp
void LayoutBarsHidden(Plan& p);
void LayoutLensBarOnly(Plan& p);
void LayoutWideBarMode1(Plan& p);
void LayoutWideBarMode2(Plan& p);
void LayoutWideBarMode3(Plan& p);

// standard_layouts.cpp
void LayoutMidRes1(Plan& p);
void LayoutLargeRes1(Plan& p);
void LayoutMidRes3(Plan& p);
void LayoutLargeRes3(Plan& p);
void LayoutMidRes2Cam(Plan& p);
void LayoutLargeRes2Cam(Plan& p);
void LayoutMidRes3Cam(Plan& p);
void LayoutLargeRes3Cam(Plan& p);

// two_column_layouts.cpp
void LayoutMidRes2(Plan& p);
void LayoutLargeRes2(Plan& p);
void LayoutType17(Plan& p);
void LayoutDisplayMode2(Plan& p);
void LayoutDisplayMode2Wide(Plan& p);
void LayoutWideMidRes45(Plan& p);
void LayoutWideLargeRes45(Plan& p);
void LayoutWideMidRes6(Plan& p);
void LayoutWideLargeRes6(Plan& p);

// tall_image_layouts.cpp
void LayoutWideMidRes6Cam(Plan& p);
void LayoutWideLargeRes6Cam(Plan& p);
void LayoutWideMidRes78(Plan& p);
void LayoutWideLargeRes78(Plan& p);

// dual_monitor_layouts.cpp
void LayoutDualMonitorRes1(Plan& p);
void LayoutDualMonitorRes2(Plan& p);

}  // namespace kep::layout
