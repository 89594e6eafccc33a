#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/host.h"

namespace core {

class Window;

// A named control model. The window logic owns its controls as members; each registers itself
// with its window under the name the Qt layer binds by (objectName). Control arrays use the name
// "base_N" (txtAl_0, lblFlag_7) and keep their index.
class Control {
  public:
    Control(Window& owner, std::string name, int index = -1);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }      // e.g. "txtAl_0"
    const std::string& baseName() const { return base_; }  // e.g. "txtAl"
    int index() const { return index_; }                   // -1 for a single control
    Window& window() const { return owner_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // The view layer subscribes to refresh itself; any change of state notifies.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  protected:
    void notify() const {
        if (observer_)
            observer_();
    }

  private:
    Window& owner_;
    std::string base_;
    std::string name_;
    int index_;
    bool enabled_ = true;
    bool visible_ = true;
    std::function<void()> observer_;
};

class Label : public Control {
  public:
    using Control::Control;
    Label(Window& owner, std::string name, std::string caption, int index = -1);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    // A click on the label (some labels act as small switches).
    void click() {
        if (onClick)
            onClick();
    }
    std::function<void()> onClick;
    // The label's tool tip ("" none).
    const std::string& hint() const { return hint_; }
    void setHint(std::string h) { hint_ = std::move(h); }
    // A key ("Ctrl+L") that does the label's click from anywhere in its window; the view names it
    // after the hint. Read when the view builds the window.
    const std::string& shortcut() const { return shortcut_; }
    void setShortcut(std::string key) { shortcut_ = std::move(key); }

  private:
    std::string caption_;
    std::string hint_;
    std::string shortcut_;
};

// A line of the window that tells the operator what is going on in words; the view shows it only
// while it has a caption, marked by its tone. While it says nothing it takes no room, unless it
// keeps the room of one line: a line that speaks in every conversation keeps it, so that the
// window does not grow and shrink each time.
class Notice : public Label {
  public:
    enum class Tone { Plain, Busy, Good, Warning };
    using Label::Label;
    Tone tone() const { return tone_; }
    // Caption and tone at once, so that the view never shows the one without the other.
    void show(std::string caption, Tone tone);
    void hide() { show("", Tone::Plain); }
    // Read by the view when it builds the window.
    bool keepsRoom() const { return keepsRoom_; }
    void setKeepsRoom(bool keeps) { keepsRoom_ = keeps; }

  private:
    Tone tone_ = Tone::Plain;
    bool keepsRoom_ = false;
};

// A frame groups controls visually; only its caption and visibility matter. A frame that forms a
// pane the operator sizes (the main window's pane) also has the height the operator gave it.
class Frame : public Label {
  public:
    using Label::Label;
    // In twips; 0 = the view's own. The view reads it when it shows the pane, and sets it (then
    // runs onResize) when the operator drags the pane's edge.
    int height() const { return height_; }
    void setHeight(int twips) { height_ = twips; }
    std::function<void()> onResize;

  private:
    int height_ = 0;
};

// A picture box used as a one-line text status box.
class StatusBox : public Control {
  public:
    using Control::Control;
    const std::string& text() const { return text_; }
    void clear();
    void print(const std::string& s);

  private:
    std::string text_;
};

class CommandButton : public Control {
  public:
    CommandButton(Window& owner, std::string name, std::string caption, int index = -1);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    // Runs the click handler. Code may press a button whatever its state; the view only lets
    // the user press an enabled, visible one.
    void click();
    std::function<void()> onClick;

  private:
    std::string caption_;
};

// Value 0 unchecked, 1 checked, 2 grayed. Setting a different value runs onClick, exactly as a
// user's click does; setting the same value does nothing.
class CheckBox : public Control {
  public:
    CheckBox(Window& owner, std::string name, std::string caption, int index = -1);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    int value() const { return value_; }
    bool checked() const { return value_ == 1; }
    void setValue(int v);
    void userClick() { setValue(value_ == 1 ? 0 : 1); }  // what a click on the box does
    std::function<void()> onClick;

  private:
    std::string caption_;
    int value_ = 0;
};

class OptionButton;

// Option buttons that exclude each other (one frame or container in the window).
class OptionGroup {
  public:
    void add(OptionButton& b) { members_.push_back(&b); }
    const std::vector<OptionButton*>& members() const { return members_; }

