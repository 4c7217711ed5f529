// Every page, pane and dialog that the menus reach, on every machine of the table and on three
// screens: no text cut short, no button that shows nothing.
#include <fmt/format.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "app/document/document.h"
#include "app/document/menu_choice.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/main_menus.h"
#include "app/frames/panes/child_frame.h"
#include "app/frames/panes/page_tabs.h"
#include "app/toolpanels/tool_frame.h"
#include "app/toolpanels/tool_panel.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/commands/menus.h"
#include "app/ui/desktop/application.h"
#include "app/ui/form/masked_edit.h"
#include "app/ui/language/phrase.h"
#include "app/ui/views/form_view.h"
#include "app/views/dro_view.h"
#include "engine/core/machine/machine_model.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/sample_part.h"
#include "tests/kit/app/machines.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

/// With no program and no picture, or on the demo's good part with its program run once, which
/// enables the commands that need steps, results or a picture.
enum class Road { Empty, AfterRun };

/// Commands that end the program, start a run or a mode that the next command would not find
/// as it expects, or leave the menu bar for another; each is tried by the tests of its own.
const std::set<CommandId> kNotWalked = {
    CommandId::Exit,
    CommandId::ProductionMode,
    CommandId::Run,
    CommandId::RunRepeat,
    CommandId::RunMatrix,
    CommandId::RunStep,
    CommandId::RunSection,
    CommandId::New,
    CommandId::Print,
    CommandId::PrintPreview,
    CommandId::PrintSetup,
    CommandId::OpenCollection,
    CommandId::CreateCollection,
};

using Faults = std::set<std::string>;

/// A fault that is known on some screens of a machine and is being mended apart. Those screens are
/// walked all the same: any other fault fails them, and so does the listed one's end, so that its
/// entry is struck off once it is mended. The fault is matched wherever it was met.
struct OpenFault {
    /// The start of the case's name: the machine, and the screen's width where it is one alone.
    std::string_view cases;
    std::string_view fault;
};

/// None is open now: a fault found is listed here, `{"laser_1920_run", "page 1, ..."}`, until it
/// is mended.
const std::vector<OpenFault> kOpenFaults = {};

/// Takes the open faults of the case out of `faults`, and returns those that it no longer meets.
std::vector<std::string_view> TakeOpenFaults(const std::string& name, Faults& faults) {
    std::vector<std::string_view> ended;
    for (const OpenFault& open : kOpenFaults) {
        if (!name.starts_with(open.cases))
            continue;
        const std::size_t met = std::erase_if(faults, [&](const std::string& fault) {
            return fault.find(open.fault) != std::string::npos;
        });
        if (met == 0)
            ended.push_back(open.fault);
        else
            std::cout << name << ": open fault, mended apart: \"" << open.fault << "\", met " << met
                      << " times\n";
    }
    return ended;
}

/// A panel just shown lays itself out over more than one turn of the event loop.
void Settle() {
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

/// What a field for a measured figure must show whole: nine digits, a sign and a point.
constexpr const char* kLongestFigure = "-1234.56789";

/// Where one scroll area lies in another, the operator meets two scroll bars for one column.
void CollectNestedScrolling(const QWidget& window, const std::string& where, Faults& faults) {
    for (const QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || area->inherits("QHeaderView"))
            continue;
        for (const QWidget* outer = area->parentWidget(); outer; outer = outer->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea*>(outer)) {
                faults.insert(fmt::format(
                    "{}: scroll area {} {} inside scroll area {} {}", where,
                    area->metaObject()->className(), area->objectName().toStdString(),
                    outer->metaObject()->className(), outer->objectName().toStdString()));
                break;
            }
        }
    }
}

/// An edit for a decimal figure that the operator types must have room for the longest.
void CollectNarrowFigureFields(const QWidget& window, const std::string& where, Faults& faults) {
    // The masked edit declares no meta-object of its own, so it is told apart from other edits
    // by its type.
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        const auto* field = dynamic_cast<const CMaskedEdit*>(edit);
        if (!field || !field->isVisible() || field->isReadOnly() ||
            field->Accepts() != Mask::Decimal ||
            qobject_cast<const QAbstractSpinBox*>(field->parentWidget()))
            continue;
        const QMargins margins = field->textMargins();
        const int room = field->width() - margins.left() - margins.right() -
                         2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 2;
        if (field->fontMetrics().horizontalAdvance(kLongestFigure) > room)
            faults.insert(fmt::format("{}: field {} is {} px, too narrow for {}", where,
                                      field->objectName().toStdString(), field->width(),
                                      kLongestFigure));
    }
}

