#pragma once

#include <string>
#include <vector>

#include "core/controls.h"
#include "core/host.h"

namespace core {

enum class WindowKind {
    Main,    // the frame that holds the child windows
    Child,   // a child window inside the main window
    Dialog,  // a separate top-level window (shown modally or not)
    Hidden,  // never shown
};

// Base of every window's logic: a caption, its named controls, and the load / activate /
// unload lifecycle. The window system is reached only through Host.
class Window {
  public:
    Window(Host& host, std::string name, std::string caption, WindowKind kind);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& name() const { return name_; }
    WindowKind kind() const { return kind_; }
    Host& host() const { return host_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);

    // Size in twips (1/1440 inch); 0 = the view's own size.
    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int widthTwips, int heightTwips);
    bool centred() const { return centred_; }
    void setCentred(bool c) { centred_ = c; }
    // A dialog normally belongs to the program's frame, and shown modally it blocks the frame.
    // A window apart (the simulator panel) belongs to no other window and is never blocked.
    bool apart() const { return apart_; }
    void setApart(bool a) { apart_ = a; }

    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }

    // Loads the window once (runs onLoad); a loaded window is not loaded again.
    void load();
    // Loads if needed and shows; modal shows return when the window has unloaded.
    void show(bool modal = false);
    // Called by the view (or a test) when the window becomes the active one.
    void activate();
    // Runs onUnload, stops the window's timers and tells the host; a later load starts afresh.
    void unload();

    const std::vector<Control*>& controls() const { return controls_; }
    Control* find(const std::string& name) const;

    // Hourglass pointer for the duration of a conversation.
    void setBusy(bool busy) { host_.setBusyCursor(busy); }

    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    // Keys typed anywhere in the window reach this first (the window previews keys); it may
    // change the key or discard it (0) before the focused control sees it.
    std::function<void(int& key)> onKeyPreview;
    // A click on the window's background, outside every control.
    std::function<void()> onClick;

    // The button Escape presses (a key the focused control does not take), or none.
    CommandButton* cancelButton() const { return cancelButton_; }
    void setCancelButton(CommandButton* b) { cancelButton_ = b; }
    // Escape: presses the cancel button when there is one and it is enabled and visible.
    void escape();

  protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onUnload() {}

  private:
    friend class Control;
    void registerControl(Control* c) { controls_.push_back(c); }
    void notify() const {
        if (observer_)
            observer_();
    }

    Host& host_;
    std::string name_;
    std::string caption_;
    WindowKind kind_;
    int width_ = 0;
    int height_ = 0;
    bool centred_ = false;
    bool apart_ = false;
    bool loaded_ = false;
    bool shown_ = false;
    bool unloading_ = false;
    std::vector<Control*> controls_;
    CommandButton* cancelButton_ = nullptr;
    std::function<void()> observer_;
};

}  // namespace core