  private:
    std::vector<OptionButton*> members_;
};

// Setting True clears the other members of the group and runs onClick when the value changed.
// Setting False only clears this one (no click), as the window system does.
class OptionButton : public Control {
  public:
    OptionButton(Window& owner, std::string name, std::string caption, OptionGroup& group,
                 int index = -1);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    bool value() const { return value_; }
    void setValue(bool v);
    void userClick() { setValue(true); }
    const OptionGroup& group() const { return group_; }
    // The option loses the focus: runs onLostFocus.
    void blur() {
        if (onLostFocus)
            onLostFocus();
    }
    std::function<void()> onClick;
    std::function<void()> onLostFocus;

  private:
    std::string caption_;
    OptionGroup& group_;
    bool value_ = false;
};

// The index of the first selected option of a set, -1 when none is.
template <size_t N>
int SelectedIndex(const std::array<OptionButton*, N>& options) {
    for (size_t i = 0; i < N; ++i) {
        if (options[i]->value())
            return static_cast<int>(i);
    }
    return -1;
}

class TextBox : public Control {
  public:
    using Control::Control;
    const std::string& text() const { return text_; }
    // Sets the text (cut to maxLength when one is set) and runs onChange when it changed.
    void setText(std::string t);
    int maxLength() const { return maxLength_; }  // 0 = no limit
    void setMaxLength(int n);
    char passwordChar() const { return passwordChar_; }  // 0 = shown in clear
    void setPasswordChar(char c);
    bool locked() const { return locked_; }
    void setLocked(bool l);
    // What the empty box shows greyed, and its tool tip: the forms its text may take.
    const std::string& hint() const { return hint_; }
    void setHint(std::string h);

    // A key typed by the user: runs onKeyPress, which may change or discard it (key = 0), then
    // appends the character unless the length limit is reached. Enter (13) and other control
    // keys are never inserted; Backspace (8) removes the last character. Returns the key that
    // was finally accepted (0 if none).
    int typeKey(int key);
    // The key filter alone, for a view that inserts the character itself at its cursor.
    int filterKey(int key);
    void typeText(const std::string& s) {
        for (char c : s)
            typeKey(static_cast<unsigned char>(c));
    }

    void focus();  // the box receives the focus: runs onGotFocus, and the view moves the focus
    void blur();   // runs onLostFocus
    bool focusRequested() const { return focusRequested_; }
    void clearFocusRequest() { focusRequested_ = false; }

    std::function<void(int& key)> onKeyPress;
    std::function<void()> onChange;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

  private:
    std::string text_;
    int maxLength_ = 0;
    char passwordChar_ = 0;
    bool locked_ = false;
    bool focusRequested_ = false;
    std::string hint_;
};

class ListBox : public Control {
  public:
    using Control::Control;
    const std::vector<std::string>& items() const { return items_; }
    void addItem(std::string s);
    // All items at once (one change for the view); the list index goes.
    void setItems(std::vector<std::string> items);
    void clear();
    int listIndex() const { return listIndex_; }
    void setListIndex(int i);
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onLostFocus;

  private:
    std::vector<std::string> items_;
    int listIndex_ = -1;
};

class MenuItem : public Control {
  public:
    MenuItem(Window& owner, std::string name, std::string caption, std::string parent = {});
    const std::string& caption() const { return caption_; }
    const std::string& parent() const { return parent_; }  // name of the menu it sits in
    bool checked() const { return checked_; }
    void setChecked(bool c);
    void click() {
        if (onClick)
            onClick();
    }
    std::function<void()> onClick;

  private:
    std::string caption_;
    std::string parent_;
    bool checked_ = false;
};

// A window timer: ticks every interval while enabled and its window is loaded.
class Timer : public Control {
  public:
    Timer(Window& owner, std::string name, int intervalMs);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms);
    bool running() const { return id_ != 0; }
    void setEnabled(bool e);  // hides Control::setEnabled: starts or stops the timer
    bool enabledFlag() const { return wanted_; }
    std::function<void()> onTick;
    void tick() {
        if (onTick)
            onTick();
    }
    void sync();  // starts or stops with the window's state

  private:
    int interval_;
    bool wanted_ = false;
    TimerId id_ = 0;
};

}  // namespace core
