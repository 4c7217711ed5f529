/*
 * Holds three pages that edit how programs run, a second form of the program page with named
 * offsets, and the naming of features. In each of them Load copies values from the engine and the
 * settings into members, the controls edit those, and Store writes them back. The pages share
 * settings with one another and with other pages, so Store assigns single fields instead of whole
 * structures. The offset and prefix lists show one entry at a time, which must be put back into
 * its array before another is shown or the array is stored.
 */
#include "app/setup/system/program_pages.h"

#include <algorithm>
#include <chrono>

#include "app/setup/system/system_sheet_pages.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/name_slot.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kFirstMotionControllerType = 11;
/// Named offsets of the type-code-1 program page: lens table entries 31 to 40.
constexpr int kFirstOffsetEntry = 30;

// The same setting is named after the foot switch for controller types up to 10 and after the
// joystick's right button from type 11 on.
Phrase RightButtonTitle(const CMotion& motion) {
    return motion.GetType() < kFirstMotionControllerType ? Id::FootSwitch : Id::JoystickRightButton;
}

/// A backup every minute at the most often.
int BackupMinutes(int typed) {
    // Guards the stored value itself, whatever range the field offers: 0 and -5 become 1, and 15
    // stays 15. There is no upper limit here.
    return std::max(typed, 1);
}

}  // namespace

CSetupProgramPage::CSetupProgramPage(const SetupContext& context)
    : CSetupPage{TextId::ProgramTitle} {
    const CSystemSettings& settings = context.settings;
    // Decides whether the Focus choice is shown. It is read once, when the page is built.
    const bool focusButton = context.motion.GetSetting(MotionSetting::MotorisedFocus) > 0;
    // An alias for the page's own copy, so the controls below edit m_control and the engine's
    // structure stays unchanged until Store.
    CONTROL_STRUCT& c = m_control;
    SetLayout(Row{
        Column{
            Check(Id::MaximumSpeed, c.turboRun),
            Check(Id::AutoClearResults, c.clearResults),
            Check(TextId::AutoSetZero, m_program.autoZero),
            Check(TextId::AutoSetAlignment, m_program.autoAlign),
            Check(TextId::OutputAtTeach, c.outputAtTeach),
            Check(TextId::OutputAtSetup, c.outputAtSetup),
            Check(Id::AddFeatureResults, c.addFeatureResults),
            Check(Id::ShowFeatureZ, c.featureZ),
            Check(Id::PauseOutOfTolerance, c.pauseOutOfTolerance),
            Check(Id::PauseFirstRepeat, c.pauseFirstRepeat),
            Check(Id::PauseFirstTool, c.pauseFirstTool)
                .ShownIf(settings.Machine().OffersPauseFirstTool()),
            Check(Id::PauseMessageBox, c.pauseMessage),
            Check(Id::ShowRunTime, m_program.showRunTime),
            Check(Id::SaveWithImage, c.saveWithImage)
                .ShownIf(settings.Machine().OffersSaveWithImage()),
            Check(Id::AcceptResult, c.accept),
            Check(Id::LoopNominal, c.loopNominal).ShownIf(settings.Machine().OffersLoopNominal()),
            Check(Id::SkipCrosshair, c.skipCrosshair),
            Check(Id::OutputNoTolerance, c.outputNoTolerance),
            Stretch(),
        },
        Column{
            Form{
                Choice(Id::CorrectResults, c.correctionMode,
                       {TextId::NoTolerance, TextId::TipOffset}),
                Choice(Id::FailWarning, c.failWarningType, {TextId::NoTolerance, "Alarm"}),
                Field(Id::Delay, c.failWarningTime).Unit("ms"),
                Field(Id::RunIndex, m_runCounter).Spin(1, 32000),
                Field(Id::ResultLimit, c.resultLimit).Spin(1, 32000),
            },
            Group{Id::AutoBackup, Form{Check(Id::Enable, m_program.autoBackup),
                                       Field(Id::TimeInterval, m_program.backupTime)
                                           .Spin(1, 100)
                                           .Unit(Id::Minutes)
                                           .EnabledIf(&m_program.autoBackup)}},
            Group{RightButtonTitle(context.motion),
                  Column{
                      Radio(Id::CreateStep, m_rightButton, RightButton::CreateStep),
                      Radio(Id::StartAndRun, m_rightButton, RightButton::StartAndRun),
                      Radio(Id::RunControl, m_rightButton, RightButton::RunControl),
                      Radio(Id::CreateAndRun, m_rightButton, RightButton::CreateAndRun),
                      Radio(Id::Focus, m_rightButton, RightButton::Focus).ShownIf(focusButton),
                  }},
            Stretch(),
        },
    });
}

