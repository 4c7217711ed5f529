#include "app/frames/windows/move_stage_dialog.h"

#include <QKeyEvent>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/views/jog_pad.h"

namespace kep {
namespace {

/// The centre square's top left corner in the window; the arrows stand 22 pixels round it.
constexpr QPoint kCentre{27, 26};
/// The squares, with as much room right of and below them as left of and above them.
constexpr QSize kPadSize{75, 73};

class JogPadWidget : public CMoveView {
public:
    explicit JogPadWidget(CKEDoc& document) : CMoveView{document, kCentre} {
        setObjectName("MovePad");
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(kPadSize);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { App().MainFrame().HandleJogKey(*event); }
    void keyReleaseEvent(QKeyEvent* event) override { App().MainFrame().HandleJogKey(*event); }
};

}  // namespace

CMoveStageDlg::CMoveStageDlg() : ToolWindow{Id::MoveStage, DialogButtons::None} {
    FillFromCorner();
    SetLayout(Row{Custom("MovePad", [] { return new JogPadWidget{App().Document()}; }), Stretch{}});
}

}  // namespace kep
