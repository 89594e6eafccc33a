/*
 * Implements the control models that the window logic drives and the view mirrors. Each setter
 * acts only on a real change of state and then calls notify, so the observing view refreshes. Some
 * setters also run the handler installed by the window logic, exactly as a user action would, so
 * code and user take the same path. Every control registers itself with its window when
 * constructed. Timers start and stop through the window's host, and only while wanted, with a
 * positive interval, in a loaded window.
 */
#include "core/controls.h"

#include <algorithm>
#include <utility>

#include "core/window.h"

namespace core {

namespace {
// An index of -1 gives the bare name; ("txtAl", 0) gives "txtAl_0".
std::string arrayName(const std::string& base, int index) {
    return index < 0 ? base : base + "_" + std::to_string(index);
}
}  // namespace

// name_ is built from base_, which works because base_ is declared first. Registration runs while
// only the Control part exists, so the window receives the pointer before the derived class's
// members are built.
Control::Control(Window& owner, std::string name, int index)
    : owner_(owner), base_(std::move(name)), name_(arrayName(base_, index)), index_(index) {
    owner_.registerControl(this);
}

void Control::setEnabled(bool e) {
    if (enabled_ == e)
        return;
    enabled_ = e;
    notify();
}

void Control::setVisible(bool v) {
    if (visible_ == v)
        return;
    visible_ = v;
    notify();
}

Label::Label(Window& owner, std::string name, std::string caption, int index)
    : Control(owner, std::move(name), index), caption_(std::move(caption)) {}

void Label::setCaption(std::string c) {
    if (caption_ == c)
        return;
    caption_ = std::move(c);
    notify();
}

void Notice::show(std::string caption, Tone tone) {
    if (tone_ != tone) {
        tone_ = tone;
        // the caption's change notifies; an unchanged caption still shows the new tone
        if (caption == this->caption())
            notify();
    }
    setCaption(std::move(caption));
}

void StatusBox::clear() {
    if (text_.empty())
        return;
    text_.clear();
    notify();
}

// Appends rather than replaces, and notifies even for an empty string.
void StatusBox::print(const std::string& s) {
    text_ += s;
    notify();
}

CommandButton::CommandButton(Window& owner, std::string name, std::string caption, int index)
    : Control(owner, std::move(name), index), caption_(std::move(caption)) {}

void CommandButton::setCaption(std::string c) {
    if (caption_ == c)
        return;
    caption_ = std::move(c);
    notify();
}

void CommandButton::click() {
    if (onClick)
        onClick();
}

CheckBox::CheckBox(Window& owner, std::string name, std::string caption, int index)
    : Control(owner, std::move(name), index), caption_(std::move(caption)) {}

void CheckBox::setCaption(std::string c) {
    if (caption_ == c)
        return;
    caption_ = std::move(c);
    notify();
}

// onClick runs after the new value is stored, so the handler reads it. In KeepOpposite, setting a
// to 1 sets b to 0, whose handler sets a to 1 again, a no-op, so the chain stops.
void CheckBox::setValue(int v) {
    if (v == value_)
        return;
    value_ = v;
    notify();
    if (onClick)
        onClick();
}

OptionButton::OptionButton(Window& owner, std::string name, std::string caption, OptionGroup& group,
                           int index)
    : Control(owner, std::move(name), index), caption_(std::move(caption)), group_(group) {
    group_.add(*this);
}

void OptionButton::setCaption(std::string c) {
    if (caption_ == c)
        return;
    caption_ = std::move(c);
    notify();
}

void OptionButton::setValue(bool v) {
    if (v == value_)
        return;
    value_ = v;
    if (v) {
        // Other members are cleared by writing value_ directly, so their onClick does not run;
        // only this button's handler fires.
        for (OptionButton* other : group_.members()) {
            if (other != this && other->value_) {
                other->value_ = false;
                other->notify();
            }
        }
    }
    notify();
    if (v && onClick)
        onClick();
}

void TextBox::setText(std::string t) {
    // The text is cut before the comparison, so a long text that matches the current one once cut
    // changes nothing and runs no onChange.
    if (maxLength_ > 0 && t.size() > static_cast<size_t>(maxLength_)) {
        t.resize(static_cast<size_t>(maxLength_));
    }
    if (t == text_)
        return;
    text_ = std::move(t);
    notify();
    if (onChange)
        onChange();
}

// Notifies even when n is unchanged, and leaves any existing text longer than n as it is.
void TextBox::setMaxLength(int n) {
    maxLength_ = n;
    notify();
}

void TextBox::setPasswordChar(char c) {
    if (passwordChar_ == c)
        return;
    passwordChar_ = c;
    notify();
}

void TextBox::setLocked(bool l) {
    if (locked_ == l)
        return;
    locked_ = l;
    notify();
}

void TextBox::setHint(std::string h) {
    if (h == hint_)
        return;
    hint_ = std::move(h);
    notify();
}

int TextBox::filterKey(int key) {
    if (onKeyPress)
        onKeyPress(key);
    return key;
}

int TextBox::typeKey(int key) {
    key = filterKey(key);
    // The key filter runs even on a locked box, but the text stays as it is.
    if (key == 0 || locked_)
        return key;
    if (key == 8) {
        if (!text_.empty()) {
            std::string t = text_;
            t.pop_back();
            // Going through setText means onChange also runs for Backspace.
            setText(std::move(t));
        }
        return key;
    }
    if (key < 32 || key == 127)
        return key;  // control keys are not inserted
    // A full box discards the key and reports 0.
    if (maxLength_ > 0 && text_.size() >= static_cast<size_t>(maxLength_))
        return 0;
    setText(text_ + static_cast<char>(key));
    return key;
}

void TextBox::focus() {
    focusRequested_ = true;
    notify();
    if (onGotFocus)
        onGotFocus();
}

void TextBox::blur() {
    if (onLostFocus)
        onLostFocus();
}

void ListBox::addItem(std::string s) {
    items_.push_back(std::move(s));
    notify();
}

void ListBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    listIndex_ = -1;
    notify();
}

