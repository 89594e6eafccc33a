#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QObject>

#include "core/host.h"
#include "core/window.h"

class QEventLoop;
class QMdiArea;
class QTimer;
class QWidget;

namespace ui {

class HelpBrowser;
class WindowView;

// The window system for the program: hosts every core::Window on Qt widgets (see WindowView),
// runs timers on QTimer and shows message boxes. Needs a QApplication that outlives it; all
// calls come from the interface thread.
class QtHost final : public core::Host {
  public:
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    double now() override;
    core::DateTime localTime() override;
    void processEvents(double maxWaitSeconds = 0) override;
    void updateWindows() override;
    core::Answer message(const core::Message& m) override;
    std::string chooseFileToWrite(const std::string& title, const std::string& suggested) override;
    std::string chooseFileToReplace(const std::string& title,
                                    const std::string& suggested) override;
    void beep() override;
    // In the user's settings of the program (QSettings: on Linux
    // ~/.config/tkv3-80/tkv3-80.conf), never in the working folder.
    std::string preference(const std::string& key) override;
    void setPreference(const std::string& key, const std::string& value) override;
    void showHelp(const std::string& page, bool search) override;
    void setBusyCursor(bool busy) override;
    core::TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(core::TimerId id) override;
    void windowLoaded(core::Window& w) override;
    void windowShown(core::Window& w, bool modal) override;
    void windowUnloaded(core::Window& w) override;

    // The view of a loaded window; nullptr when it is not loaded or has no view (Hidden).
    WindowView* view(const core::Window& w) const;
    // The top-level widget of a loaded window: QMainWindow, QMdiSubWindow or QDialog.
    QWidget* widget(const core::Window& w) const;
    // The child-window area of the loaded main window, if any.
    QMdiArea* mdiArea() const;

    // The help browser, once the manual has been asked for.
    HelpBrowser* helpBrowser() const { return help_.get(); }
    // F1 in the main window: the manual's page of the child window in use, else of the frame.
    void helpForActiveWindow();

    // Drops every window's widgets without unloading the windows: for the end of the program,
    // before the windows themselves go.
    void releaseViews();

    bool busy() const { return busy_; }
    int runningTimers() const { return static_cast<int>(timers_.size()); }

    // Runs when the main window unloads: the program ends then.
    std::function<void()> onMainUnloaded;

  private:
    void activate(core::Window& w);
    void giveFirstFocus(core::Window& w);
    void deferShow(core::Window& w);

    QElapsedTimer clock_;
    bool busy_ = false;
    bool updatingWindows_ = false;  // inside updateWindows: timer ticks are missed
    core::TimerId nextTimer_ = 1;
    std::map<core::TimerId, std::unique_ptr<QTimer>> timers_;
    std::map<const core::Window*, std::unique_ptr<WindowView>> views_;
    std::map<const core::Window*, QEventLoop*> modalLoops_;
    const core::Window* mainWindow_ = nullptr;
    const core::Window* activeChild_ = nullptr;  // the child window last activated
    std::unique_ptr<HelpBrowser> help_;
    // The receiver of the calls the host queues for itself: it goes with the host, and the calls
    // still queued go with it (a window's own widget may outlive the host by a deferred delete).
    std::unique_ptr<QObject> queued_ = std::make_unique<QObject>();
};

// Twips (1/1440 inch) to pixels of the primary screen, and back.
int twipsToPixels(int twips, bool vertical);
int pixelsToTwips(int pixels, bool vertical);

}  // namespace ui
