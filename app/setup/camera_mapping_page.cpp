/*
 * Shows the engine's camera map as text on a setup page, writes edited values back, and starts
 * calibration, node editing and the lighting correction. MapTexts is the one place where map
 * values become text: ShowMap fills the fields from it and StoreMap compares against it to find
 * what was edited. The page works directly on the engine's map, so choosing a model, opening a map
 * or calibrating takes effect at once, while the check boxes wait for OnApply. Manual mapping is
 * only requested here and runs in a dialog of its own through FinishCameraMapping.
 */
#include "app/setup/camera_mapping_page.h"

#include <vector>

#include "app/document/document.h"
#include "app/setup/camera_mapping_dialogs.h"
#include "app/setup/mapping_edit_page.h"
#include "app/shell/system_settings.h"
#include "devbase/util/constants.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/light_map.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// The first map made for editing lies on the image this far in from its edges, in pixels.
constexpr int kNodeMargin = 50;
// Must stay at least 2, since the spacing of the nodes is divided by one less than this.
constexpr int kFirstNodes = 3;

// Blank or unreadable text counts as 0.
double Number(const std::string& text) {
    return ParseDouble(Trim(text)).value_or(0.0);
}

}  // namespace

// The camera is tested for null before it is asked for its adjustment. One that reports 1 there
// maps the points itself, and a second map on top would correct them twice.
bool OffersCameraMappingPage(const CSystemSettings& settings, const CEngine& engine) {
    const CVision* camera = engine.Vision(CameraSlot::Live);
    return settings.Machine().OffersCameraMapping() && camera &&
           camera->GetAdjustment(CameraAdjustment::MapsPointsItself) != 1;
}

// The caller owns the page while the sheet works with a reference to it, so the returned pointer
// must be kept for as long as the sheet is in use.
std::unique_ptr<CSysVideoMapPage> AddCameraMappingPage(CKESheet& sheet, CEngine& engine,
                                                       const MachineModel& machine) {
    auto page = std::make_unique<CSysVideoMapPage>(engine, machine);
    sheet.AddPage(*page);
    return page;
}

// Takes up the request that Map() leaves behind when it presses the sheet's OK. The page must
// therefore still exist when this is called.
void FinishCameraMapping(const CSysVideoMapPage& page, CKEDoc& doc) {
    if (!page.AsksForManualMapping())
        return;
    CVideoManualMapDlg manual{doc.Engine(), doc};
    manual.DoModal();
}

CSysVideoMapPage::CSysVideoMapPage(CEngine& engine, const MachineModel& machine)
    : CSetupPage{Id::VideoMapping}, m_engine{engine}, m_machine{machine} {
    // These conditions read m_target when they are called, so the diameter is open for the circle
    // and the spacings for the grid as the choice changes.
    const auto circle = [this] { return m_target == 0; };
    const auto grid = [this] { return m_target == 1; };
    const auto models = [this] {
        std::vector<std::string> names{Tr(TextId::Single)};
        if (m_machine.KeepsMapPerLens())
            names.push_back(Tr(TextId::Multiple));
        return names;
    };
    SetLayout(Column{
        Form{
            Choice(Id::Model, m_mapModel, models).OnChange([this] { ChooseModel(); }),
            Choice(Id::Type, m_target,
                   {Phrase{EngineText::CircleTool} + "+" + Id::Stage, TextId::Grid}),
            Field(EngineText::Diameter, m_diameter).EnabledIf(circle),
            Field(Phrase{TextId::Space} + " X", m_spaceX).EnabledIf(grid),
            Field(Phrase{TextId::Space} + " Y", m_spaceY).EnabledIf(grid),
            Field(Id::AngleCorrection, m_angle).Unit(TextId::Degrees),
            Field(Id::Delay, m_delay).Unit("ms"),
        },
        Check(Id::Enable, m_mapPixel),
        Group{Id::LightingCorrection, Row{Check(Id::Enable, m_mapLight), Stretch{},
                                          Button(Id::Correct, [this] { CorrectLighting(); })}},
        Row{
            Button(TextId::Save, [this] { Save(); }),
            Button(Id::Open, [this] { Open(); }),
            Button(Id::Map, [this] { Map(); }),
            Button(Id::Data, [this] { EditNodes(); }),
        },
    });
}

