#include "app/frames/windows/move_stage_dialog.h"

#include <QKeyEvent>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/views/jog_pad.h"

namespace kep {
namespace {

/// The squares with a margin round them.
constexpr QSize kPadSize{82, 92};

class JogPadWidget : public CMoveView {
public:
    explicit JogPadWidget(CKEDoc& document) : CMoveView{document} {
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
    SetLayout(Custom("MovePad", [] { return new JogPadWidget{App().Document()}; }));
}

}  // namespace kep
