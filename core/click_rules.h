#pragma once

#include <functional>
#include <utility>

#include "core/controls.h"
#include "core/window.h"

namespace core {

// A window's click and focus rules, quiet while the window sets its opening state.
class QuietRules {
  public:
    // `f` as a handler that does nothing while the rules are quiet.
    std::function<void()> rule(std::function<void()> f) {
        return [this, f = std::move(f)] {
            if (!quiet_)
                f();
        };
    }
    bool quiet() const { return quiet_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }

  private:
    bool quiet_ = false;
};

// Two boxes of which exactly one is checked once either has been clicked or set: any change of
// one sets the other to its complement (a default display of dose or dose rate).
inline void KeepOpposite(QuietRules& rules, CheckBox& a, CheckBox& b) {
    a.onClick = rules.rule([&a, &b] { b.setValue(a.checked() ? 0 : 1); });
    b.onClick = rules.rule([&a, &b] { a.setValue(b.checked() ? 0 : 1); });
}

// Two boxes never both checked: checking either unchecks the other, unchecking changes nothing.
inline void KeepExclusive(QuietRules& rules, CheckBox& a, CheckBox& b) {
    a.onClick = rules.rule([&a, &b] {
        if (a.checked())
            b.setValue(0);
    });
    b.onClick = rules.rule([&a, &b] {
        if (b.checked())
            a.setValue(0);
    });
}

// A legend list shown and hidden by a click on its label; a click, a double click or the loss of
// focus on the list, and a click on the window's background, hide it again.
inline void WireLegend(Window& window, Label& label, ListBox& legend) {
    label.onClick = [&legend] { legend.setVisible(!legend.visible()); };
    auto hide = [&legend] { legend.setVisible(false); };
    legend.onClick = hide;
    legend.onDblClick = hide;
    legend.onLostFocus = hide;
    window.onClick = hide;
}

// The start of a window's opening state: every control shown and enabled (timers keep their own
// state), text boxes and lists empty, check boxes unchecked, no option selected.
inline void ResetControls(const Window& window) {
    for (Control* c : window.controls()) {
        c->setVisible(true);
        if (dynamic_cast<Timer*>(c) == nullptr)
            c->setEnabled(true);
        if (auto* t = dynamic_cast<TextBox*>(c))
            t->setText("");
        if (auto* b = dynamic_cast<CheckBox*>(c))
            b->setValue(0);
        if (auto* o = dynamic_cast<OptionButton*>(c))
            o->setValue(false);
        if (auto* l = dynamic_cast<ListBox*>(c))
            l->clear();
    }
}

}  // namespace core
