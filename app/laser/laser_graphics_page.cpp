/*
 * Shows the laser's display settings and the engine's laser values on one page in a modal sheet
 * and stores them again after OK. SetupLaserGraphics fills the page's public fields before the
 * sheet opens; the controls edit those fields, so Cancel leaves settings and engine as they were.
 * The map button is the exception, since it calls the engine while the sheet is still open.
 * Choices travel as list places, so the order of the texts in the layout is tied to the numbers
 * stored.
 */
#include "app/laser/laser_graphics_page.h"

#include <algorithm>

#include "app/laser/laser_display.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/laser_settings.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// The page lists the measuring modes without the gap in their numbers.
int MeasurementIndex(LaserMeasuring mode) {
    // The enum's values 0, 2 and 3 become the list places 0, 1 and 2. A plain cast would show
    // TwoSegments as the third entry and put ThreeSegments past the end.
    switch (mode) {
    case LaserMeasuring::TwoSegments: return 1;
    case LaserMeasuring::ThreeSegments: return 2;
    default: return 0;
    }
}

// The way back from MeasurementIndex; both must change together with the list in the layout. A
// place other than 1 or 2 gives WidthAndHeight.
LaserMeasuring MeasurementOf(int index) {
    switch (index) {
    case 1: return LaserMeasuring::TwoSegments;
    case 2: return LaserMeasuring::ThreeSegments;
    default: return LaserMeasuring::WidthAndHeight;
    }
}

}  // namespace

// The map button keeps a reference to the engine, so the engine has to outlive the page.
CLaserGraphicsPage::CLaserGraphicsPage(CEngine& engine) : FormPage{Id::SetupGraphics} {
    // Each list must keep the order of the value behind it: the area list's entries stand for
    // AreaStyle 0, 1 and 2, and an entry put in between would shift the styles after it.
    SetLayout(Column{
        Row{
            Group{TextId::Lines,
                  Column{
                      Form{Choice(Id::Graphics, m_lineGraphics, {TextId::Dot, EngineText::Line})
                               .Named("Line Graphics")},
                      Check(Id::TiltRemoval, m_tiltRemoval),
                      Check(Id::ShowGrid, m_showGrid),
                      Check(Id::KeepScalingOnZoom, m_keepScalingOnZoom),
                      Check(Id::Invert, m_invertProfile).Named("Invert Profile"),
                  }},
            Group{EngineText::Area,
                  Column{
                      Form{Choice(Id::Graphics, m_areaGraphics,
                                  {Id::Image, TextId::Lines, TextId::Profile})
                               .Named("Area Graphics")},
                      Check(Id::Invert, m_invertHeight).Named("Invert Height"),
                      Check(Id::Color, m_colour),
                  }},
        },
        Form{
            Choice(Id::Offset, m_offset, {TextId::None, TextId::Minimum, TextId::Average}),
            Choice(Id::Measurement, m_measurement,
                   {Phrase(EngineText::Width) + " & " + Phrase(EngineText::Height),
                    TextId::TwoSegmentHeight, TextId::ThreeSegmentHeight}),
            Choice(Id::FileFormat, m_fileFormat,
                   {TextId::HeightOnly, TextId::HeightAndXY, "Point Cloud"}),
        },
        Group{Id::Limit,
              Row{Check(Id::Enable, m_limitEnable), Field("+", m_upperLimit).Accepts(Mask::Decimal),
                  Field("_", m_lowerLimit).Accepts(Mask::Decimal)}},
        Row{Check(Id::LaserMapping, m_laserMapping),
            // Builds the height map at once, whatever the box says.
            Button(Id::LaserMapping, [&engine] { engine.GenerateLaserMap(0); })
                .Named("Make Laser Map")},
    });
}

// `saveFormat` is read to fill the page and written after OK; on Cancel the caller's value stays.
bool SetupLaserGraphics(CEngine& engine, int& saveFormat) {
    LaserDisplaySettings& display = LaserDisplay();
    LASER_STRUCT& laser = engine.GetLaser();
    CONTROL_STRUCT& control = engine.GetControl();
    CLaserGraphicsPage page{engine};
    page.m_lineGraphics = static_cast<int>(display.profileStyle);
    page.m_areaGraphics = static_cast<int>(display.areaStyle);
    page.m_measurement = MeasurementIndex(display.measuring);
    page.m_fileFormat = saveFormat;
    page.m_invertProfile = display.invertProfile;
    page.m_invertHeight = display.invertHeight;
    page.m_showGrid = display.showGrid;
    page.m_keepScalingOnZoom = display.keepScalingOnZoom;
    page.m_colour = display.colourSurface;
    page.m_tiltRemoval = control.tiltRemoval != 0;
    // Keeps the choice inside its three entries: a stored 5 shows as the last one, 2, and OK then
    // stores that 2.
    page.m_offset = std::clamp(control.offsetRemoval, 0, 2);
    page.m_laserMapping = control.mapLaser != 0;
    page.m_limitEnable = laser.checkLimit != 0;
    // The limits are edited as text with four decimals and parsed back from it on OK, so 0.12346
    // is stored as 0.1235.
    page.m_upperLimit = Printf("%.4f", laser.highLimit);
    page.m_lowerLimit = Printf("%.4f", laser.lowLimit);

    CKESheet sheet{TextId::Laser};
    sheet.AddPage(page);
    // The page is read only after this returns. It is declared before the sheet, so it is also
    // destroyed after it.
    if (!sheet.DoModal())
        return false;
    // The two styles can be cast straight back because their enum values run from 0 without a gap;
    // the measuring mode needs MeasurementOf.
    display.profileStyle = static_cast<ProfileStyle>(page.m_lineGraphics);
    display.areaStyle = static_cast<AreaStyle>(page.m_areaGraphics);
    display.measuring = MeasurementOf(page.m_measurement);
    saveFormat = page.m_fileFormat;
    display.invertProfile = page.m_invertProfile;
    display.invertHeight = page.m_invertHeight;
    display.showGrid = page.m_showGrid;
    display.keepScalingOnZoom = page.m_keepScalingOnZoom;
    display.colourSurface = page.m_colour;
    // The engine holds its switches as int, where anything but 0 counts as on; OK brings them back
    // to 1 or 0.
    control.tiltRemoval = page.m_tiltRemoval ? 1 : 0;
    control.offsetRemoval = page.m_offset;
    control.mapLaser = page.m_laserMapping ? 1 : 0;
    laser.checkLimit = page.m_limitEnable ? 1 : 0;
    // A limit that is no number is taken as 0.
    laser.highLimit = ParseDouble(Trim(page.m_upperLimit)).value_or(0);
    laser.lowLimit = ParseDouble(Trim(page.m_lowerLimit)).value_or(0);
    return true;
}

}  // namespace kep
