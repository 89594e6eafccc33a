/*
 * Keeps a window's loaded and shown state, runs its onLoad, onActivate and onUnload hooks, and
 * tells the Host at each step. Caption and size changes reach the observer. Load and unload walk
 * the registered controls to sync or disable their timers.
 */
#include "core/window.h"

namespace core {

Window::Window(Host& host, std::string name, std::string caption, WindowKind kind)
    : host_(host), name_(std::move(name)), caption_(std::move(caption)), kind_(kind) {}

Window::~Window() = default;

void Window::setCaption(std::string c) {
    // Notifies only on a real change, whereas setSize always notifies.
    if (caption_ == c)
        return;
    caption_ = std::move(c);
    notify();
}

void Window::setSize(int widthTwips, int heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
    notify();
}

void Window::escape() {
    if (cancelButton_ && cancelButton_->enabled() && cancelButton_->visible())
        cancelButton_->click();
}

Control* Window::find(const std::string& name) const {
    for (Control* c : controls_) {
        if (c->name() == name)
            return c;
    }
    return nullptr;
}

void Window::load() {
    if (loaded_)
        return;
    // Set before the host and onLoad are called, so a load from inside them returns at once.
    loaded_ = true;
    host_.windowLoaded(*this);
    onLoad();
    for (Control* c : controls_) {
        if (auto* t = dynamic_cast<Timer*>(c))
            t->sync();
    }
}

void Window::show(bool modal) {
    load();
    if (!loaded_)
        return;  // onLoad may unload the window again
    shown_ = true;
    host_.windowShown(*this, modal);
}

void Window::activate() {
    if (loaded_)
        onActivate();
}

void Window::unload() {
    if (!loaded_ || unloading_)
        return;
    // Stops a second unload from inside onUnload. The flags are cleared before the host is told,
    // so the host sees a fully unloaded window.
    unloading_ = true;
    onUnload();
    for (Control* c : controls_) {
        if (auto* t = dynamic_cast<Timer*>(c))
            t->setEnabled(false);
    }
    loaded_ = false;
    shown_ = false;
    unloading_ = false;
    host_.windowUnloaded(*this);
}

}  // namespace core
