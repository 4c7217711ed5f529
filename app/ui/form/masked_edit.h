// The edit of every form. It refuses, with a beep, the characters that its mask does not allow.
#pragma once

#include <QLineEdit>

#include "app/ui/form/mask.h"

namespace kep {

class CMaskedEdit : public QLineEdit {
public:
    explicit CMaskedEdit(Mask mask, QWidget* parent = nullptr);

    /// Adds to a whole number, within 0 to 32767. The arrow keys do this in an edit for numbers.
    void Step(int step);
    Mask Accepts() const { return m_mask; }

protected:
    virtual void OnBadInput();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Mask m_mask;
};

}  // namespace kep
