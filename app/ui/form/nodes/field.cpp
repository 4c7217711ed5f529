#include <fmt/format.h>

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QValidator>
#include <algorithm>
#include <optional>
#include <utility>

#include "app/ui/form/controls.h"
#include "app/ui/form/masked_edit.h"
#include "app/ui/form/nodes/node.h"
#include "app/ui/qt_text.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep::form {
namespace {

constexpr int kWholeDigits = 7;
constexpr int kRealDigits = 11;
constexpr int kTextDigits = 22;

struct Limits {
    Amount least;
    Amount most;
};

class CapitalsValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int&) const override {
        for (QChar& character : text)
            character = character.toUpper();
        return Acceptable;
    }
};

/// Asks for no more room than its node gives it, so that forms stay as narrow as their values.
class FieldEdit : public CMaskedEdit {
public:
    using CMaskedEdit::CMaskedEdit;

    QSize sizeHint() const override { return {minimumWidth(), CMaskedEdit::sizeHint().height()}; }
};

/// Arrows beside an edit, which know nothing of its text.
class SpinArrows : public QAbstractSpinBox {
public:
    SpinArrows(QLineEdit* edit, std::function<void(int)> step, bool byMouseOnly)
        : m_step{std::move(step)}, m_byMouseOnly{byMouseOnly} {
        setLineEdit(edit);
        setAccelerated(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        IgnoreStrayWheel(*this);
    }

    void stepBy(int steps) override { m_step(steps); }
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (m_byMouseOnly && IsStepKey(event->key()))
            event->accept();
        else
            QAbstractSpinBox::keyPressEvent(event);
    }

private:
    static bool IsStepKey(int key) {
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
               key == Qt::Key_PageDown;
    }

    std::function<void(int)> m_step;
    bool m_byMouseOnly;
};