/// A list of one-line rows, such as the program's steps, is never scrolled sideways to be read, and
/// no row runs on past the list's side unseen.
void CollectSidewaysLists(const QWidget& window, const std::string& where, Faults& faults) {
    for (const QListView* list : window.findChildren<QListView*>()) {
        if (!list->isVisible())
            continue;
        const QAbstractItemModel& rows = *list->model();
        int widest = 0;
        for (int row = 0; row < rows.rowCount(); ++row)
            widest = std::max(widest, list->visualRect(rows.index(row, 0)).width());
        if (list->horizontalScrollBar()->isVisible() || widest > list->viewport()->width())
            faults.insert(fmt::format("{}: list {} runs on sideways, a row {} px in {} px", where,
                                      list->objectName().toStdString(), widest,
                                      list->viewport()->width()));
    }
}

/// A drop-down list that shows no entry tells the operator nothing, whether it holds none or none
/// of them is chosen. One that is greyed says that there is nothing to choose.
void CollectBlankLists(const QWidget& window, const std::string& where, Faults& faults) {
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        const std::string name = list->objectName().toStdString();
        if (list->isVisible() && list->isEnabled() && !list->isEditable() &&
            list->currentText().isEmpty() && list->placeholderText().isEmpty())
            faults.insert(
                fmt::format("{}: list {} shows nothing, {} entries", where, name, list->count()));
    }
}

/// The read-out draws its rows itself: each must stand whole in what the operator sees of it.
void CollectCutReadOutRows(const QWidget& window, const std::string& where, Faults& faults) {
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const auto* readOut = dynamic_cast<const CDroView*>(widget);
        if (!readOut || !readOut->isVisible())
            continue;
        const QRect seen = readOut->visibleRegion().boundingRect();
        for (int row = 0; row < readOut->ShownRows(); ++row) {
            const QRect value = readOut->ValueRect(row);
            if (value.top() < seen.top() || value.bottom() > seen.bottom())
                faults.insert(fmt::format(
                    "{}: read-out row {} is cut, lines {} to {} of {} to {} seen", where, row,
                    value.top(), value.bottom(), seen.top(), seen.bottom()));
        }
    }
}

void Collect(const QWidget& window, const std::string& where, Faults& faults) {
    for (const std::string& fault : LayoutFaults(window, Fields::Whole))
        faults.insert(where + ": " + fault);
    CollectNestedScrolling(window, where, faults);
    CollectNarrowFigureFields(window, where, faults);
    CollectBlankLists(window, where, faults);
    CollectCutReadOutRows(window, where, faults);
}

/// Panels, each of a tool on one machine.
using Panels = std::set<std::pair<std::string_view, ToolType>>;

/// At 1366x768 the tool panel is given a band 225 px high, 265 px wide on the demo and 315 px on
/// the simulated machine. Only the ball and grid panels of the simulated machine fit there, in
/// 210 px; every other panel needs 310 px or more, and is not judged for scrolling there.
constexpr int kLaptopScreen = 1366;
const Panels kPanelsThatFitOnTheLaptop = {
    {"simulated", ToolType::BgaSide},
    {"simulated", ToolType::SingleBall},
    {"simulated", ToolType::BallGrid},
    {"simulated", ToolType::BallCalibration},
};

/// The entries that show a panel's most lines: the circle's two-stage fit and the edge's ranked
/// types, which bring the Edge and Window lines.
const std::map<ToolType, std::pair<Id, int>> kLongestChoices = {
    {ToolType::Circle, {Id::Fit, 3}},
    {ToolType::Edge, {Id::Type, 4}},
};

/// What a tool's stepped field must show whole: its centre, size, angle or threshold in pixels,
/// degrees or grey levels, which on a camera of 640 x 480 pixels run from -320 to 640.
constexpr const char* kWidestStep = "-888";