// The map keeps lengths in inches: values are multiplied by this for display and divided by it
// when stored. At 25.4 units to the inch, 0.1 is shown as 2.540000.
double CSysVideoMapPage::Factor() const {
    return UnitsPerInch(m_engine.GetControl().unit);
}

void CSysVideoMapPage::OnInit() {
    // Cleared so that a request from an earlier showing does not open the manual dialog again.
    m_manualMapping = false;
    m_target = 0;
    const CVMap& map = m_engine.GetVideoMapping();
    // A stored type for several lenses is shown as single on a machine without a map per lens,
    // because the list then has just that one entry.
    m_mapModel = map.GetMapType() > 0 && m_machine.KeepsMapPerLens() ? 1 : 0;
    m_mapPixel = m_engine.GetControl().mapPixel;
    m_mapLight = m_engine.GetControl().mapLight;
    ShowMap();
}

// StoreMap relies on these formats being the same at display and at comparison; a value formatted
// differently in one place would look edited.
CSysVideoMapPage::Texts CSysVideoMapPage::MapTexts() const {
    const CVMap& map = m_engine.GetVideoMapping();
    const double f = Factor();
    return {
        .diameter = Printf("%.6f", map.GetDiameter() * f),
        .spaceX = Printf("%.6f", map.GetSpaceX() * f),
        .spaceY = Printf("%.6f", map.GetSpaceY() * f),
        .pixelX = Printf("%.8f", map.GetPixelX() * f),
        .pixelY = Printf("%.8f", map.GetPixelY() * f),
        .angle = Printf("%.10f", map.GetAngle() * kDegreesPerRadian),
        .delay = std::to_string(map.GetSettleDelay()),
    };
}

// Replaces whatever the operator has typed, so edits that are to survive must go through StoreMap
// first.
void CSysVideoMapPage::ShowMap() {
    Texts shown = MapTexts();
    m_diameter = std::move(shown.diameter);
    m_spaceX = std::move(shown.spaceX);
    m_spaceY = std::move(shown.spaceY);
    m_pixelX = std::move(shown.pixelX);
    m_pixelY = std::move(shown.pixelY);
    m_angle = std::move(shown.angle);
    m_delay = std::move(shown.delay);
    Refresh();
}

void CSysVideoMapPage::StoreMap() {
    // The texts are rounded: a value whose text the operator left as shown keeps its exact value.
    const Texts shown = MapTexts();
    CVMap& map = m_engine.GetVideoMapping();
    const double f = Factor();
    // With a factor of 1, a diameter of 0.12345678 shows as 0.123457. Left untouched, the text
    // matches and the map keeps 0.12345678; stored regardless, it would shrink to the six decimals
    // shown.
    const auto store = [](const std::string& text, const std::string& before, auto set) {
        if (text != before)
            set(text);
    };
    store(m_diameter, shown.diameter, [&](const auto& t) { map.SetDiameter(Number(t) / f); });
    store(m_pixelX, shown.pixelX, [&](const auto& t) { map.SetPixelX(Number(t) / f); });
    store(m_pixelY, shown.pixelY, [&](const auto& t) { map.SetPixelY(Number(t) / f); });
    store(m_spaceX, shown.spaceX, [&](const auto& t) { map.SetSpaceX(Number(t) / f); });
    store(m_spaceY, shown.spaceY, [&](const auto& t) { map.SetSpaceY(Number(t) / f); });
    // Shown in degrees, kept in radians: 90 is stored as about 1.5708.
    store(m_angle, shown.angle,
          [&](const auto& t) { map.SetAngle(Number(t) / kDegreesPerRadian); });
    store(m_delay, shown.delay, [&](const auto& t) { map.SetSettleDelay(ToInt(t)); });
}

// The single model uses map index 1, the other the index of the current zoom. The fields are
// refilled last, since the index may have brought up a different map.
void CSysVideoMapPage::ChooseModel() {
    m_engine.GetVideoMapping().SetMapType(m_mapModel);
    m_engine.SetVideoMapIndex(m_mapModel == 0 ? 1 : m_engine.GetCurZoomIndex());
    ShowMap();
}