int DecimalsOf(std::string_view number) {
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

class FieldNode : public Node {
public:
    FieldNode(Phrase text, Binding value)
        : Node{std::move(text), LabelPlace::Beside}, m_value{std::move(value)} {}

    std::optional<Amount> digits;
    Amount scale = 1;
    std::optional<Limits> spin;
    std::optional<Limits> range;
    std::optional<Mask> mask;
    int maxLength = 0;
    bool wraps = false;
    bool byMouseOnly = false;
    bool capitals = false;
    bool secret = false;

private:
    /// What the edit showed before the operator began to type, and the number behind that.
    struct Untouched {
        std::string text;
        double value;
    };

    QWidget* Create() override {
        m_seen.reset();
        m_untouched.reset();
        m_edit = new FieldEdit{mask.value_or(m_value.IsText() ? Mask::Anything : Mask::Decimal)};
        m_edit->setTextMargins(2, 0, 2, 0);
        if (maxLength > 0)
            m_edit->setMaxLength(maxLength);
        if (capitals)
            m_edit->setValidator(new CapitalsValidator{m_edit});
        if (secret)
            m_edit->setEchoMode(QLineEdit::Password);
        QObject::connect(m_edit, &QLineEdit::textChanged, Context(), [this] { OnTyped(); });
        QObject::connect(m_edit, &QLineEdit::editingFinished, Context(), [this] { OnFinished(); });
        // Between arrows the edit reports Enter only in this way.
        QObject::connect(m_edit, &QLineEdit::returnPressed, Context(), [this] { OnFinished(); });

        QWidget* body = m_edit;
        if (spin)
            body = new SpinArrows{m_edit, [this](int steps) { StepBy(steps); }, byMouseOnly};
        body->setMinimumWidth(DigitsWide(*body, NaturalDigits()));
        return body;
    }

    int NaturalDigits() const {
        constexpr int kArrowDigits = 2;
        if (spin)
            return kWholeDigits + kArrowDigits;
        if (m_value.IsText())
            return mask.value_or(Mask::Anything) == Mask::Anything ? kTextDigits : kRealDigits;
        return m_value.GetKind() == Binding::Kind::Whole ? kWholeDigits : kRealDigits;
    }

    std::string Format() const {
        if (m_value.IsText())
            return m_value.GetText();
        const double shown = m_value.Get() * scale.Get();
        if (digits)
            return fmt::format("{:.{}f}", shown, std::clamp(digits->GetInt(), 0, 15));
        return fmt::format("{:.12g}", shown);
    }

    double Parse(const std::string& text) const {
        const double factor = scale.Get();
        return factor == 0 ? 0 : ToDouble(text) / factor;
    }

    std::string Typed() const { return m_edit->text().toStdString(); }

    /// The text is replaced only when the value has changed behind the operator's back; otherwise
    /// "1." would turn into "1.000" under their fingers.
    void Show() override {
        const std::string text = Format();
        if (IsEditing())
            m_seen = text;
        else if (text != m_seen)
            Display(text);
    }

    void Display(const std::string& text) {
        const QSignalBlocker quiet{m_edit};
        m_edit->setText(ToQt(text));
        m_edit->setCursorPosition(0);
        m_seen = text;
        m_untouched.reset();
    }

    void OnTyped() {
        const std::string text = Typed();
        Edit(m_value, [&] {
            if (!m_untouched)
                m_untouched = {m_seen.value_or(""), m_value.Get()};
            if (m_value.IsText())
                m_value.SetText(text);
            else
                m_value.Set(text == m_untouched->text ? m_untouched->value : Parse(text));
        });
    }

    /// If what was typed is not what was taken, the edit now says so.
    void OnFinished() {
        if (!m_untouched || IsEditing())
            return;
        const std::string text = Typed();
        const bool taken = m_value.IsText() ? text == m_value.GetText()
                                            : ParseDouble(text) && Parse(text) == m_value.Get();
        if (!taken)
            Display(Format());
    }

    void StepBy(int steps) {
        const double least = spin->least.Get();
        const double most = std::max(least, spin->most.Get());
        const std::string text = Typed();
        double next = ToDouble(text) + steps;
        if (wraps && (next < least || next > most))
            next = steps > 0 ? least : most;
        m_edit->setText(
            ToQt(fmt::format("{:.{}f}", std::clamp(next, least, most), DecimalsOf(text))));
    }

    bool IsValid() override {
        if (!range)
            return true;
        const auto number = ParseDouble(Typed());
        if (number && *number >= range->least.Get() && *number <= range->most.Get())
            return true;
        const bool whole = m_value.GetKind() == Binding::Kind::Whole;
        ShowMessage(
            fmt::format("Please enter {} between {} and {}.", whole ? "an integer" : "a number",
                        range->least.Get(), range->most.Get()),
            Buttons::Ok, Severity::Warning);
        m_edit->setFocus();
        m_edit->selectAll();
        return false;
    }

    Binding m_value;
    QLineEdit* m_edit = nullptr;
    std::optional<std::string> m_seen;  ///< the value as it last read
    std::optional<Untouched> m_untouched;
};

}  // namespace

Field::Field(Phrase caption, Binding value)
    : Item{std::make_shared<FieldNode>(std::move(caption), std::move(value))} {}

Field& Field::Unit(Phrase unit) {
    GetNode()->unit = std::move(unit);
    return *this;
}

Field& Field::Digits(Amount digits) {
    As<FieldNode>().digits = std::move(digits);
    return *this;
}

Field& Field::Scale(Amount factor) {
    As<FieldNode>().scale = std::move(factor);
    return *this;
}

Field& Field::Spin(Amount least, Amount most) {
    As<FieldNode>().spin = Limits{std::move(least), std::move(most)};
    return *this;
}

Field& Field::Wraps() {
    As<FieldNode>().wraps = true;
    return *this;
}

Field& Field::StepsByMouseOnly() {
    As<FieldNode>().byMouseOnly = true;
    return *this;
}

Field& Field::Range(Amount least, Amount most) {
    As<FieldNode>().range = Limits{std::move(least), std::move(most)};
    return *this;
}

Field& Field::Accepts(Mask mask) {
    As<FieldNode>().mask = mask;
    return *this;
}

Field& Field::MaxLength(int characters) {
    As<FieldNode>().maxLength = characters;
    return *this;
}

Field& Field::Capitals() {
    As<FieldNode>().capitals = true;
    return *this;
}

Field& Field::Secret() {
    As<FieldNode>().secret = true;
    return *this;
}

}  // namespace kep::form