void CSetupProgramPage::Load(const SetupContext& context) {
    // Takes the whole structure, although the page edits just some of its fields. The others are a
    // snapshot that must not be written back.
    m_control = context.engine.GetControl();
    m_program = context.settings.program;
    m_rightButton = context.settings.motion.joystickRButton;
    m_runCounter = context.engine.GetRunCounter();
}

void CSetupProgramPage::Store(SetupContext& context) const {
    // Copies field by field because other pages write to the same structure, such as the light
    // mode and the pixel size. Assigning all of m_control would put back the values these had at
    // Load. A control added to this page for a new field therefore needs its own line here as
    // well.
    CONTROL_STRUCT& to = context.engine.GetControl();
    const CONTROL_STRUCT& from = m_control;
    to.turboRun = from.turboRun;
    to.clearResults = from.clearResults;
    to.outputAtTeach = from.outputAtTeach;
    to.outputAtSetup = from.outputAtSetup;
    to.addFeatureResults = from.addFeatureResults;
    to.featureZ = from.featureZ;
    to.pauseOutOfTolerance = from.pauseOutOfTolerance;
    to.pauseFirstRepeat = from.pauseFirstRepeat;
    to.pauseFirstTool = from.pauseFirstTool;
    to.pauseMessage = from.pauseMessage;
    to.saveWithImage = from.saveWithImage;
    to.accept = from.accept;
    to.loopNominal = from.loopNominal;
    to.skipCrosshair = from.skipCrosshair;
    to.outputNoTolerance = from.outputNoTolerance;
    to.correctionMode = from.correctionMode;
    to.failWarningType = from.failWarningType;
    to.failWarningTime = from.failWarningTime;
    to.resultLimit = from.resultLimit;

    // Field by field again: the pause in `delay` belongs to this structure too but is edited on
    // CSysProgramPage1000, and a whole copy would undo a change made there.
    ProgramSettings& program = context.settings.program;
    program.autoZero = m_program.autoZero;
    program.autoAlign = m_program.autoAlign;
    program.showRunTime = m_program.showRunTime;
    program.autoBackup = m_program.autoBackup;
    program.backupTime = BackupMinutes(m_program.backupTime);
    context.settings.motion.joystickRButton = m_rightButton;
    // The run counter is not part of the control structure and has its own pair of calls in the
    // engine.
    context.engine.SetRunCounter(m_runCounter);
}

CSysProgramPage1000::CSysProgramPage1000(const SetupContext& context)
    : CSetupPage{TextId::ProgramTitle}, m_factor{context.factor} {
    // The buttons of the right-button group stand in another order than on CSetupProgramPage. This
    // does not affect what is stored, as each one carries its own RightButton value.
    SetLayout(Row{
        Column{
            Form{
                Field(Id::PauseTime, m_pauseTime).Digits(1).Unit(TextId::Seconds),
                Field(Id::ScanSpeed, m_scanSpeed).Scale(m_factor).Digits(2),
            },
            Group{Id::AutoBackup,
                  Form{Check(Id::Enable, m_autoBackup), Field(Id::TimeInterval, m_backupTime)
                                                            .Spin(1, 100)
                                                            .Unit(Id::Minutes)
                                                            .EnabledIf(&m_autoBackup)}},
            Check(Id::MoveZ, m_moveZ),
            Stretch(),
        },
        Column{
            Group{RightButtonTitle(context.motion),
                  Column{
                      Radio(Id::CreateStep, m_rightButton, RightButton::CreateStep),
                      Radio(Id::RunControl, m_rightButton, RightButton::RunControl),
                      Radio(Id::StartAndRun, m_rightButton, RightButton::StartAndRun),
                      Radio(Id::CreateAndRun, m_rightButton, RightButton::CreateAndRun),
                  }},
            Group{Id::Offset,
                  Form{
                      Choice(Id::EntryNumber, m_offset, Entries::Numbers(1, kOffsets))
                          .OnChange([this] { ShowOffset(m_offset); }),
                      Field(Id::Name, m_offsetName).Width(12),
                      Field("X", m_offsetX).Scale(m_factor).Digits(4),
                      Field("Y", m_offsetY).Scale(m_factor).Digits(4),
                  }},
            Stretch(),
        },
    });
}

