#include "app/stepdialogs/capture_setups.h"

#include <chrono>

#include "app/rundialogs/delete_entries_dialog.h"
#include "app/shell/main_app.h"
#include "app/stepdialogs/frame_choice.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/steps/imaging/camera_features.h"
#include "engine/steps/imaging/image_store_features.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Option = StoreImageStep::Option;

constexpr auto kReadingInterval = std::chrono::milliseconds{250};
constexpr double kPoundsPerGram = 0.002204622621848776;
/// The analogue inputs that the readings come from.
constexpr int kAnalogueInputs = 1;
constexpr int kPound = 0;
constexpr int kCoordinateDigits = 6;
constexpr int kMostGridCells = 20;

std::uint32_t MaskOf(Option option) {
    return static_cast<std::uint32_t>(option);
}

}  // namespace

CVideoQuickCapDlg::CVideoQuickCapDlg(double gramsPerVolt)
    : FormDialog{TextId::Capture}, m_gramsPerVolt{gramsPerVolt} {
    const auto option = [this](Phrase caption, Option bit) {
        return Check(std::move(caption), form::Bit(m_options, MaskOf(bit)));
    };
    SetLayout(Column{
        Form{
            Field(TextId::Number, m_number).Spin(0, StoreImageStep::kMostFrames),
            Field(Id::Delay, m_delay).Unit("ms"),
        },
        Grid{
            Row{option(Id::TimeStamps, Option::Time), Stretch{}},
            Row{option(Id::Reading1, Option::FirstReading),
                Readout("Reading1Value", [this] { return m_reading1; }).Unlabelled()},
            Row{option(Id::Reading2, Option::SecondReading),
                Readout("Reading2Value", [this] { return m_reading2; }).Unlabelled()},
            Row{option(Id::WaitInport, Option::WaitForInput), Stretch{}},
            Row{option(Id::SetOutport, Option::SetOutput), Stretch{}},
            Row{option(Id::SaveImages, Option::Save), Stretch{}},
        },
        Group{TextId::Unit,
              Row{
                  Radio(Id::Pound, m_unit, kPound),
                  Radio(Id::Gram, m_unit, 1),
                  Stretch{},
              }},
        Form{
            Field(Id::Prefix, m_prefix),
            Row{Field(Id::Path, m_path).Width(32), Button(TextId::Browse, [this] { Browse(); })},
        },
    });
    Every(kReadingInterval, [this] { Read(); });
}

void CVideoQuickCapDlg::Read() {
    CMotion& motion = App().Motion();
    // The first input is asked once before the readings, which some controllers need.
    motion.Input(0, 0);
    const double toUnit = m_gramsPerVolt * (m_unit == kPound ? kPoundsPerGram : 1.0);
    m_reading1 = Printf("%.3f", motion.Input(kAnalogueInputs, 0) * toUnit);
    m_reading2 = Printf("%.3f", motion.Input(kAnalogueInputs, 1) * toUnit);
}

void CVideoQuickCapDlg::Browse() {
    if (const auto file = Desktop::Current().ChooseFile(
            {.filter = "*.*|*.*||", .defaultExtension = "*", .name = "*.*"}))
        m_path = file->string();
}

CCaptureStepDlg::CCaptureStepDlg(std::vector<std::string> frames, double lengthFactor,
                                 const bool withZ)
    : FormDialog{TextId::Capture} {
    const auto coordinate = [=](Phrase caption, double& member) {
        return Field(std::move(caption), member).Scale(lengthFactor).Digits(kCoordinateDigits);
    };
    SetLayout(Column{
        Row{
            Form{
                Field(Id::Prefix, m_prefix),
                Field(Id::Suffix, m_suffix),
                Choice(Id::Format, m_format, {"JPEG", "TIFF", "BMP"}),
                Choice(Id::Sharp, m_shape, {TextId::Rect, EngineText::Circle}),
                Choice(Id::FrameName, m_frame, std::move(frames)),
                Choice(Id::SaveImages, m_saving, {TextId::Single, Id::Merge}),
            },
            Form{
                coordinate("X", m_x),
                coordinate("Y", m_y),
                coordinate("Z", m_z).ShownIf(withZ),
                Field(Id::Delay, m_delay).Unit("ms"),
                Check(Id::Tilt, m_tilt),
            },
        },
        Grid{
            Row{Label(""), Label(TextId::Number), Label(TextId::Space)},
            Row{Label(Id::Column),
                Field(Id::Column, m_columns).Spin(1, kMostGridCells).Unlabelled(),
                coordinate("ColumnSpace", m_columnSpacing).Unlabelled()},
            Row{Label(Id::Row), Field(Id::Row, m_rows).Spin(1, kMostGridCells).Unlabelled(),
                coordinate("RowSpace", m_rowSpacing).Unlabelled()},
        },
        Row{
            Check(Id::Focus, m_focus),
            Check(Id::Overwrite, m_overwrite),
            Check(Id::InfoFile, m_info),
            Stretch{},
        },
    });
}

