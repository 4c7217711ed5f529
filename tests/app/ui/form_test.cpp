/*
 * Exercises the form layer: layouts described as data, bound to plain variables, and shown in
 * dialogs, sheets of pages and live panels. In a dialog an edit reaches its variable at once,
 * Apply fixes what has been entered, and Cancel takes back the rest, except for values bound as
 * live. Sheets check and apply their pages, while a live panel moves values with Load and Store
 * and tells the other views. The later tests resize real windows to see how flows arrange their
 * parts, and the last two feed the layout check with windows that are wrong on purpose.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <numbers>
#include <vector>

#include "app/ui/dialogs/meas_sheet.h"
#include "app/ui/form/form_dialog.h"
#include "app/ui/form/form_panel.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/views/form_view.h"
#include "platform/drawing/canvas.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

using namespace form;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Forms : public UiTest {
protected:
    // Shows the layout in a dialog with OK, Cancel and Apply and returns true when it was
    // accepted. The turn is queued first because DoModal blocks. The layout refers to the caller's
    // variables, which therefore have to outlive the call.
    bool Run(const Item& layout, DialogScript::Turn turn) {
        FormDialog dialog{Id::Setting, DialogButtons::OkCancelApply};
        dialog.SetLayout(layout);
        dialogs.Expect(std::move(turn));
        return dialog.DoModal();
    }

    // Collects message texts and counts beeps, so that a test can ask afterwards what the operator
    // was told.
    ScriptedDesktop desktop;
};

TEST_F(Forms, ANumberThatIsNotChangedKeepsItsExactValue) {
    // Pi times 25.4 is shown as 79.80. Reading that text back would give 79.80 / 25.4 = 3.14173,
    // so a field left alone must not write to its variable.
    double untouched = std::numbers::pi, retyped = std::numbers::e, edited = 1;
    EXPECT_TRUE(Run(
        Form{
            Field(Id::Actual, untouched).Scale(25.4).Digits(2),
            Field(Id::Nominal, retyped).Scale(25.4).Digits(2),
            Field(Id::Width, edited).Scale(25.4).Digits(2),
        },
        [](WindowDriver& form) {
            EXPECT_EQ(form.TextOf(Id::Actual), "79.80");
            // Types a digit and deletes it again: the text is back where it was, so the exact
            // value must be too.
            form.TypeMore(Id::Nominal, "7");
            form.Press(Id::Nominal, Qt::Key_Backspace);
            // An unfinished number has to stay as typed; turning it into "12.00" at once would
            // spoil the typing that follows.
            form.Type(Id::Width, "12.");
            EXPECT_EQ(form.TextOf(Id::Width), "12.");
            form.TypeMore(Id::Width, "7001");
            form.Click(TextId::Apply);
            // Four decimals survive although the field shows two, because the digits limit the
            // display of a value and not what may be entered.
            EXPECT_EQ(form.TextOf(Id::Width), "12.7001");
            form.Ok();
        }));
    EXPECT_EQ(untouched, std::numbers::pi);
    EXPECT_EQ(retyped, std::numbers::e);
    EXPECT_DOUBLE_EQ(edited, 12.7001 / 25.4);
}

TEST_F(Forms, AFieldOwnsUpWhenItsMemberCannotHoldWhatWasTyped) {
    std::uint16_t word = 5;
    Run(Field(Id::Count, word), [&](WindowDriver& form) {
        // Values beyond the 16 bits are held at the nearest limit and fractions are cut off. Apply
        // writes the value actually stored back into the field, so that the operator sees 65535
        // and not 70000.
        for (const auto& [typed, taken] :
             {std::pair{"70000", "65535"}, {"-3", "0"}, {"2.9", "2"}}) {
            form.Type(Id::Count, typed);
            form.Click(TextId::Apply);
            EXPECT_EQ(form.TextOf(Id::Count), taken);
            EXPECT_EQ(std::to_string(word), taken);
        }
        form.Ok();
    });
}

TEST_F(Forms, CancelTakesBackWhatWasNotAppliedButLeavesLiveValues) {
    // The values have a gap and do not start at 0, so a radio button has to store its own value
    // and not its position.
    enum class Side : std::uint8_t { Left = 2, Right = 7 } side = Side::Left;
    std::string name = "a";
    // The check box owns only the bit with value 4: setting it gives 0x80000005 and leaves the
    // highest and the lowest bit alone.
    std::uint32_t flags = 0x80000001;
    int gain = 1;
    EXPECT_FALSE(Run(
        Column{
            Field(Id::Name, name),
            Check(Id::Flip, Bit(flags, 4)),
            Row{Radio(Id::Left, side, Side::Left), Radio(Id::Right, side, Side::Right)},
            Slider(Id::Gain, LiveInt([&] { return gain; }, [&](int to) { gain = to; }), 0, 9),
        },
        [&](WindowDriver& form) {
            form.Type(Id::Name, "b");
            // Moves the state that Cancel returns to. The name therefore ends as "b": neither the
            // original "a" nor the later "c".
            form.Click(TextId::Apply);
            form.Type(Id::Name, "c");
            form.Click(Id::Flip);
            form.Click(Id::Right);
            // A second click on the chosen button must leave it chosen.
            form.Click(Id::Right);
            form.Press(Id::Gain, Qt::Key_End);
            // The variables already hold the edits while the dialog is still open, so Cancel has
            // to restore them and not merely skip writing.
            EXPECT_EQ(flags, 0x80000005);
            EXPECT_EQ(side, Side::Right);
            EXPECT_TRUE(form.IsChecked(Id::Right));
            EXPECT_FALSE(form.IsChecked(Id::Left));
            form.Press(Qt::Key_Escape);
        }));
    EXPECT_EQ(name, "b");
    EXPECT_EQ(flags, 0x80000001);
    EXPECT_EQ(side, Side::Left);
    // The slider works through a getter and a setter and counts as live, so Cancel leaves it at 9.
    EXPECT_EQ(gain, 9);
}

TEST_F(Forms, RulesAndHandlersSeeEachEditAndNothingElse) {
    bool fixed = false;
    int length = 10, fit = 0, window = 5, changes = 0;
    Run(
        Form{
            Check(Id::Fixed, fixed),
            Field(Id::Length, length).EnabledIf(&fixed),
            Choice(Id::Fit, fit, {TextId::Fit, TextId::Multiple}).Values({0, 3}),
            Row{Field(Id::Window, window)}.ShownIf([&] { return fit == 3; }),
            Button(TextId::Reset, [&] { length = 8, fit = 0; }),
        }
            .OnChange([&] { ++changes; }),
        [&](WindowDriver& form) {
            EXPECT_FALSE(form.IsEnabled(Id::Length));
            EXPECT_FALSE(form.IsShown(Id::Window));
            form.Click(Id::Fixed);
            // The second entry stores 3, not its index 1, and that is the value the rule for the
            // window row waits for.
            form.Choose(Id::Fit, "Multiple");
            EXPECT_TRUE(form.IsEnabled(Id::Length));
            EXPECT_TRUE(form.IsShown(Id::Window));
            // Checked now because the row that has just appeared needed room in a finished layout.
            EXPECT_THAT(LayoutFaults(form.Window()), IsEmpty());
            // The handler writes to the variables directly, and the fields have to follow without
            // being told.
            form.Click(TextId::Reset);
            EXPECT_EQ(form.TextOf(Id::Length), "8");
            EXPECT_EQ(form.TextOf(Id::Fit), "Fit");
            form.Ok();
        });
    // The two edits by the operator count, the check box and the choice. The values that the Reset
    // handler wrote do not.
    EXPECT_EQ(changes, 2);
}

TEST_F(Forms, SpinLimitsBindTheArrowsAndARangeBindsOk) {
    int x = -299, angle = 360, length = 10;
    EXPECT_TRUE(Run(
        Form{
            Field(Id::CenterX, x).Spin(-300, 300).Accepts(Mask::Digits),
            Field(Id::Direction, angle).Spin(0, 360).Wraps(),
            Field(Id::Length, length).Range(5, 20),
        },
        [&](WindowDriver& form) {
            // The first press goes from -299 to the limit of -300, and the second has nowhere to
            // go.
            form.Press(Id::CenterX, Qt::Key_Down);
            form.Press(Id::CenterX, Qt::Key_Down);
            EXPECT_EQ(x, -300);
            // The mask refuses the minus, which leaves 512. That is beyond the spin limit of 300
            // and is accepted all the same, since the limit holds for the arrows only.
            form.Type(Id::CenterX, "-512");
            // One step up from the top value of 360 wraps round to 0.
            form.Press(Id::Direction, Qt::Key_Up);
            // Just outside the range, so OK shows a message and the dialog stays open for the
            // correction below.
            form.Type(Id::Length, "21");
            form.Ok();
            EXPECT_THAT(desktop.TakeMessages(),
                        ElementsAre("Please enter an integer between 5 and 20."));
            form.Type(Id::Length, "20");
            form.Press(Qt::Key_Return);
        }));
    EXPECT_EQ(std::tuple(x, angle, length), std::tuple(512, 0, 20));
}

TEST_F(Forms, MasksRefuseWithABeepAndStepWithinTheirRange) {
    // The beeps count refused characters and refused steps together. In "-1.a2" the minus, the
    // point and the letter are refused, and 12 steps up to 13. In "1.-.,é" the mask looks at
    // single characters, so "1.-." gets through; the comma, the accented letter and the step on
    // that text make three. A step may end only within 0 to 32767: -1 can go up to 0, but -2
    // cannot go up to -1.
    const struct {
        Mask mask;
        const char* typed;
        Qt::Key step;
        const char* left;
        int beeps;
    } cases[] = {
        {Mask::Digits, "-1.a2", Qt::Key_Up, "13", 3},
        {Mask::Digits, "0", Qt::Key_Down, "0", 1},
        {Mask::Digits, "32767", Qt::Key_Up, "32767", 1},
        {Mask::Digits, "", Qt::Key_Up, "", 1},
        {Mask::Decimal, "1.-.,é", Qt::Key_Up, "1.-.", 3},
        {Mask::Decimal, "-1", Qt::Key_Up, "0", 0},
        {Mask::Decimal, "-2", Qt::Key_Up, "-2", 1},
        {Mask::Letters | Mask::Others, "a1 é.Z", Qt::Key_Backspace, "a é", 2},
    };
    for (const auto& each : cases) {
        std::string text;
        // The desktop counts through the whole test, so each case takes the difference.
        const int before = desktop.Beeps();
        Run(Field(Id::Value, text).Accepts(each.mask), [&](WindowDriver& form) {
            form.Type(Id::Value, each.typed);
            form.Press(Id::Value, each.step);
            // A step, taken or refused, selects the whole text for the next one typed.
            const auto* edit = qobject_cast<QLineEdit*>(form.Find(Id::Value));
            ASSERT_NE(edit, nullptr);
            if (each.step != Qt::Key_Backspace) {
                EXPECT_EQ(edit->selectedText().toStdString(), edit->text().toStdString())
                    << each.typed;
            }
            form.Ok();
        });
        EXPECT_EQ(text, each.left);
        EXPECT_EQ(desktop.Beeps() - before, each.beeps) << each.typed;
    }
}

TEST_F(Forms, ListsTablesAndPaintedAreasFollowTheirData) {
    // Shared by the list, the table and the progress bar, which ask for it anew, so a change by
    // any control has to show in the others.
    std::vector<std::string> names = {"Bore", "Slot", "Edge"};
    std::vector<int> marked = {2};
    std::string note;
    std::uint32_t color = 0x2040C0;
    // Bound to the table's selection and to the slider as well. The Remove button erases the entry
    // at this row and then lowers it by one; at -1 the button is disabled, which keeps the erase
    // within the vector.
    int row = 1;
    Point dot{10, 10};
    // Computes a cell on request: row 1 reads "Slot", "9.250" and "PASS".
    const auto cell = [&](int at, int column) {
        return column == 0 ? names.at(at) : column == 1 ? fmt::format("{}.250", at * 9) : "PASS";
    };
    Run(
        Column{
            Row{
                List(Id::Available, marked, [&] { return names; }),
                Column{
                    Stretch{},
                    Button(TextId::Remove, [&] { names.erase(names.begin() + row--); })
                        .EnabledIf([&] { return row >= 0; }),
                    Stretch{},
                },
                Table(
                    Id::Result, {Id::Name, Id::Actual, Id::PassFail}, [&] { return names.size(); },
                    cell)
                    .Selection(row)
                    .Toned([](int, int column) { return column == 2 ? Tone::Pass : Tone::Plain; })
                    .Editable({0}, [&](int at, int, const std::string& text) { names[at] = text; }),
            },
            Row{
                Painted(Id::Preview, {120, 80},
                        [&](Canvas& canvas) { canvas.Fill(Rect::Around(dot, 4, 4), kRed); })
                    .OnPress([&](Point at, Size) { dot = at; }),
                Group{Id::Options,
                      Form{
                          Slider(Id::Index, row, 0, 2),
                          Progress(
                              Id::Progress, [&] { return names.size(); }, 4),
                          Swatch(Id::Color, color),
                          TextArea(Id::Comment, note, 2),
                      }},
            },
        },
        [&](WindowDriver& form) {
            form.Screenshot("form_lists");
            EXPECT_EQ(form.TextOf(Id::Result), "Slot");
            // Selects "Edge" at row 2. Remove erases it and lowers the row to 1, which is "Slot"
            // again.
            form.Choose(Id::Result, 2);
            form.Click(TextId::Remove);
            EXPECT_EQ(form.TextOf(Id::Result), "Slot");
            // The edit goes through the table's handler into the names, and the list beside it
            // shows the new name too.
            form.TypeInCell(Id::Result, 0, 0, "Hole");
            EXPECT_THAT(form.EntriesOf(Id::Available), ElementsAre("Hole", "Slot"));
            // The list began with entry 2 marked, which no longer exists; choosing "Slot" leaves
            // index 1 as the only mark.
            form.Choose(Id::Available, "Slot");
            form.Type(Id::Comment, "two\nlines");

            // The click lands in the middle of the area and moves the dot there. The middle must
            // turn red, and the old place at (10, 10) must be white again, so the area is cleared
            // before it is painted anew.
            form.Click(Id::Preview);
            const QImage painted = form.Find(Id::Preview)->grab().toImage();
            EXPECT_EQ(painted.pixelColor(painted.rect().center()), Qt::red);
            EXPECT_EQ(painted.pixelColor(10, 10), Qt::white);
            form.Ok();
        });
    EXPECT_THAT(marked, ElementsAre(1));
    EXPECT_EQ(note, "two\nlines");
}

TEST_F(Forms, AModelessDialogTicksOnlyWhileItIsShown) {
    int ticks = 0;
    FormDialog dialog{Id::Progress, DialogButtons::Close};
    dialog.SetLayout(Readout(Id::Count, [&] { return std::to_string(ticks); }));
    dialog.Every(std::chrono::milliseconds{1}, [&] { ++ticks; });
    dialog.Show();
    WindowDriver form{*dialog.Window()};
    // Waits for three ticks rather than for a time, which keeps the test independent of the
    // machine's speed.
    ASSERT_TRUE(ServeUntil([&] { return ticks > 2; }));
    // No events are served between the wait and this line, so the count cannot run ahead of the
    // text.
    EXPECT_EQ(form.TextOf(Id::Count), std::to_string(ticks));

    form.Click(TextId::Close);
    EXPECT_FALSE(dialog.IsVisible());
    const int atClose = ticks;
    // Serves events for ten times the interval, long enough for a timer still running to be
    // noticed.
    QTest::qWait(10);
    EXPECT_EQ(ticks, atClose);
}

// A dialog that closes itself, as a pop-up does whose time is up, may be gone before it is ever
// active; the operator's turn still sees it, shown or closed.
TEST_F(Forms, AModalDialogThatClosesItselfAtOnceIsTakenAsItComes) {
    FormDialog popup{Id::Progress, DialogButtons::Close};
    popup.SetLayout(Readout(Id::Count, "1"));
    // An interval of zero fires as soon as events are served, possibly before the window has
    // become active.
    popup.Every(std::chrono::milliseconds{0}, [&] { popup.Accept(); });
    bool seen = false;
    dialogs.Expect([&](WindowDriver& dialog) {
        // Becomes null when the window is destroyed, so the wait below may test it whether the
        // window is merely hidden or already gone.
        const QPointer window{&dialog.Window()};
        seen = true;
        EXPECT_TRUE(ServeUntil([&] { return !window || !window->isVisible(); }));
    });
    EXPECT_TRUE(popup.DoModal());
    EXPECT_TRUE(seen);
}

// A result page with two rows of limits. It notes each apply, print and send in the caller's log,
// so that the tests can check their order; the log has to outlive the page.
class TolerancePage : public ResultPage {
public:
    explicit TolerancePage(std::vector<std::string>& log) : ResultPage{Id::Tolerance}, m_log{log} {
        const auto result = [this](int index) {
            // A reference into the array, which the row's controls stay bound to; the layout
            // relies on m_rows keeping its place.
            Limits& row = m_rows[index];
            return Row{
                Check(row.label, row.output),
                Readout(Id::Actual, "12.703").Unlabelled(),
                Field(Id::Nominal, row.nominal)
                    .Accepts(Mask::Decimal)
                    .Unlabelled()
                    .EnabledIf(&m_mode),
                Field(Id::PlusTolerance, row.plus).Range(0, 1).Unlabelled().EnabledIf(&m_mode),
                Label("FAIL").Toned([] { return Tone::Fail; }),
            };
        };
        // The radios store 0 or 1 in m_mode, and the nominal and tolerance fields are enabled
        // while it is not 0. The heading row starts with a stretch to stand in for the column of
        // check boxes, which has no heading.
        SetLayout(Column{
            Row{
                Group{Id::Tolerance, Radios(m_mode, {TextId::NoTolerance, Id::PlusMinusTolerance})},
                Group{
                    Id::Output,
                    Form{
                        Choice(TextId::Print, m_print, {TextId::None, TextId::Fail, TextId::Pass}),
                        Check(Id::PauseOnFail, m_pause),
                    }},
            },
            Grid{
                Row{Stretch{}, Label(Id::Actual), Label(Id::Nominal), Label(Id::PlusTolerance),
                    Label(Id::PassFail)},
                Each(2, result),
            },
        });
    }

    void Print() override { m_log.push_back("print"); }
    void Send() override { m_log.push_back("send"); }

    // Member initialisers run before the constructor's body, so the labels are in place when the
    // layout reads them. Only the label is given for each row; the other members keep the defaults
    // written here.
    struct Limits {
        std::string label;
        bool output = true;
        std::string nominal = "12.700";
        double plus = 0.05;
    } m_rows[2] = {{"Diameter"}, {"Radius"}};

private:
    bool OnApply() override {
        // Logs the second nominal to show that what was typed had reached the member before the
        // page was applied.
        m_log.push_back("apply " + m_rows[1].nominal);
        return true;
    }

    std::vector<std::string>& m_log;
    int m_mode = 1;
    int m_print = 0;
    bool m_pause = false;
};

// A second page whose only purpose is to be able to refuse: a scale of 0 makes OnApply return
// false, which keeps the sheet open.
class AdjustPage : public FormPage {
public:
    explicit AdjustPage(std::vector<std::string>& log) : FormPage{TextId::Special}, m_log{log} {
        SetLayout(Form{Field(Id::Scale, m_scale)});
    }

private:
    bool OnApply() override {
        m_log.push_back("adjust");
        return m_scale != 0;
    }

    std::vector<std::string>& m_log;
    double m_scale = 1;
};

TEST_F(Forms, AMeasurementSheetAppliesWhatWasTypedBeforeItPrints) {
    std::vector<std::string> log;
    TolerancePage tolerances{log};
    AdjustPage adjust{log};
    CMeasSheet sheet{"Circle1", tolerances};
    sheet.AddPage(adjust);
    dialogs.Expect([&](WindowDriver& form) {
        form.Screenshot("form_sheet");
        // Indices count from 0, so this is the nominal of the "Radius" row.
        form.Type({Id::Nominal, 1}, "6.3500");
        // The page has a choice labelled Print as well; index 1 means the sheet's button.
        form.Click({TextId::Print, 1});
        // Typed after Print had applied the page, so Cancel drops it and returns to "6.3500".
        form.Type({Id::Nominal, 1}, "7");
        form.Cancel();
    });
    EXPECT_FALSE(sheet.DoModal());
    // The added page is applied before the result page, and printing starts only after both have
    // agreed.
    EXPECT_THAT(log, ElementsAre("adjust", "apply 6.3500", "print"));
    EXPECT_EQ(tolerances.m_rows[1].nominal, "6.3500");
}

TEST_F(Forms, TabGoesThroughASheetInReadingOrder) {
    std::vector<std::string> log;
    TolerancePage tolerances{log};
    CKESheet sheet{"Circle1"};
    sheet.AddPage(tolerances);
    dialogs.Expect([&](WindowDriver& form) {
        // Puts the focus on the last control above the grid, so that the first Tab enters the
        // first row.
        form.Click(Id::PauseOnFail);
        // Seven stops: three controls in each of two rows, then the OK button. Readouts and labels
        // take no focus.
        for (int stop = 0; stop < 7; ++stop) {
            form.Press(Qt::Key_Tab);
            log.push_back(form.Window().focusWidget()->objectName().toStdString());
        }
        form.Cancel();
    });
    sheet.DoModal();
    // Holds nothing but the stops, which also shows that Cancel applied no page.
    EXPECT_THAT(log, ElementsAre("Diameter", "Nominal", "PlusTolerance", "Radius", "Nominal",
                                 "PlusTolerance", "Ok"));
}

TEST_F(Forms, ASheetStaysOnThePageThatIsWrong) {
    std::vector<std::string> log;
    TolerancePage tolerances{log};
    AdjustPage adjust{log};
    CKESheet sheet{"Circle1"};
    sheet.AddPage(tolerances);
    sheet.AddPage(adjust);
    dialogs.Expect([&](WindowDriver& form) {
        // Above the range of 0 to 1. Changing the page is refused with a message and so is OK,
        // which makes two, and no page gets as far as being applied.
        form.Type(Id::PlusTolerance, "2");
        form.OpenPage(TextId::Special);
        form.Ok();
        EXPECT_EQ(desktop.TakeMessages().size(), 2u);
        EXPECT_THAT(log, IsEmpty());

        form.Type(Id::PlusTolerance, "1");
        form.OpenPage(TextId::Special);
        form.Type(Id::Scale, "0");
        // Goes back to the first page so that the failing one is out of sight when OK is pressed.
        form.OpenPage(Id::Tolerance);
        form.Ok();
        // Typed without opening the page first: the sheet itself must have brought forward the
        // page that refused.
        form.Type(Id::Scale, "2");
        form.Ok();
    });
    EXPECT_TRUE(sheet.DoModal());
}

/// Mirrors a tool that keeps half its length, in whole pixels.
class LinePanel : public FormView {
public:
    LinePanel() {
        SetLayout(Column{
            Group{Id::Position,
                  Form{
                      Field(Id::Length, m_length).Spin(0, 400),
                      Field(Id::Outlier, m_outlier).Digits(0).Spin(0, 80).Unit("%"),
                      Choice(Id::Color, m_color, {TextId::Red, TextId::Green}),
                      Readout(Id::Points, [this] { return std::to_string(tool.half * 3); }),
                  }},
        });
    }

    // Stands in for the engine's tool: public, so that a test can change it behind the panel's
    // back.
    struct {
        int half = 50;
        double outlier = 12.7;
    } tool;
    // Counts the calls of Store, to show that mirroring a change from outside writes nothing back.
    int stores = 0;

private:
    // Brings the tool's values into the members that the fields are bound to; the length is always
    // even after this, being twice a whole number.
    void Load() override {
        m_length = 2 * tool.half;
        m_outlier = tool.outlier;
    }
    // Takes the members back to the tool after an edit. The integer division loses an odd pixel,
    // and the other views are told only once the tool holds the new values.
    void Store() override {
        tool = {m_length / 2, m_outlier};
        ++stores;
        UpdateOtherViews(Hint::Overlay);
    }

    int m_length = 0;
    double m_outlier = 0;
    int m_color = 0;
};

TEST_F(Forms, ALivePanelStoresEachEditAndMirrorsWithoutStoring) {
    ViewList views;
    LinePanel panel;
    views.AddView(panel);
    WindowDriver form{panel.Widget()};
    form.Screenshot("form_panel");

    // Half of 161 is stored as 80, so the points read 3 * 80 = 240. The field keeps "161" while it
    // is being edited, even through an update; Return ends the edit and shows what the tool holds,
    // 2 * 80 = 160.
    form.Type(Id::Length, "161");
    views.UpdateAllViews(Hint::Overlay);
    EXPECT_EQ(form.TextOf(Id::Length), "161");
    EXPECT_EQ(form.TextOf(Id::Points), "240");
    // Shown without decimals but never edited, so storing the length must not round it to 13.
    EXPECT_EQ(panel.tool.outlier, 12.7);
    form.Press(Id::Length, Qt::Key_Return);
    EXPECT_EQ(form.TextOf(Id::Length), "160");

    panel.stores = 0;
    panel.tool.half = 7;
    Lang().ClearAll();
    Lang().Add(TextTable::Text, static_cast<std::uint16_t>(TextId::Red), "Rot");
    // Brings in both the tool changed from outside and the new language. A store during this would
    // send the panel's own values back to the tool.
    views.UpdateAllViews(Hint::ToolChanged);
    EXPECT_EQ(form.TextOf(Id::Length), "14");
    EXPECT_EQ(form.TextOf(Id::Color), "Rot");
    EXPECT_EQ(panel.stores, 0);
}

TEST_F(Forms, APanelMayBeDestroyedByItsOwnControl) {
    // Owned by a pointer that the choice's handler resets, so the panel disappears while its own
    // control is still reporting the change. The variable is set before the handler runs, and the
    // column's handler must then no longer be called.
    auto panel = std::make_unique<FormPanel>();
    int tool = 0;
    panel->SetLayout(Column{Choice(Id::Type, tool, {"Edge", "Circle"}).OnChange([&] {
                         panel.reset();
                     })}.OnChange([] { FAIL() << "a handler of a panel that is gone"; }));
    WindowDriver{panel->Widget()}.Choose(Id::Type, 1);
    EXPECT_EQ(tool, 1);
    EXPECT_FALSE(panel);
}

/// Resizes a shown window and waits until the window system has given it that size and its
/// layouts, the flows' turns among them, have all been done.
void ResizeAndSettle(QWidget& pane, QSize size) {
    pane.resize(size);
    EXPECT_TRUE(ServeUntil([&] { return pane.size() == size; })) << "the window keeps its size";
    // Placing one layout can ask for another, as when a flow turns and changes the height its
    // parent has to give it, so a single pass may not be enough.
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

/// The widths that a flow's groups need and would like, one beside the other, and the height of
/// the tallest.
struct GroupSizes {
    int widest = 0;
    int together = 0;
    int wanted = 0;
    int tallest = 0;
};

// The needed widths come from the minimum size hints, the wished width and the height from the
// ordinary ones. The tests set pane widths from these sums instead of fixed pixels, because the
// sizes depend on the font.
GroupSizes SizesOf(const QList<QGroupBox*>& groups) {
    GroupSizes sizes;
    for (const QGroupBox* group : groups) {
        sizes.widest = std::max(sizes.widest, group->minimumSizeHint().width());
        sizes.together += group->minimumSizeHint().width();
        sizes.wanted += group->sizeHint().width();
        sizes.tallest = std::max(sizes.tallest, group->sizeHint().height());
    }
    return sizes;
}

// A flow within a flow, in a column as a tool panel's groups stand: three columns where the pane is
// wide enough, else the first two side by side over the third, so that the first lines of both
// stand in sight in a low pane, else all three one under the other.
TEST_F(Forms, AFlowWithinAFlowKeepsItsColumnsSideBySideOverTheLast) {
    double first = 0;
    double second = 0;
    double third = 0;
    FormPanel panel;
    panel.SetLayout(Column{Flow{
        Flow{Group{Id::Position, Form{Field(Id::Length, first)}},
             Group{Id::Outlier, Form{Field(Id::Length, second)}}},
        Group{Id::Points, Form{Field(Id::Length, third)}},
    }});
    QWidget& pane = panel.Widget();
    pane.show();
    // The tests take the groups in the order of the layout: the two of the inner flow first, then
    // the one beside it.
    const auto groups = pane.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 3);
    const auto [widest, together, wanted, tallest] = SizesOf(groups);
    // As high as the columns side by side, so that the pane scrolls while they stand stacked.
    const auto standing = [&](int width) {
        ResizeAndSettle(pane, {width, tallest + 40});
        std::vector<QPoint> places;
        // Places are taken relative to the pane, since groups in different flows have different
        // parents and could not be compared otherwise.
        for (const QGroupBox* group : groups)
            places.push_back(group->mapTo(&pane, QPoint{0, 0}));
        return places;
    };

    // Room for a single column, with 20 pixels to spare for the margins.
    auto places = standing(widest + 20);
    EXPECT_EQ(places[0].x(), places[2].x());
    EXPECT_LT(places[1].y(), places[2].y());

    const int twoColumns = 2 * widest + 60;
    // Makes sure that the width chosen really separates the two cases. With three groups of 150
    // pixels, two columns get 360 while three would need more than 450.
    ASSERT_LT(twoColumns, together + 10) << "the pane is too narrow for three columns";
    places = standing(twoColumns);
    EXPECT_EQ(places[0].y(), places[1].y());
    EXPECT_LT(places[0].x(), places[1].x());
    EXPECT_EQ(places[2].x(), places[0].x());
    EXPECT_GT(places[2].y(), places[0].y()) << "the third under the first two";

    places = standing(together + 200);
    EXPECT_EQ(places[0].y(), places[1].y());
    EXPECT_EQ(places[1].y(), places[2].y());
    EXPECT_LT(places[0].x(), places[1].x());
    EXPECT_LT(places[1].x(), places[2].x());
}

// Side by side, every part of a flow is given the width that it needs, a flow within it the width
// of its own parts side by side, even where the pane is narrower than the parts would like.
TEST_F(Forms, AFlowSideBySideSqueezesNoPartBelowItsWidth) {
    double first = 0;
    double second = 0;
    bool pause = false;
    bool exported = false;
    FormPanel panel;
    panel.SetLayout(Column{Flow{
        Flow{Group{Id::Position, Form{Field(Id::Length, first)}},
             Group{Id::Outlier, Form{Field(Id::Length, second)}}},
        // Would like its checks side by side, but can hold them one under the other.
        Group{Id::Option, Flow{Check(Id::Pause, pause), Check(Id::Export, exported)}},
    }});
    QWidget& pane = panel.Widget();
    pane.show();
    const auto groups = pane.findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 3);
    const GroupSizes sizes = SizesOf(groups);
    // What the three groups need, the two gaps between them and 4 pixels over: just enough for
    // three columns.
    const int width = sizes.together + 2 * kSectionGap + 4;
    // If the pane could give each group its wished width, nothing would be squeezed and the test
    // would prove nothing.
    ASSERT_LT(width, sizes.wanted) << "the pane gives the groups less than they would like";
    ResizeAndSettle(pane, {width, sizes.tallest + 60});
    for (const QGroupBox* group : groups) {
        EXPECT_EQ(group->mapTo(&pane, QPoint{0, 0}).y(), groups[0]->mapTo(&pane, QPoint{0, 0}).y())
            << "three columns";
        // The share must not go by wishes: the last group would like more than it needs and could
        // take it from its neighbours.
        EXPECT_GE(group->width(), group->minimumSizeHint().width());
    }
}

// A flow that turns while the column round it places its parts: the part under it stands under it
// as it now stands, not as it stood before.
TEST_F(Forms, APartUnderAFlowFollowsTheFlowWhenItTurns) {
    bool pause = false;
    bool exported = false;
    bool inView = false;
    FormPanel panel;
    panel.SetLayout(Column{
        Flow{Check(Id::Pause, pause), Check(Id::Export, exported)},
        Check(Id::InView, inView),
    });
    QWidget& pane = panel.Widget();
    pane.show();
    ResizeAndSettle(pane, {120, 200});
    WindowDriver form{pane};
    QWidget* first = form.Find(Id::Pause);
    QWidget* under = form.Find(Id::InView);
    ASSERT_TRUE(first && under);
    // The widget that holds the two checks; its height tells how they stand.
    const QWidget* flow = first->parentWidget();
    // Two lines and the space between them are higher than two checks, while a single line stays
    // below that, so the height tells the two arrangements apart.
    ASSERT_GT(flow->height(), 2 * first->height()) << "stacked in a narrow pane";

    ResizeAndSettle(pane, {400, 200});
    ASSERT_LT(flow->height(), 2 * first->height()) << "side by side in a wide one";
    // From the bottom of the flow to the top of the check under it. A negative gap would mean that
    // they overlap; a large one, that the check still stands where the taller flow had ended.
    const int gap =
        under->mapTo(&pane, QPoint{0, 0}).y() - flow->mapTo(&pane, QPoint{0, flow->height()}).y();
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 10) << "the check stands where the stacked flow ended";
}

TEST_F(Forms, TheLayoutCheckFindsClippedAndOverlappingTexts) {
    QWidget window;
    // The first label has 40 pixels for a long text. The second begins at x 30 and y 10, inside
    // the first. The third runs to 180 + 60 = 240 in a window 200 wide. The faults are expected in
    // this order.
    window.resize(200, 100);
    (new QLabel{"Much too long for this", &window})->setGeometry(0, 0, 40, 20);
    (new QLabel{"Over", &window})->setGeometry(30, 10, 60, 20);
    (new QLabel{"Out", &window})->setGeometry(180, 50, 60, 20);
    window.show();
    EXPECT_THAT(LayoutFaults(window),
                ElementsAre(HasSubstr("clipped"), HasSubstr("overlap"), HasSubstr("sticks out")));
}

TEST_F(Forms, TheLayoutCheckFindsCutCellsHeadingsFieldsAndBlankButtons) {
    QWidget window;
    window.resize(400, 300);
    auto* table = new QTableWidget{2, 2, &window};
    table->setGeometry(0, 0, 300, 120);
    table->setHorizontalHeaderLabels({"N", "Actual"});
    table->setColumnWidth(0, 60);
    // Too narrow for the heading "Actual" and for both figures, whereas the first column has room
    // for its contents.
    table->setColumnWidth(1, 30);
    table->setItem(0, 0, new QTableWidgetItem{"1"});
    table->setItem(0, 1, new QTableWidgetItem{"10.1501"});
    // A figure cut short is a fault even where its tip shows it whole.
    auto* tipped = new QTableWidgetItem{"10.1502"};
    tipped->setToolTip("10.1502");
    table->setItem(1, 1, tipped);
    // A line of a list may end short of its text when its tip shows it whole, unless it holds a
    // figure.
    auto* lines = new QListWidget{&window};
    lines->setGeometry(200, 130, 100, 70);
    for (const char* line : {"1 Circle1 : Measure Circle (Circle1)", "2 Circle2 : Diameter 2.9987",
                             "3 Line1 : Measure Line (Line1, Line2)"}) {
        auto* row = new QListWidgetItem{line, lines};
        row->setSizeHint({0, 20});
        // The third line alone gets no tip, so being cut short counts against it. The first is
        // excused by its tip; the second has one too but ends in a figure.
        if (line[0] != '3')
            row->setToolTip(line);
    }
    (new QLineEdit{"Move crosshair to align a point!", &window})->setGeometry(0, 130, 80, 24);
    (new QLineEdit{"0.0000", &window})->setGeometry(100, 130, 80, 24);
    (new QPushButton{&window})->setGeometry(0, 160, 20, 20);
    (new QPushButton{"Fit", &window})->setGeometry(40, 160, 90, 24);
    (new QLabel{QString{"Move crosshair to align a p"} + QChar{0x2026}, &window})
        ->setGeometry(0, 200, 390, 20);
    window.show();
    // Eight faults and no more: an extra one fails the match as well. The first list line, the
    // field "0.0000" and the button "Fit" must therefore pass. The last label has room enough, but
    // its text already ends in an ellipsis, which counts as cut.
    EXPECT_THAT(
        LayoutFaults(window, Fields::Whole),
        testing::UnorderedElementsAre(
            HasSubstr("cell 0,1 \"10.1501\""), HasSubstr("cell 1,1 \"10.1502\""),
            HasSubstr("cell 1,0 \"2 Circle2"), HasSubstr("cell 2,0 \"3 Line1"),
            HasSubstr("heading 1 of  \"Actual\""), HasSubstr("QLineEdit  \"Move crosshair"),
            HasSubstr("blank: QPushButton"), HasSubstr("QLabel  \"Move crosshair to align a p")));
}

}  // namespace
}  // namespace kep