// Changes the offset shown in the fields. The offsets borrow the lens table's entry type, so
// pixelX and pixelY hold an X and a Y offset here, not a pixel size.
void CSysProgramPage1000::ShowOffset(int entry) {
    // An index outside the list, such as -1 for no choice, returns before anything is kept or
    // shown.
    if (entry < 0 || entry >= kOffsets)
        return;
    // Keeps the fields under the old index before m_shownOffset moves. Going from the first offset
    // to the third writes to index 0 and then reads index 2; in the reverse order the third would
    // be overwritten with the first.
    m_offsets.at(m_shownOffset) = {m_offsetName, m_offsetX, m_offsetY};
    m_shownOffset = entry;
    const LensCalibration& offset = m_offsets.at(entry);
    m_offsetName = offset.name;
    m_offsetX = offset.pixelX;
    m_offsetY = offset.pixelY;
}

void CSysProgramPage1000::Load(const SetupContext& context) {
    const CSystemSettings& settings = context.settings;
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_pauseTime = settings.program.delay;
    m_autoBackup = settings.program.autoBackup;
    m_backupTime = settings.program.backupTime;
    m_rightButton = settings.motion.joystickRButton;
    m_scanSpeed = control.inspectSpeed;
    m_saveWithImage = control.saveWithImage;
    m_moveZ = control.moveZ;
    // copy_n checks no bounds, so the lens table must have at least kFirstOffsetEntry + kOffsets
    // entries.
    std::copy_n(settings.optics.lenses.begin() + kFirstOffsetEntry, kOffsets, m_offsets.begin());
    // The choice, the index shown and the three fields below must agree on the first offset, or
    // the next ShowOffset would write the fields to the wrong entry.
    m_offset = m_shownOffset = 0;
    m_offsetName = m_offsets.front().name;
    m_offsetX = m_offsets.front().pixelX;
    m_offsetY = m_offsets.front().pixelY;
}

void CSysProgramPage1000::Store(SetupContext& context) const {
    CSystemSettings& settings = context.settings;
    CONTROL_STRUCT& control = context.engine.GetControl();
    settings.program.autoBackup = m_autoBackup;
    settings.program.backupTime = BackupMinutes(m_backupTime);
    settings.motion.joystickRButton = m_rightButton;
    // The setting keeps the seconds as typed, while the engine gets whole milliseconds between 0
    // and 65535: 1.5 becomes 1500, 70 is cut to 65535 and -1 becomes 0.
    settings.program.delay = m_pauseTime;
    // The engine counts the pause in milliseconds, in a 16-bit word.
    const auto pause = std::clamp(static_cast<long>(m_pauseTime * 1000.0), 0L, 65535L);
    context.engine.SetMoveDelay(std::chrono::milliseconds{pause});
    control.inspectSpeed = m_scanSpeed;
    control.saveWithImage = m_saveWithImage;
    control.moveZ = m_moveZ;
    // The offset in the fields may not be in m_offsets yet, and Store is const, so the two are
    // joined in a copy.
    std::array<LensCalibration, kOffsets> offsets = m_offsets;
    offsets.at(m_shownOffset) = {m_offsetName, m_offsetX, m_offsetY};
    // Replaces only the offsets' part of the lens table. CSysOpticsPage::Store writes the whole
    // table, these entries included, so whichever of the two pages stores last decides them.
    std::copy(offsets.begin(), offsets.end(), settings.optics.lenses.begin() + kFirstOffsetEntry);
}

