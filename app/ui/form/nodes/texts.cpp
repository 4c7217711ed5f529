// Controls that show text: labels, read-outs and text areas.

#include <QLabel>
#include <QPlainTextEdit>
#include <utility>

#include "app/ui/form/controls.h"
#include "app/ui/form/nodes/node.h"
#include "app/ui/qt_text.h"

namespace kep::form {
namespace {

constexpr int kSentenceDigits = 36;
constexpr int kReadoutDigits = 10;

class LabelNode : public Node {
public:
    using Node::Node;

    std::function<Tone()> tone;
    // Like centered, this is read only in Create, so it has to be set before the widget is built.
    bool wrapped = false;
    bool centered = false;

private:
    QWidget* Create() override {
        m_text = MakeLabel();
        m_text->setWordWrap(wrapped);
        // Word wrap lets a layout squeeze a label into a tall, narrow column; the minimum width
        // prevents that.
        if (wrapped)
            m_text->setMinimumWidth(DigitsWide(*m_text, kSentenceDigits));
        if (centered)
            m_text->setAlignment(Qt::AlignCenter);
        return m_text;
    }

    void Show() override {
        // The phrase and the tone are asked again at each Show, so the label follows values that
        // change.
        m_text->setText(ToQt(caption.Text()));
        if (tone)
            SetTone(*m_text, tone());
    }

    QLabel* m_text = nullptr;
};

/// A label and not an edit, so that it grows rather than cut a number short.
class ReadoutNode : public Node {
public:
    ReadoutNode(Phrase text, Phrase value)
        : Node{std::move(text), LabelPlace::Beside}, m_value{std::move(value)} {}

    std::function<Tone()> tone;

private:
    class Box : public QLabel {
    public:
        explicit Box(int digits) : m_digits{digits} {}

    private:
        // Equal to the size hint, so that a layout can't make the box narrower than its text.
        QSize minimumSizeHint() const override { return sizeHint(); }
        QSize sizeHint() const override {
            // The number of digits is a lower limit: if they take 80 pixels and the text needs 95,
            // the box asks for 95.
            return QLabel::sizeHint().expandedTo({DigitsWide(*this, m_digits), 0});
        }

        int m_digits;
    };

    QWidget* Create() override {
        // A width of zero or less counts as not given and leads to 10 digits.
        m_box = new Box{width > 0 ? width : kReadoutDigits};
        // By default QLabel guesses the format, and a value that looks like markup would be drawn
        // as rich text.
        m_box->setTextFormat(Qt::PlainText);
        m_box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_box->setFrameShape(QFrame::StyledPanel);
        m_box->setBackgroundRole(QPalette::Window);
        m_box->setAutoFillBackground(true);
        m_box->setMargin(3);
        m_box->setIndent(1);
        m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return m_box;
    }

    void Show() override {
        m_box->setText(ToQt(m_value.Text()));
        if (tone)
            SetTone(*m_box, tone());
    }

    Phrase m_value;
    QLabel* m_box = nullptr;
};

class TextAreaNode : public Node {
public:
    TextAreaNode(Phrase text, Binding value, int lines)
        : Node{std::move(text), LabelPlace::Above}, m_value{std::move(value)}, m_lines{lines} {}

    bool readOnly = false;

private:
    class Area : public QPlainTextEdit {
        // The base class has a size hint of its own that knows nothing of m_lines; with this one
        // the minimum set in Create decides.
        QSize sizeHint() const override { return minimumSize(); }
    };

    QWidget* Create() override {
        // A new area starts empty, so m_seen has to be empty as well. If it kept the text of an
        // earlier widget, Show would find no difference and leave the new area blank.
        m_seen.clear();
        m_area = new Area;
        m_area->setReadOnly(readOnly);
        m_area->setTabChangesFocus(true);
        m_area->setMinimumSize(DigitsWide(*m_area, kSentenceDigits),
                               m_lines * m_area->fontMetrics().lineSpacing() + 2 * kControlGap);
        QObject::connect(m_area, &QPlainTextEdit::textChanged, Context(), [this] {
            Edit(m_value,
                 [this] { m_value.SetText(m_seen = m_area->toPlainText().toStdString()); });
        });
        return m_area;
    }

    void Show() override {
        // Only a text that came from somewhere other than this area differs from m_seen and is
        // loaded.
        if (std::string text = m_value.GetText(); text != m_seen) {
            m_seen = std::move(text);
            m_area->setPlainText(ToQt(m_seen));
        }
    }

    Binding m_value;
    int m_lines;
    std::string m_seen;
    QPlainTextEdit* m_area = nullptr;
};

}  // namespace

// The phrase is copied into the node and not moved, because its name is still needed below.
Label::Label(Phrase text) : Item{std::make_shared<LabelNode>(text)} {
    // Headings share their ids with the controls below them.
    GetNode()->name = "Label" + text.Name();
}

Label& Label::Wrapped() {
    As<LabelNode>().wrapped = true;
    return *this;
}

Label& Label::Centered() {
    As<LabelNode>().centered = true;
    return *this;
}

Label& Label::Toned(std::function<Tone()> tone) {
    As<LabelNode>().tone = std::move(tone);
    return *this;
}

Readout::Readout(Phrase caption, Phrase value)
    : Item{std::make_shared<ReadoutNode>(std::move(caption), std::move(value))} {}

Readout& Readout::Unit(Phrase unit) {
    GetNode()->unit = std::move(unit);
    return *this;
}

Readout& Readout::Toned(std::function<Tone()> tone) {
    As<ReadoutNode>().tone = std::move(tone);
    return *this;
}

TextArea::TextArea(Phrase caption, Binding text, int lines)
    : Item{std::make_shared<TextAreaNode>(std::move(caption), std::move(text), lines)} {}

TextArea& TextArea::ReadOnly() {
    // Create passes this on to the widget, so it has to be set before the form is built.
    As<TextAreaNode>().readOnly = true;
    return *this;
}

}  // namespace kep::form
