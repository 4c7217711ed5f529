// The base of every dialog, page and panel. A form keeps its values in members and describes its
// screen once:
//
//     SetLayout(Column{
//         Group{Id::Threshold, Form{
//             Field(Id::Fixed, m_fixed).Spin(0, 50),
//             Field(Id::Outlier, m_outlier).Unit("%").EnabledIf(&m_dropOutliers),
//         }},
//         Check(Id::Pause, m_pause).OnChange([this] { AskPrompt(); }),
//     });
//
// There is nothing to exchange. An edit is in its member before any handler runs, and afterwards
// every control shows its member again and every rule is asked again. docs/forms.md tells more.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "app/ui/form/containers.h"
#include "app/ui/form/controls.h"

namespace kep {

namespace form {
class Screen;
}

class FormHost {
public:
    FormHost();
    virtual ~FormHost();
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    /// Call it in the constructor, or in OnInit when the layout depends on what the opener sets.
    void SetLayout(const form::Item& layout);
    /// For members that changed other than in a handler of this form.
    void Refresh();
    /// Runs `tick`, then refreshes, while the form is on the screen. Call it in the constructor.
    void Every(std::chrono::milliseconds interval, Action tick);
    /// What the Apply button does, for this form alone. Cancel does not take it back.
    bool Apply();

protected:
    // Inside a form the words of the builder need no prefix, and hide any namesake in kep.
    using Item = form::Item;
    using Column = form::Column;
    using Row = form::Row;
    using Flow = form::Flow;
    using Form = form::Form;
    using Grid = form::Grid;
    using Group = form::Group;
    using Inset = form::Inset;
    using Each = form::Each;
    using Stretch = form::Stretch;
    using Label = form::Label;
    using Readout = form::Readout;
    using Field = form::Field;
    using TextArea = form::TextArea;
    using Check = form::Check;
    using Radio = form::Radio;
    using Radios = form::Radios;
    using Button = form::Button;
    using Choice = form::Choice;
    using List = form::List;
    using Table = form::Table;
    using Slider = form::Slider;
    using Progress = form::Progress;
    using Swatch = form::Swatch;
    using Painted = form::Painted;
    using Custom = form::Custom;
    using Entries = form::Entries;
    using Bit = form::Bit;
    using LiveInt = form::LiveInt;
    using LiveReal = form::LiveReal;
    using LiveText = form::LiveText;

    /// Runs each time the form is about to get its widgets.
    virtual void OnInit() {}
    /// Runs after any edit, once the OnChange handlers have.
    virtual void OnEdit() {}
    /// OK and Apply, once every field is in range. False keeps the window open.
    virtual bool OnApply() { return true; }

    /// Makes the widgets, for the caller to put into a window.
    QWidget* Open();
    /// Lets go of them, before that window is destroyed.
    void Detach();
    /// False, with a message and the focus on the field, when one is out of its Range.
    bool Validate();
    /// Puts back what the operator edited since the form was opened or last applied.
    void Revert();

private:
    friend class form::Screen;

    virtual void OnRefresh() {}

    struct Ticker {
        std::chrono::milliseconds interval;
        Action tick;
    };

    std::shared_ptr<form::Node> m_layout;
    std::vector<Ticker> m_tickers;
    std::shared_ptr<form::Screen> m_screen;
};

}  // namespace kep