bool SetupStoreImageStep(CEngine& engine, CFeature&, CItem& item) {
    StoreImageStep step{item};
    CVideoQuickCapDlg dialog{engine.GetControl().adConversionValue};
    dialog.m_number = step.Frames();
    dialog.m_delay = step.Delay();
    dialog.m_options = static_cast<std::uint16_t>(step.OptionBits());
    dialog.m_prefix = step.Prefix();
    dialog.m_path = step.Folder();
    dialog.m_unit = step.InGrams() ? 1 : 0;
    if (!dialog.DoModal())
        return false;
    step.SetFrames(dialog.m_number);
    step.SetDelay(dialog.m_delay);
    // Only the bits of the offered switches are kept.
    constexpr int kOffered = 1 | 2 | 4 | 8 | 16 | 32;
    if (dialog.m_options != step.OptionBits())
        step.SetOptionBits(dialog.m_options & kOffered);
    step.SetPrefix(dialog.m_prefix);
    step.SetFolder(dialog.m_path);
    if (dialog.m_unit != (step.InGrams() ? 1 : 0))
        step.SetInGrams(dialog.m_unit == 1);
    return true;
}

bool SetupLoadImageStep(CEngine& engine, CFeature&, CItem& item) {
    LoadImageStep step{item};
    CDeleteEntriesDlg dialog{DeleteEntriesMode::LoadImage};
    const int which = static_cast<int>(step.Which());
    dialog.m_combo = which;
    dialog.m_list = step.Chosen();
    dialog.m_imageCount = engine.GetImagesCount();
    if (!dialog.DoModal())
        return false;
    if (dialog.m_combo != which && dialog.m_combo >= 0)
        step.SetWhich(static_cast<LoadImageStep::Mode>(dialog.m_combo));
    if (dialog.m_list != step.Chosen() && dialog.m_list >= 0)
        step.SetChosen(dialog.m_list);
    return true;
}

bool SetupCaptureStep(CEngine& engine, CFeature& feature, CItem& item) {
    CaptureStep step{item};
    std::vector<std::string> frames = engine.GetTotal() == 0
                                          ? std::vector<std::string>{"MCS"}
                                          : FrameNames(engine, FramesBeforeEditedLine(engine));
    const int offered = static_cast<int>(frames.size());
    const double lengthFactor = engine.GetControl().unitFactor;
    CCaptureStepDlg dialog{std::move(frames), lengthFactor, engine.GetAxes() > 2};
    dialog.m_prefix = step.Prefix();
    dialog.m_suffix = step.Suffix();
    dialog.m_format = static_cast<int>(step.FileFormat());
    dialog.m_shape = step.InCircle() ? 1 : 0;
    dialog.m_saving = step.Mode();
    dialog.m_focus = step.Focuses();
    dialog.m_overwrite = step.Overwrites();
    dialog.m_info = step.KeepsInfo();
    dialog.m_tilt = step.Tilted();
    const int openedFrame = ClampToList(FrameIndexOf(engine, step.FrameName()), offered);
    dialog.m_frame = openedFrame;
    const CDPoint offset = step.Offset();
    dialog.m_x = offset.x;
    dialog.m_y = offset.y;
    dialog.m_z = offset.z;
    dialog.m_delay = step.SettleDelay();
    dialog.m_columns = step.Columns();
    dialog.m_rows = step.Rows();
    dialog.m_columnSpacing = step.ColumnSpacing();
    dialog.m_rowSpacing = step.RowSpacing();
    if (!dialog.DoModal())
        return false;
    step.SetPrefix(dialog.m_prefix);
    step.SetSuffix(dialog.m_suffix);
    if (dialog.m_format >= 0)
        step.SetFileFormat(static_cast<CaptureStep::Format>(dialog.m_format));
    if (dialog.m_saving >= 0)
        step.SetMode(static_cast<CaptureStep::SaveMode>(dialog.m_saving));
    if (dialog.m_shape >= 0)
        step.SetInCircle(dialog.m_shape != 0);
    step.SetSwitches(dialog.m_focus, dialog.m_overwrite, dialog.m_info, dialog.m_tilt);
    if (dialog.m_frame != openedFrame)
        step.SetFrameName(FrameNameAt(engine, dialog.m_frame));
    step.SetOffset({dialog.m_x, dialog.m_y, dialog.m_z});
    step.SetSettleDelay(dialog.m_delay);
    step.SetGrid(dialog.m_columns, dialog.m_rows);
    step.SetSpacing(dialog.m_columnSpacing, dialog.m_rowSpacing);
    feature.Calculation(item, true);
    return true;
}

}  // namespace kep