/// The stepped fields of a panel, whose arrows stand beside their figures.
void CollectNarrowStepFields(const QWidget& panel, const std::string& where, Faults& faults) {
    for (const QAbstractSpinBox* spin : panel.findChildren<QAbstractSpinBox*>()) {
        const auto* edit = spin->findChild<QLineEdit*>();
        if (!spin->isVisible() || !edit)
            continue;
        const QMargins margins = edit->textMargins();
        const int room = edit->width() - margins.left() - margins.right() - 2;
        if (edit->fontMetrics().horizontalAdvance(kWidestStep) > room)
            faults.insert(fmt::format("{}: field {} has {} px, too narrow for {}", where,
                                      spin->objectName().toStdString(), room, kWidestStep));
    }
}

/// What of a widget the operator reads or works, in its own coordinates: a caption's text, a
/// group's title, a control whole; empty for a box that only holds others.
QRect ShownPart(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return {};
        const QRect room = label->contentsRect();
        const QRect text =
            label->fontMetrics().boundingRect(room, int(label->alignment()), label->text());
        return text.intersected(room);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        return group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                              QStyle::SC_GroupBoxLabel, group);
    }
    const bool works =
        qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
        qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
        qobject_cast<const QAbstractScrollArea*>(&widget);
    return works ? widget.rect() : QRect{};
}

/// A tool panel shows whole, and its close button stays beside its head.
void CollectToolPanel(const CChildFrame& frame, View* view, const Machine& machine, ToolType type,
                      Size screen, const std::string& where, Faults& faults) {
    const auto* panel = view ? qobject_cast<const QScrollArea*>(&view->Widget()) : nullptr;
    if (!panel || !panel->widget())
        return;
    CollectNarrowStepFields(*panel->widget(), where, faults);
    const bool scrolls = panel->verticalScrollBar()->isVisible();
    const bool listed =
        screen.width == kLaptopScreen && !kPanelsThatFitOnTheLaptop.contains({machine.name, type});
    if (scrolls && !listed)
        faults.insert(fmt::format(
            "{}: needs a scroll bar, {}x{} px in {}x{}", where, panel->widget()->sizeHint().width(),
            panel->widget()->sizeHint().height(), panel->width(), panel->height()));
    const auto* bar = frame.findChild<CToolFrameBar*>();
    const auto* head = panel->widget()->findChild<QLabel*>();
    if (!bar || !bar->isVisible() || !head)
        return;
    for (const QWidget* button : bar->findChildren<QWidget*>()) {
        if (!button->isVisible() || !button->inherits("QToolButton"))
            continue;
        const QRect place{button->mapTo(&frame, QPoint{0, 0}), button->size()};
        const int headBottom = head->mapTo(&frame, QPoint{0, head->height()}).y();
        if (place.top() > headBottom)
            faults.insert(fmt::format("{}: close button at {} px, below the head at {} px", where,
                                      place.top(), headBottom));
        for (const QWidget* shown : panel->widget()->findChildren<QWidget*>()) {
            if (!shown->isVisible())
                continue;
            const QRect covered = ShownPart(*shown);
            if (!covered.isEmpty() &&
                QRect{shown->mapTo(&frame, covered.topLeft()), covered.size()}.intersects(place))
                faults.insert(fmt::format("{}: close button covers {} {}", where,
                                          shown->metaObject()->className(),
                                          shown->objectName().toStdString()));
        }
    }
}

/// The forms that stand in panes of their own, other than the tool panels, show whole on a screen
/// of 1024 lines or more: a column of panes that each scroll is a column of scroll bars.
void CollectScrollingForms(const CKEDoc& document, const std::string& where, Faults& faults) {
    for (int index = 0; index < kPaneCount; ++index) {
        const auto pane = Pane(index);
        auto* form =
            pane == Pane::ToolPanel ? nullptr : dynamic_cast<FormView*>(document.GetView(pane));
        const auto* area = form ? qobject_cast<const QScrollArea*>(&form->Widget()) : nullptr;
        if (!area || !area->isVisible() || !area->widget())
            continue;
        const QSize asks = area->widget()->sizeHint();
        if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
            faults.insert(fmt::format("{}: the form of pane {} scrolls, {}x{} px in {}x{}", where,
                                      index, asks.width(), asks.height(), area->width(),
                                      area->height()));
    }
}