// The labels are the engine's display names, read once when the page is built. They stay the same
// when the prefixes are edited.
CSysFeaturePage::CSysFeaturePage(CEngine& engine) : CSetupPage{TextId::Feature} {
    std::vector<std::string> labels;
    // Name slots count from 1 and list positions from 0, so the label at position 0 belongs to
    // slot 1. Load and Store add 1 for the same reason.
    for (int slot = 1; slot <= kPrefixes; ++slot)
        labels.emplace_back(engine.GetFeatureDisplayName(static_cast<NameSlot>(slot)));
    // The numbering buttons are disabled while automatic naming is off, but m_numbering keeps its
    // value and is stored all the same.
    SetLayout(Row{
        Column{
            Check(Id::AutoAssign, m_autoName),
            Group{Id::Numbering,
                  Column{Radio(Id::Number, m_numbering, Numbering::Number).EnabledIf(&m_autoName),
                         Radio(Id::Series, m_numbering, Numbering::Serial).EnabledIf(&m_autoName),
                         Radio(Id::Individual, m_numbering, Numbering::Individual)
                             .EnabledIf(&m_autoName)}},
            Check(TextId::CountEdgePoints, m_countEdgePoints),
            Group{Id::ResultName,
                  Column{Radio(Id::Original, m_indexing, 0), Radio(Id::Index, m_indexing, 1)}},
            Stretch(),
        },
        Group{Id::Name,
              Column{
                  List("FeatureNames", m_entry, labels).Lines(12).Unlabelled().OnChange([this] {
                      ShowEntry(m_entry);
                  }),
                  Form{Field(Id::Prefix, m_prefix).Width(12)},
              }},
    });
}

// Works like ShowOffset: the prefix in the field goes to the old entry first, and then the new
// entry's prefix is shown. An index outside the list changes nothing.
void CSysFeaturePage::ShowEntry(int entry) {
    if (entry < 0 || entry >= kPrefixes)
        return;
    m_prefixes.at(m_shownEntry) = m_prefix;
    m_shownEntry = entry;
    m_prefix = m_prefixes.at(entry);
}

void CSysFeaturePage::Load(const SetupContext& context) {
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_autoName = control.autoName;
    // The radio buttons work on an int, so the enum is cast here and cast back in Store.
    m_numbering = static_cast<int>(control.numbering);
    // This tick is the engine's teach type and not a field of the control structure, so it is read
    // and written through the engine's own calls.
    m_countEdgePoints = context.engine.GetTeachType();
    // A flag in the engine but two radio buttons here: 0 for the original result name and 1 for
    // the index.
    m_indexing = control.indexing ? 1 : 0;
    for (int n = 0; n < kPrefixes; ++n)
        m_prefixes.at(n) = context.engine.GetFeatureName(static_cast<NameSlot>(n + 1));
    // Sets both indexes to the first entry to match the prefix shown, so that the next ShowEntry
    // keeps it in the right place.
    m_entry = m_shownEntry = 0;
    m_prefix = m_prefixes.front();
}

void CSysFeaturePage::Store(SetupContext& context) const {
    CONTROL_STRUCT& control = context.engine.GetControl();
    control.autoName = m_autoName;
    control.numbering = static_cast<Numbering>(m_numbering);
    context.engine.SetTeachType(m_countEdgePoints);
    control.indexing = m_indexing != 0;
    // Adds the prefix still in the field to a copy. Without this, an edit made just before OK,
    // with no other entry chosen after it, would be lost.
    std::array<std::string, kPrefixes> prefixes = m_prefixes;
    prefixes.at(m_shownEntry) = m_prefix;
    // Writes the prefixes of all slots back, changed or not, to the slots from which Load read
    // them.
    for (int n = 0; n < kPrefixes; ++n)
        context.engine.SetFeatureName(static_cast<NameSlot>(n + 1), prefixes.at(n));
}

}  // namespace kep
