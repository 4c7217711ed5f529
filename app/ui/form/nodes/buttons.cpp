// Controls that are clicked: checks, radios, buttons and colour patches.

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "app/ui/commands/icons.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/form/containers.h"
#include "app/ui/form/controls.h"
#include "app/ui/form/nodes/node.h"
#include "app/ui/qt_text.h"

namespace kep::form {
namespace {

class CheckNode : public Node {
public:
    CheckNode(Phrase text, Binding on)
        : Node{std::move(text), LabelPlace::Inside}, m_on{std::move(on)} {}

private:
    QWidget* Create() override {
        m_box = new QCheckBox;
        QObject::connect(m_box, &QCheckBox::clicked, Context(),
                         [this](bool on) { Edit(m_on, [&] { m_on.Set(on); }); });
        return m_box;
    }

    void Show() override {
        m_box->setText(InnerCaption());
        m_box->setChecked(m_on.Get() != 0);
    }

    Binding m_on;
    QCheckBox* m_box = nullptr;
};

class RadioNode : public Node {
public:
    RadioNode(Phrase text, Binding choice, Amount value)
        : Node{std::move(text), LabelPlace::Inside},
          m_choice{std::move(choice)},
          m_value{std::move(value)} {}

private:
    QWidget* Create() override {
        m_radio = new QRadioButton;
        // The member decides which is marked, not the widget that the radios happen to share.
        m_radio->setAutoExclusive(false);
        QObject::connect(m_radio, &QRadioButton::clicked, Context(), [this] {
            if (IsChosen())
                Show();
            else
                Edit(m_choice, [this] { m_choice.Set(m_value.Get()); });
        });
        return m_radio;
    }

    bool IsChosen() const { return m_choice.Get() == m_value.Get(); }

    void Show() override {
        m_radio->setText(InnerCaption());
        m_radio->setChecked(IsChosen());
    }

    Binding m_choice;
    Amount m_value;
    QRadioButton* m_radio = nullptr;
};

class ButtonNode : public Node {
public:
    ButtonNode(Phrase text, Action click)
        : Node{std::move(text), LabelPlace::Inside}, m_click{std::move(click)} {}

    std::string icon;
    Action release;
    Rule downIf;

private:
    QWidget* Create() override {
        m_button = new QPushButton;
        m_button->setAutoDefault(false);
        m_button->setCheckable(static_cast<bool>(downIf));
        if (!icon.empty()) {
            m_button->setIcon(LoadIcon(icon));
            m_button->setIconSize({kToolIconSize, kToolIconSize});
        }
        if (release) {
            QObject::connect(m_button, &QPushButton::pressed, Context(), [this] { Run(m_click); });
            QObject::connect(m_button, &QPushButton::released, Context(), [this] { Run(release); });
        } else {
            // A press from before a wait can still be released during it.
            QObject::connect(m_button, &QPushButton::clicked, Context(),
                             [this] { Run(TakesInputNow(*m_button) ? m_click : Action{}); });
        }
        return m_button;
    }

    void Show() override {
        if (m_button->icon().isNull())
            m_button->setText(InnerCaption());
        else
            m_button->setToolTip(ToQt(caption.Text()));
        if (downIf)
            m_button->setChecked(downIf());
    }

    Action m_click;
    QPushButton* m_button = nullptr;
};

class SwatchNode : public Node {
public:
    SwatchNode(Phrase text, Binding color)
        : Node{std::move(text), LabelPlace::Beside}, m_color{std::move(color)} {}

private:
    static constexpr QSize kPatch{48, 14};

    QWidget* Create() override {
        m_button = new QPushButton;
        m_button->setAutoDefault(false);
        m_button->setIconSize(kPatch);
        m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QObject::connect(m_button, &QPushButton::clicked, Context(), [this] {
            if (const auto chosen = ChooseColor(Current()))
                Edit(m_color, [&] { m_color.Set(chosen->Stored()); });
        });
        return m_button;
    }

    Color Current() const {
        return Color::FromStored(static_cast<std::uint32_t>(m_color.GetInt()));
    }

    void Show() override {
        QPixmap patch{kPatch};
        patch.fill(ToQt(ColorOf(Tone::Muted)));
        QPainter{&patch}.fillRect(patch.rect().adjusted(1, 1, -1, -1), ToQt(Current()));
        m_button->setIcon(patch);
    }

    Binding m_color;
    QPushButton* m_button = nullptr;
};

Item RadioColumn(const Binding& choice, std::initializer_list<Phrase> captions) {
    return Column{Each(static_cast<int>(captions.size()),
                       [&](int index) { return Radio(captions.begin()[index], choice, index); })};
}

}  // namespace

Check::Check(Phrase caption, Binding on)
    : Item{std::make_shared<CheckNode>(std::move(caption), std::move(on))} {}

Radio::Radio(Phrase caption, Binding choice, Amount value)
    : Item{std::make_shared<RadioNode>(std::move(caption), std::move(choice), std::move(value))} {}

Radios::Radios(const Binding& choice, std::initializer_list<Phrase> captions)
    : Item{RadioColumn(choice, captions)} {}

Button::Button(Phrase caption, Action click)
    : Item{std::make_shared<ButtonNode>(std::move(caption), std::move(click))} {}

Button& Button::Icon(std::string name) {
    As<ButtonNode>().icon = std::move(name);
    return *this;
}

Button& Button::Held(Action release) {
    As<ButtonNode>().release = std::move(release);
    return *this;
}

Button& Button::DownIf(Rule rule) {
    As<ButtonNode>().downIf = std::move(rule);
    return *this;
}

Swatch::Swatch(Phrase caption, Binding color)
    : Item{std::make_shared<SwatchNode>(std::move(caption), std::move(color))} {}

}  // namespace kep::form