/// Each tab of a sheet is looked at in turn.
void CollectDialog(QWidget& dialog, Faults& faults) {
    if (dialog.inherits("QAbstractPrintDialog") || dialog.inherits("QPrintPreviewDialog"))
        return;
    const std::string title = dialog.windowTitle().toStdString();
    if (dialog.windowTitle() != dialog.windowTitle().trimmed())
        faults.insert("title \"" + title + "\" has blanks at its ends");
    Collect(dialog, title, faults);
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (!tabs->isTabEnabled(tab))
                continue;
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            Collect(dialog, title + " / " + tabs->tabText(tab).toStdString(), faults);
        }
    }
}

class WholeWindow : public ProgramTest,
                    public testing::WithParamInterface<std::tuple<Machine, Size, Road>> {
protected:
    static CPanelPage* Tabs() { return Doc().FindView<CPanelPage>(); }

    /// Closes the windows that a command left open beside the main window.
    static void CloseOthers(Faults& faults) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == &App().MainFrame() || !window->isVisible() ||
                window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
                continue;
            CollectDialog(*window, faults);
            window->close();
        }
    }
};

TEST_P(WholeWindow, NoTextIsCutAndNoControlIsBlankOnAnyPageOrDialog) {
    const auto [machine, screen, road] = GetParam();
    ProgramSpec spec = machine.Spec();
    if (road == Road::AfterRun) {
        const auto demo = machine.DemoSpec(home, KEP_MAKE_DEMO, KEP_SHARE);
        ASSERT_TRUE(demo);
        spec = *demo;
    }
    spec.options.screen = screen;
    Start(spec);
    CMainFrame& frame = App().MainFrame();
    frame.showNormal();
    frame.resize(screen.width, screen.height);
    QApplication::processEvents();
    const std::string name =
        fmt::format("{}_{}{}", machine.name, screen.width, road == Road::AfterRun ? "_run" : "");
    // A machine that keeps no programs opens none: its road is the demo's picture alone.
    if (road == Road::AfterRun && !Settings().ShowsProgramSteps()) {
        EXPECT_EQ(Engine().GetTotal(), 0) << "the demo program is refused";
    } else if (road == Road::AfterRun) {
        ASSERT_GT(Engine().GetTotal(), 2) << "the demo program is loaded";
        // The image-only machine runs from its control strip, not from a menu.
        Application::Instance().Commands().Execute(CommandId::Run);
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return Engine().GetMode() == WorkMode::Idle ||
                       Engine().GetRunStatus() == RunStatus::Stopped;
            },
            20000));
        if (machine.typeCode == Edition::Video) {
            EXPECT_GT(Engine().GetToolEdgeTotal(), 0) << "the run leaves its figures in the panel";
        }
    }

    Faults faults;
    int opened = 0;
    dialogs.Always([&](WindowDriver& dialog) {
        ++opened;
        auto& window = static_cast<QDialog&>(dialog.Window());
        // A dialog that fills itself once shown, as the Lighting window does, is judged laid out:
        // on a busy machine its labels may wait some turns for their height. One that never gets
        // it is judged as it stands.
        Settle();
        static_cast<void>(QTest::qWaitFor(
            [&window] {
                const auto labels = window.findChildren<QLabel*>();
                return std::ranges::none_of(labels, [](const QLabel* label) {
                    return label->isVisible() && !label->text().isEmpty() && label->height() == 0;
                });
            },
            2000));
        CollectDialog(window, faults);
        window.reject();
    });

    if (CPanelPage* tabs = Tabs()) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            // The page's panes are laid out once shown, over more than one turn on a busy machine.
            Settle();
            const std::string page = fmt::format("page {}", int(Settings().system.page));
            Window().Screenshot(name + "_" + page);
            Collect(frame, page, faults);
            CollectSidewaysLists(frame, page, faults);
            // After a run the panel holds the last step's figures, which must fit as well.
            const CChildFrame* tool = frame.GetFrame(Pane::ToolPanel);
            auto* shown = dynamic_cast<CToolPanel*>(Doc().GetView(Pane::ToolPanel));
            if (road == Road::AfterRun && tool && tool->isVisible() && shown)
                CollectToolPanel(
                    *tool, shown, machine, shown->GetToolType(), screen,
                    fmt::format("{}, tool {} panel after the run", page, int(shown->GetToolType())),
                    faults);
            if (screen.height >= 1024)
                CollectScrollingForms(Doc(), page, faults);
        }
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    } else {
        Collect(frame, "window", faults);
        CollectSidewaysLists(frame, "window", faults);
    }

    // Each tool's panel, on the page that shows the panel first.
    if (const CChildFrame* panel = frame.GetFrame(Pane::ToolPanel); panel && panel->isVisible()) {
        for (int type = 0; type < kToolTypeCount; ++type) {
            Engine().EditTool(ToolType(type));
            Doc().ShowToolPanel();
            Settle();
            const std::size_t before = faults.size();
            const std::string where = fmt::format("tool {} panel", type);
            Collect(*panel, where, faults);
            CollectToolPanel(*panel, Doc().GetView(Pane::ToolPanel), machine, ToolType(type),
                             screen, where, faults);
            if (faults.size() != before || ToolType(type) == ToolType::Circle)
                Window().Screenshot(fmt::format("{}_tool{}", name, type));
            // A choice that shows more lines, which the panel must hold as well.
            const auto longest = kLongestChoices.find(ToolType(type));
            if (longest == kLongestChoices.end())
                continue;
            const auto [list, entry] = longest->second;
            if (!Window().IsShown(list) || Window().EntriesOf(list).size() <= std::size_t(entry))
                continue;
            Window().Choose(list, entry);
            Settle();
            const std::string chosen = fmt::format("{}, {} {}", where, Phrase{list}.Name(), entry);
            Collect(*panel, chosen, faults);
            CollectToolPanel(*panel, Doc().GetView(Pane::ToolPanel), machine, ToolType(type),
                             screen, chosen, faults);
            Window().Screenshot(fmt::format("{}_tool{}_{}", name, type, entry));
            Window().Choose(list, 0);
        }
        Engine().EditTool(ToolType::Crosshair);
        Doc().ShowToolPanel();
        Settle();
    }

    const std::vector<CommandId> offered = OfferedCommands(MenuBarEntries(GetDefaultMenu(Doc())));
    int walked = 0;
    for (const CommandId id : offered) {
        if (kNotWalked.contains(id) || !IsEnabled(id))
            continue;
        ++walked;
        Application::Instance().Commands().Execute(id);
        QApplication::processEvents();
        CloseOthers(faults);
        const std::size_t before = faults.size();
        Collect(frame, "after " + Tr(id), faults);
        if (faults.size() != before || id == CommandId::CircleTool)
            Window().Screenshot(fmt::format("{}_after_{}", name, int(id)));
        if (Engine().GetMode() != WorkMode::Idle)
            Doc().CancelTeach();
        (void)desktop.TakeMessages();
    }
    std::cout << name << ": " << walked << " of " << offered.size() << " commands, " << opened
              << " dialogs\n";
    EXPECT_GT(opened, 20) << "the walk reaches the dialogs";
    for (const std::string_view ended : TakeOpenFaults(name, faults))
        ADD_FAILURE() << name << ": no longer meets \"" << ended << "\": strike it off the list";
    std::string listed;
    for (const std::string& fault : faults)
        listed += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << name << ":" << listed;
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Machine, Size, Road>>& info) {
    return fmt::format("{}_{}{}", std::get<0>(info.param).name, std::get<1>(info.param).width,
                       std::get<2>(info.param) == Road::AfterRun ? "_run" : "");
}

INSTANTIATE_TEST_SUITE_P(Machines, WholeWindow,
                         testing::Combine(testing::ValuesIn(kMachines),
                                          testing::Values(Size{1920, 1080}, Size{1280, 1024}),
                                          testing::Values(Road::Empty, Road::AfterRun)),
                         CaseName);

// A laptop's screen.
INSTANTIATE_TEST_SUITE_P(SmallScreen, WholeWindow,
                         testing::Combine(testing::ValuesIn(kMachines),
                                          testing::Values(Size{1366, 768}),
                                          testing::Values(Road::Empty, Road::AfterRun)),
                         CaseName);

}  // namespace
}  // namespace kep
