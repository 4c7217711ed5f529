// Controls that show a position between two limits: sliders and progress bars.

#include <QProgressBar>
#include <QSlider>
#include <algorithm>
#include <utility>

#include "app/ui/form/controls.h"
#include "app/ui/form/nodes/node.h"

namespace kep::form {
namespace {

constexpr int kTravel = 140;
constexpr int kValueDigits = 3;

class SliderNode : public Node {
public:
    SliderNode(Phrase text, Binding position, Amount least, Amount most)
        : Node{std::move(text), LabelPlace::Beside},
          m_position{std::move(position)},
          m_least{std::move(least)},
          m_most{std::move(most)} {
        unit = [this] { return std::to_string(m_position.GetInt()); };
        // A value that widens its label would move the slider under the mouse.
        unitWidth = kValueDigits;
    }

    bool vertical = false;
    int lineStep = 1;
    int pageStep = 0;

private:
    QWidget* Create() override {
        m_slider = new QSlider{vertical ? Qt::Vertical : Qt::Horizontal};
        m_slider->setMinimumSize(vertical ? QSize{0, kTravel} : QSize{kTravel, 0});
        IgnoreStrayWheel(*m_slider);
        QObject::connect(m_slider, &QSlider::valueChanged, Context(), [this](int position) {
            Edit(m_position, [&] { m_position.Set(position); });
        });
        return m_slider;
    }

    void Show() override {
        m_slider->setRange(m_least.GetInt(), m_most.GetInt());
        m_slider->setSingleStep(lineStep);
        m_slider->setPageStep(
            pageStep > 0 ? pageStep : std::max(1, m_most.GetInt() / 10 - m_least.GetInt() / 10));
        if (!m_slider->isSliderDown())
            m_slider->setValue(m_position.GetInt());
    }

    Binding m_position;
    Amount m_least;
    Amount m_most;
    QSlider* m_slider = nullptr;
};

class ProgressNode : public Node {
public:
    ProgressNode(Phrase text, Amount done, Amount total)
        : Node{std::move(text), LabelPlace::Beside},
          m_done{std::move(done)},
          m_total{std::move(total)} {}

private:
    QWidget* Create() override {
        m_bar = new QProgressBar;
        m_bar->setMinimumWidth(kTravel);
        return m_bar;
    }

    void Show() override {
        m_bar->setRange(0, std::max(m_total.GetInt(), 1));
        m_bar->setValue(std::clamp(m_done.GetInt(), 0, m_bar->maximum()));
    }

    Amount m_done;
    Amount m_total;
    QProgressBar* m_bar = nullptr;
};

}  // namespace

Slider::Slider(Phrase caption, Binding position, Amount least, Amount most)
    : Item{std::make_shared<SliderNode>(std::move(caption), std::move(position), std::move(least),
                                        std::move(most))} {}

Slider& Slider::Shows(Phrase value) {
    GetNode()->unit = std::move(value);
    return *this;
}

Slider& Slider::Vertical() {
    As<SliderNode>().vertical = true;
    GetNode()->labelPlace = Node::LabelPlace::Above;
    return *this;
}

Slider& Slider::Steps(int line, int page) {
    As<SliderNode>().lineStep = std::max(1, line);
    As<SliderNode>().pageStep = std::max(1, page);
    return *this;
}

Progress::Progress(Phrase caption, Amount done, Amount total)
    : Item{std::make_shared<ProgressNode>(std::move(caption), std::move(done), std::move(total))} {}

}  // namespace kep::form
