// The operator's guide in the help window.

#include <gmock/gmock.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextBrowser>

#include "app/frames/main_frame.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class Help : public ProgramTest {
protected:
    static QList<QWidget*> HelpWindows() {
        return App().MainFrame().findChildren<QWidget*>("HelpTopics");
    }
};

TEST_F(Help, F1OpensTheGuideAtItsFirstHeadingAndOnlyOnce) {
    Start();
    ASSERT_TRUE(HelpWindows().empty());
    Window().Press(Qt::Key_F1);
    ASSERT_EQ(HelpWindows().size(), 1);
    QWidget& window = *HelpWindows().front();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Help");
    auto* browser = window.findChild<QTextBrowser*>();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isReadOnly());
    const QTextBlock first = browser->document()->firstBlock();
    EXPECT_EQ(first.text(), "Operating kep");
    EXPECT_EQ(first.blockFormat().headingLevel(), 1);
    EXPECT_TRUE(browser->toPlainText().contains("Teaching a program"));
    WindowDriver{window}.Screenshot("help_window");

    // What the guide points to outside itself is not shipped with it, so it is no link.
    EXPECT_TRUE(browser->toPlainText().contains("The README walks through"));
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            EXPECT_FALSE(fragment.fragment().charFormat().isAnchor()) << block.text().toStdString();
    }

    window.close();
    Window().Press(Qt::Key_F1);
    ASSERT_EQ(HelpWindows().size(), 1);
    EXPECT_TRUE(HelpWindows().front()->isVisible()) << "the closed window shows again";
    Command(CommandId::HelpTopics);
    EXPECT_EQ(HelpWindows().size(), 1);
}

// A dialog blocks every window but its own, so the guide asked for from it is one of them.
TEST_F(Help, TheHelpButtonOfASheetOpensTheGuideOverTheSheet) {
    Start();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(TextId::Help);
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        auto* help = dialog->findChild<QWidget*>("HelpTopics");
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->isVisible());
        sheet.Cancel();
    });
    Command(CommandId::SystemSetup);
    EXPECT_TRUE(HelpWindows().empty()) << "it went with the sheet";
}

}  // namespace
}  // namespace kep
