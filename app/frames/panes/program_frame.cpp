/*
 * Builds the toolbar and the page chooser of the program list and keeps both in step with the
 * settings. The constructor wires the spin box so that a choice is stored in programPage and the
 * pane is invalidated; Refresh works the other way, from the engine's line count to the spin box.
 * The settings count pages from 0, the spin box from 1.
 */
#include "app/frames/panes/program_frame.h"

#include <QSpinBox>
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"

namespace kep {

CProgramFrame::CProgramFrame(CKEDoc& document, Pane pane) : CChildFrame{document, pane} {
    using enum CommandId;
    const bool hasTools = !document.Settings().Machine().MeasuresWithoutImage();
    m_bar = AddToolBar({SetupStep, OnlyIf(hasTools, {ModifyStep}), InsertStep, DeleteStep,
                        RenameStep, FirstStep, PreviousStep, TestStep, NextStep, LastStep});

    m_pageBar = new QSpinBox;
    m_pageBar->setObjectName("ProgramPageBar");
    AddBar(m_pageBar, Qt::BottomEdge);
    connect(m_pageBar, &QSpinBox::valueChanged, [this](int number) {
        Document().Settings().programPage = number - 1;
        Document().InvalidateView(GetPane());
    });
}

void CProgramFrame::Refresh() {
    CSystemSettings& settings = Document().Settings();
    const int lines = Document().Engine().GetTotal();
    // 75000 lines give 75000 / 30000 + 1 = 3 pages, while 30000 lines still fit on one.
    settings.programPageCount = lines > kLinesPerProgramPage ? lines / kLinesPerProgramPage + 1 : 1;
    settings.programPage = std::min(settings.programPage, settings.programPageCount - 1);

    m_bar->setVisible(settings.system.page != Page::Comparison);
    // Without the blocker, setRange and setValue could fire the handler above and invalidate the
    // pane during its own refresh.
    const QSignalBlocker quiet{m_pageBar};
    m_pageBar->setRange(1, settings.programPageCount);
    m_pageBar->setPrefix(QString{"%1: "}.arg(settings.programPageCount));
    m_pageBar->setValue(settings.programPage + 1);
    m_pageBar->setVisible(settings.programPageCount > 1);
}

}  // namespace kep
