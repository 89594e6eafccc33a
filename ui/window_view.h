#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QSize>

#include "core/controls.h"
#include "core/window.h"
#include "ui/layout.h"

class QEvent;
class QGridLayout;
class QLayout;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace ui {

// The widgets of one loaded core::Window. Every control gets a real widget whose objectName is
// the control's name (array elements "base_N", e.g. "txtAl_0"); menu items become QActions and
// menus QMenus of that name; timers have no widget. The model drives the widgets through the
// control observers; user actions call the model (clicks, typed keys through the box's key
// filter, edits, focus changes).
//
// Window kinds: Main is a QMainWindow with the child-window area and the status boxes at the
// bottom; Child a QMdiSubWindow in the main window's area (a separate window when there is
// none); Dialog a QDialog, centred on the screen when the window says so. Hidden windows get
// no view.
class WindowView {
  public:
    // `area`: the main window's child area, for Child windows. `layout`: where the controls sit
    // (nullptr: automatic arrangement).
    WindowView(core::Window& w, const Layout* layout, QMdiArea* area);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    core::Window& window() const { return w_; }
    QWidget* topLevel() const;
    // The widget bound to a control (or a panel of the layout), by name.
    QWidget* widget(std::string_view name) const;
    QMdiArea* mdiArea() const { return mdi_; }  // Main only
    QMenuBar* menuBar() const { return menuBar_; }

    // Shows the window (sized, placed) and raises it; the first time only sizes it.
    void show();
    bool everShown() const { return everShown_; }
    // Gives the focus to the first control that can take it (registration order), telling the
    // model when that is a text box; does nothing when a text box already has it.
    void giveFirstFocus();

    // The user asked to close the window (title bar button, Alt+F4).
    std::function<void()> onCloseRequested;
    // Main only: a child window became the active one.
    std::function<void(QMdiSubWindow*)> onSubWindowActivated;

  private:
    using Alive = std::shared_ptr<bool>;

    void build();
    QWidget* bindControl(core::Control& c, QWidget* parent);
    QWidget* bindLabel(core::Label& c, QWidget* parent);
    QWidget* bindFrame(core::Frame& c, QWidget* parent);
    QWidget* bindStatusBox(core::StatusBox& c, QWidget* parent);
    QWidget* bindNotice(core::Notice& c, QWidget* parent);
    QWidget* bindButton(core::CommandButton& c, QWidget* parent);
    QWidget* bindCheckBox(core::CheckBox& c, QWidget* parent);
    QWidget* bindOption(core::OptionButton& c, QWidget* parent);
    QWidget* bindTextBox(core::TextBox& c, QWidget* parent);
    QWidget* bindListBox(core::ListBox& c, QWidget* parent);
    void bindMenus();
    void hook(QObject* target, std::function<bool(QObject*, QEvent*)> fn);
    void watch(core::Control& c, std::function<void()> refresh);

    void arrange();
    void arrangeMain(const std::vector<core::Control*>& controls);
    void bindPaneHeight();
    void switchPane(core::Label& label);
    void arrangeTable(std::vector<core::Control*>& rest);
    void arrangeAuto(QGridLayout* grid, int row, std::vector<core::Control*> controls);
    void pinNotices();
    void bindAccessKeys();
    void orderTabs();
    void applyWindowState();
    void fitSize();
    void fitIntoRoom();

    // Keyboard in option groups: one Tab stop per group, arrow keys select inside it.
    void refreshTabStop(const core::OptionGroup& g);
    bool arrowInGroup(core::OptionButton& c, QEvent* e);

    // Focus between the model and the line edits.
    void modelFocusRequested(core::TextBox& tb, QWidget* edit);
    void widgetFocusIn(core::TextBox& tb, QWidget* edit);
    void widgetFocusOut(core::TextBox& tb);
    bool keyPressed(core::TextBox& tb, QWidget* edit, QEvent* e);
    // The window's key preview; false when it discarded the key.
    bool previewKey(QEvent* e);

    core::Window& w_;
    const Layout* layout_;
    Alive alive_;
    std::unique_ptr<QObject> guard_;  // context of every connection: gone with the view
    QPointer<QWidget> top_;
    QWidget* page_ = nullptr;        // menu bar + scroll area
    QScrollArea* scroll_ = nullptr;  // scrolls the clip box when the screen is too small for it
    QWidget* clip_ = nullptr;        // shows the body, cut at the window's height
    QWidget* notices_ = nullptr;     // the body's notices, under the scrolling content
    QWidget* body_ = nullptr;        // the controls
    QWidget* status_ = nullptr;      // Main: the status boxes
    QMdiArea* mdi_ = nullptr;
    QSplitter* split_ = nullptr;        // Main: the child-window area over the pane
    QWidget* pane_ = nullptr;           // Main: the pane (its frame), if any
    QWidget* paneFirst_ = nullptr;      // the pane's list, where its key puts the focus
    core::Frame* paneFrame_ = nullptr;  // the pane's model
    bool paneDragged_ = false;          // the operator moved the pane's edge
    QMenuBar* menuBar_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::map<const core::OptionGroup*, std::vector<std::pair<core::OptionButton*, QRadioButton*>>>
        groups_;
    std::vector<QPointer<QObject>> hooks_;
    core::TextBox* modelFocus_ = nullptr;  // the text box the model was told has the focus
    bool movingFocus_ = false;             // the view itself moves the Qt focus
    bool everShown_ = false;
    int bodyHeight_ = 0;  // natural height of the body when the window cuts it off, else 0
    // The model's size (twips) and the window's size at the last fitting to the content.
    int fittedWidth_ = 0, fittedHeight_ = 0;
    QSize fittedTop_;
};

}  // namespace ui