void CSysVideoMapPage::Save() {
    m_engine.SaveVideoMapping();
    // Searched after saving, so that a file just written can be among those found.
    m_engine.FindAllVideoMapFiles();
}

// When nothing was opened, the page and the control data stay as they were.
void CSysVideoMapPage::Open() {
    if (!m_engine.OpenVideoMapping())
        return;
    ShowMap();
    CONTROL_STRUCT& control = m_engine.GetControl();
    // The control data hold pixel sizes of their own, which would otherwise still be those of the
    // map before.
    control.pixelX = m_engine.GetVideoMapping().GetPixelX();
    control.pixelY = m_engine.GetVideoMapping().GetPixelY();
}

void CSysVideoMapPage::Map() {
    // Without a map per lens the operator maps by hand. The flag is set before OK is pressed, so
    // it is in place by the time the sheet closes.
    if (!m_machine.KeepsMapPerLens()) {
        m_manualMapping = true;
        Sheet()->PressOk();
        return;
    }
    CONTROL_STRUCT& control = m_engine.GetControl();
    const bool mapped = control.mapPixel;
    // A calibration measures what the camera shows, uncorrected.
    control.mapPixel = false;
    // Before the calibration, so that it works with the target sizes now in the fields; ShowMap
    // afterwards brings in the values it found.
    StoreMap();
    {
        const WaitCursor waiting;
        // The position in the target list is used as the calibration kind, so the order of that
        // list must match MapCalibration.
        m_engine.DoVideoMapping(static_cast<MapCalibration>(m_target));
    }
    ShowMap();
    control.mapPixel = mapped;
}

// Creates a starting map only when there are no nodes yet; an existing one is edited as it is.
void CSysVideoMapPage::EditNodes() {
    CVMap& map = m_engine.GetVideoMapping();
    if (map.GetColumnCount() == 0 || map.GetRowCount() == 0) {
        const Size image = m_engine.GetCameraImageSize();
        map.CreateMap(kFirstNodes, kFirstNodes);
        for (int j = 0; j < kFirstNodes; ++j) {
            for (int i = 0; i < kFirstNodes; ++i) {
                CVNod* node = map.GetNode(i, j);
                if (!node)
                    continue;
                // Grid and target coincide, so the new map shifts nothing until a node is edited.
                // An image of 640 by 480 gets columns at 50, 320 and 590, from a step of 540 / 2 =
                // 270, and rows at 50, 240 and 430.
                node->gridX = node->targetX =
                    kNodeMargin + i * ((image.width - 2 * kNodeMargin) / (kFirstNodes - 1));
                node->gridY = node->targetY =
                    kNodeMargin + j * ((image.height - 2 * kNodeMargin) / (kFirstNodes - 1));
            }
        }
    }
    // The editor is given the engine's own map, not a copy.
    CMappingEditPage editor{m_engine, App().Motion(), &map};
    editor.m_mapMode = MapMode::Camera;
    editor.SetTitle(Id::Data);
    CKESheet sheet{Id::Data};
    sheet.AddPage(editor);
    sheet.DoModal();
}

void CSysVideoMapPage::CorrectLighting() {
    CVision* camera = m_engine.Vision();
    if (!camera)
        return;
    const int width = camera->GetImageWidth();
    const int height = camera->GetImageHeight();
    // Reduced to the two depths handled here: 24 bits when the camera reports a non-zero value,
    // otherwise 8.
    const int bits = camera->GetBits() != 0 ? 24 : 8;
    CLightMap& lights = m_engine.GetLightMap();
    lights.Create(width, height);
    // The cast comes first so that the product is formed in size_t. At 640 by 480 and 24 bits this
    // is 921600 bytes, with no room for padding at the ends of rows.
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * (bits / 8));
    // Snapped before the copy, so that the light map is generated from the scene as it is now.
    camera->Snap();
    camera->FillBitmap(picture, {0, 0, width, height}, bits);
    lights.Generate(width, height, bits, picture);
}

// Also runs when Map() closes the sheet for manual mapping, so the check boxes and edited fields
// are in force before that dialog opens.
bool CSysVideoMapPage::OnApply() {
    CONTROL_STRUCT& control = m_engine.GetControl();
    control.mapPixel = m_mapPixel;
    control.mapLight = m_mapLight;
    StoreMap();
    return true;
}

}  // namespace kep
