/*
 * Chooses one layout function for a situation and runs it on a `Plan`. `ToolbarsFor` and `Arrange`
 * make the same choice, the first only to decide the toolbars, the second to place the panes.
 * Fixed editions are sorted out first, then cameras with a window of their own, then the remaining
 * editions, double image, two monitors and the wide or standard screens. The first match wins, so
 * the order of the tests is part of the rules. The choosing functions only read the plan; the
 * layout they return changes it.
 */
#include "app/frames/layouts/layout.h"

#include "app/frames/layouts/layouts.h"

namespace kep {
namespace {

using namespace layout;
using enum ScreenClass;
using Layout = void (*)(Plan&);

// Small models have to be sorted out before this is called, as there are only two outcomes.
Layout ByModel(const Plan& p, Layout mid, Layout large) {
    return p.IsLargeClass() ? large : mid;
}

Layout ChooseDoubleImage(const Plan& p) {
    const bool is1280 = p.screenClass == Standard1280 || p.screenClass == Wide1280;
    return is1280 ? LayoutDisplayMode2Wide : LayoutDisplayMode2;
}

// The width limits differ by model class: a 740 wide source that is not a capture camera gets
// `LayoutMidRes1` on a mid model but `LayoutLargeRes2` on a large one, which asks for 760.
Layout Choose1280(const Plan& p) {
    const bool capture = p.source.type >= kFirstCaptureType;
    const int width = p.source.image.width;
    if (!p.IsLargeClass())
        return capture ? LayoutMidRes2Cam : width > 720 ? LayoutMidRes1 : LayoutMidRes2;
    if (capture && width > kLeastImage.width)
        return LayoutLargeRes2Cam;
    return width >= 760 ? LayoutLargeRes1 : LayoutLargeRes2;
}

Layout ChooseStandard(const Plan& p) {
    // `LayoutType9` comes here without passing the same test in `Choose`, so it is needed in both
    // places.
    if (p.doubleImage)
        return ChooseDoubleImage(p);
    if (p.typeCode == Edition::VerticalTabs)
        return LayoutType17;
    // Hidden bars are tested before comparing and the lens bar after it. `LayoutBarsHidden`
    // therefore has to place the second image itself.
    if (p.barMode == BarMode::NoBars || p.barMode == BarMode::NoMainBar)
        return LayoutBarsHidden;
    if (p.Comparing())
        return LayoutCompareMode;
    if (p.barMode == BarMode::LensBar)
        return LayoutLensBarOnly;
    if (p.IsSmallClass())
        return LayoutSmallModel;
    if (p.screenClass == Standard1024)
        return ByModel(p, LayoutMidRes1, LayoutLargeRes1);
    if (p.screenClass == Standard1280)
        return Choose1280(p);
    if (p.source.type >= kFirstCaptureType)
        return ByModel(p, LayoutMidRes3Cam, LayoutLargeRes3Cam);
    return ByModel(p, LayoutMidRes3, LayoutLargeRes3);
}

Layout ChooseWide(const Plan& p) {
    if (p.barMode == BarMode::NoBars)
        return LayoutWideBarMode1;
    if (p.barMode == BarMode::NoMainBar)
        return LayoutWideBarMode3;
    if (p.Comparing())
        return LayoutWideCompare;
    if (p.barMode == BarMode::LensBar)
        return LayoutWideBarMode2;
    if (p.IsSmallClass())
        return LayoutWideSmallModel;
    if (p.screenClass == Wide1280 || p.screenClass == Wide1440)
        return ByModel(p, LayoutWideMidRes45, LayoutWideLargeRes45);
    // Only `Wide1680` gets past this line, so the camera's type and width matter for that class
    // alone.
    if (p.screenClass != Wide1680)
        return ByModel(p, LayoutWideMidRes78, LayoutWideLargeRes78);
    if (p.source.type >= kFirstCaptureType || p.source.image.width > kVideoFrame.width)
        return ByModel(p, LayoutWideMidRes6Cam, LayoutWideLargeRes6Cam);
    return ByModel(p, LayoutWideMidRes6, LayoutWideLargeRes6);
}

Layout ChooseDualMonitor(const Plan& p) {
    if (p.barMode == BarMode::NoMainBar)
        return LayoutWideBarMode3;
    if (p.Machine().IsEntry())
        return LayoutDualMonitorSmall;
    return p.screenClass == Standard1024 ? LayoutDualMonitorRes1 : LayoutDualMonitorRes2;
}

/// The layouts that leave the toolbars and the views to themselves.
Layout ChooseFixed(const Plan& p) {
    switch (p.typeCode) {
    case Edition::Inspection: return LayoutType1;
    case Edition::LaserOnly: return LayoutType14;
    case Edition::WithoutCamera: return LayoutType13;
    default: return nullptr;
    }
}

void LayoutType9(Plan& p) {
    p.SetRender3D();
    ChooseStandard(p)(p);
}

Layout Choose(const Plan& p) {
    if (p.typeCode == Edition::MultiSensor)
        return LayoutType9;
    if (p.typeCode == Edition::ImageOnly)
        return LayoutType10;
    if (p.doubleImage)
        return ChooseDoubleImage(p);
    if (p.dualMonitor)
        return ChooseDualMonitor(p);
    return p.wideScreen ? ChooseWide(p) : ChooseStandard(p);
}

}  // namespace

// The client area is measured after the toolbars are set, so the choice made here must not depend
// on its size. A toolbar without a value stays as it is, which is what `{}` means for both.
Toolbars ToolbarsFor(const Situation& situation) {
    const Plan p{situation};
    if (ChooseFixed(p))
        return {};
    if (p.CameraHasOwnWindow())
        return {.main = false};
    // `LayoutType17` is recognised by its function address. These layouts force the main toolbar
    // on only for a source of the own-window kind.
    if (p.typeCode == Edition::ImageOnly || p.doubleImage || Choose(p) == LayoutType17)
        return p.source.kind == kOwnWindowKind ? Toolbars{.main = true} : Toolbars{};
    switch (p.barMode) {
    case BarMode::NoBars: return {.main = false, .lens = false};
    case BarMode::LensBar: return {.main = false, .lens = true};
    case BarMode::NoMainBar: return {.main = false};
    default: return {.main = true, .lens = false};
    }
}

Arrangement Arrange(const Situation& situation) {
    Plan p{situation};
    if (const Layout fixed = ChooseFixed(p)) {
        fixed(p);
    } else if (p.CameraHasOwnWindow()) {
        LayoutShowView(p);
    } else {
        // The layout is chosen from the page as it came in. A page that the layout changes while
        // it runs does not lead to a new choice.
        Choose(p)(p);
        p.RefreshViews();
    }
    return p.Finish();
}

}  // namespace kep