void ListBox::clear() {
    items_.clear();
    listIndex_ = -1;
    notify();
}

// Any change, including to -1, runs onClick; setItems and clear reset the index without running
// it.
void ListBox::setListIndex(int i) {
    if (i == listIndex_)
        return;
    listIndex_ = i;
    notify();
    if (onClick)
        onClick();
}

MenuItem::MenuItem(Window& owner, std::string name, std::string caption, std::string parent)
    : Control(owner, std::move(name)), caption_(std::move(caption)), parent_(std::move(parent)) {}

void MenuItem::setChecked(bool c) {
    if (checked_ == c)
        return;
    checked_ = c;
    notify();
}

Timer::Timer(Window& owner, std::string name, int intervalMs)
    : Control(owner, std::move(name)), interval_(intervalMs) {}

// The destructor reaches the host through window(), so the owning Window must still exist when a
// Timer is destroyed.
Timer::~Timer() {
    if (id_ != 0)
        window().host().stopTimer(id_);
}

void Timer::setInterval(int ms) {
    if (ms == interval_)
        return;
    interval_ = ms;
    // The host timer keeps the interval it was started with, so a running one is stopped and sync
    // starts a new one at the new interval.
    if (id_ != 0) {
        window().host().stopTimer(id_);
        id_ = 0;
    }
    sync();
}

void Timer::setEnabled(bool e) {
    wanted_ = e;
    sync();
}

void Timer::sync() {
    // For example, setEnabled(true) in a window that is not loaded only records wanted_; the timer
    // starts at a later sync once the window is loaded.
    const bool run = wanted_ && interval_ > 0 && window().loaded();
    if (run && id_ == 0) {
        id_ = window().host().startTimer(interval_, [this] { tick(); });
    } else if (!run && id_ != 0) {
        const TimerId id = id_;
        id_ = 0;
        window().host().stopTimer(id);
    }
}

}  // namespace core
