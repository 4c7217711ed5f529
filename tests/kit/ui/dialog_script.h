// What the operator does in modal dialogs, said before the call that opens them:
//
//     dialogs.Expect([](WindowDriver& dialog) {
//         dialog.Type(Id::NewName, "Bore");
//         dialog.Ok();
//     });
//     EXPECT_TRUE(rename.DoModal());
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <string>

#include "platform/ui/desktop.h"
#include "tests/kit/ui/window_driver.h"

class QDialog;

namespace kep {

/// It fails the test for a dialog that is not expected, never comes, is left open or clips a text.
class DialogScript : private QObject {
public:
    using Turn = std::function<void(WindowDriver&)>;

    DialogScript();
    ~DialogScript() override;

    /// Turns are taken in the order in which dialogs open, so one may open the next.
    void Expect(Turn turn);
    void ExpectMessage(std::string text, Answer answer = Answer::Ok);
    /// Every dialog that opens while no turn is expected takes this one; none ends it.
    void Always(Turn turn) { m_always = std::move(turn); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void TakeTurn(QDialog& dialog);

    std::deque<Turn> m_turns;
    Turn m_always;
};

}  // namespace kep
