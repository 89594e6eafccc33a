#include "ui/window_view.h"

#include <algorithm>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/qt_host.h"

namespace ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Captions and messages end lines with CR (alone or before LF); Qt wants LF.
QString lines(const std::string& s) {
    QString t = q(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

// Runs a function on the events of one object; removed with the view.
class EventHook final : public QObject {
  public:
    EventHook(QObject* target, std::function<bool(QObject*, QEvent*)> fn)
        : QObject(target), fn_(std::move(fn)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override { return fn_(o, e); }

  private:
    std::function<bool(QObject*, QEvent*)> fn_;
};

// Escape does not close a dialog by itself: it presses the window's cancel button, if the
// window has one; otherwise only the dialog's own buttons and the title bar close it.
class Dialog final : public QDialog {
  public:
    using QDialog::QDialog;
    std::function<void()> onEscape;
    void reject() override {
        if (onEscape)
            onEscape();
    }
};

// A label that shows an access key without a "&" in its text: the caption stays exactly the
// model's, and the first occurrence of the key is drawn underlined.
class CaptionLabel final : public QLabel {
  public:
    using QLabel::QLabel;
    void setAccessKey(QChar key) {
        key_ = key;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        const QString t = text();
        const auto at = key_.isNull() ? -1 : t.indexOf(key_, 0, Qt::CaseInsensitive);
        if (at < 0) {
            QLabel::paintEvent(e);
            return;
        }
        QString shown;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (i == at)
                shown += QChar('&');
            shown += t[i];
            if (t[i] == QChar('&'))
                shown += QChar('&');
        }
        QPainter p(this);
        drawFrame(&p);
        int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
        flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this)
                     ? Qt::TextShowMnemonic
                     : Qt::TextHideMnemonic;
        style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), shown,
                              foregroundRole());
    }

  private:
    QChar key_;
};

// Scrolls a window's content when the screen (or the main window's area) is too small for it;
// as large as the content otherwise.
class Scroller final : public QScrollArea {
  public:
    explicit Scroller(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        return widget() ? widget()->minimumSize() : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        const QSize full = sizeHint();
        const int least = 6 * fontMetrics().height();
        return {std::min(full.width(), least), std::min(full.height(), least)};
    }
};

// The room a top-level window has for its client area: the free part of its screen less the
// frame a window manager adds (until that is known, a title bar and borders as a child window's).
QSize clientRoom(const QWidget* top) {
    const QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    QSize frame = top->frameGeometry().size() - top->geometry().size();
    if (!top->isVisible() || (frame.width() <= 0 && frame.height() <= 0)) {
        const int border = top->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        frame = QSize(2 * border, top->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
    }
    return screen->availableGeometry().size() - frame;
}

// The widgets of a layout that take the focus, in reading order: row by row, and column by
// column within a row, each panel or frame read whole where it sits.
void collectTabOrder(QLayout* l, std::vector<QWidget*>& out) {
    struct Item {
        int row, column;
        QLayoutItem* item;
    };
    std::vector<Item> items;
    auto* grid = qobject_cast<QGridLayout*>(l);
    for (int i = 0; i < l->count(); ++i) {
        int row = 0, column = i, rowSpan = 1, columnSpan = 1;
        if (grid)
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.push_back({row, column, l->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Item& it : items) {
        if (QWidget* w = it.item->widget()) {
            if (w->focusPolicy() != Qt::NoFocus) {
                out.push_back(w);
            } else if (w->layout()) {
                collectTabOrder(w->layout(), out);
            }
        } else if (QLayout* inner = it.item->layout()) {
            collectTabOrder(inner, out);
        }
    }
}

// The non-client part of a window whose size is given with its frame, in twips.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 450;

bool isTopLevelPlace(const Layout& l, std::string_view name) {
    return std::any_of(l.places.begin(), l.places.end(),
                       [&](const Place& p) { return p.name == name; });
}

Qt::Alignment alignment(Align a) {
    switch (a) {
        case Align::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Center:
            return Qt::AlignCenter;
        case Align::Fill:
            break;
    }
    return {};
}

bool takesFocus(const core::Control* c) {
    return dynamic_cast<const core::TextBox*>(c) || dynamic_cast<const core::CommandButton*>(c) ||
           dynamic_cast<const core::CheckBox*>(c) || dynamic_cast<const core::OptionButton*>(c) ||
           dynamic_cast<const core::ListBox*>(c);
}

// The key code a typed key gives the box's key filter (8 Backspace, 13 Enter, 27 Escape, 127
// Ctrl+Backspace, else the character); 0 for keys that never reach it (arrows, Tab, Delete).
int keyCode(const QKeyEvent& k) {
    switch (k.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return (k.modifiers() & Qt::ControlModifier) ? 127 : 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return 0;
        default:
            break;
    }
    const QString t = k.text();
    if (t.size() != 1)
        return 0;
    return t.at(0).unicode();
}

}  // namespace

WindowView::WindowView(core::Window& w, const Layout* layout, QMdiArea* area)
    : w_(w), layout_(layout), alive_(std::make_shared<bool>(true)), guard_(new QObject) {
    switch (w.kind()) {
        case core::WindowKind::Main: {
            auto* mw = new QMainWindow;
            // the child-window area, and under it the main window's pane when it has one
            split_ = new QSplitter(Qt::Vertical, mw);
            split_->setObjectName(QStringLiteral("mainSplitter"));
            split_->setChildrenCollapsible(false);
            mdi_ = new QMdiArea(split_);
            mdi_->setObjectName(QStringLiteral("mdiArea"));
            split_->addWidget(mdi_);
            split_->setStretchFactor(0, 1);
            mw->setCentralWidget(split_);
            menuBar_ = mw->menuBar();
            status_ = new QWidget(mw);
            status_->setObjectName(QStringLiteral("statusArea"));
            auto* row = new QHBoxLayout(status_);
            row->setContentsMargins(2, 2, 2, 2);
            mw->statusBar()->addWidget(status_, 1);
            mw->statusBar()->setSizeGripEnabled(false);
            top_ = mw;
            QObject::connect(mdi_, &QMdiArea::subWindowActivated, guard_.get(),
                             [this](QMdiSubWindow* s) {
                                 if (s && onSubWindowActivated)
                                     onSubWindowActivated(s);
                             });
            break;
        }
        case core::WindowKind::Child: {
            auto* sub = new QMdiSubWindow;
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            page_ = new QWidget;
            sub->setWidget(page_);
            if (area)
                area->addSubWindow(sub);
            top_ = sub;
            break;
        }
        case core::WindowKind::Dialog:
        case core::WindowKind::Hidden: {
            // A dialog belongs to the program's frame: shown modally it blocks the frame and
            // its windows, not the program's other top-level windows (help, simulator panel).
            auto* d = new Dialog(area && !w.apart() ? area->window() : nullptr);
            d->setModal(false);
            d->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
            d->onEscape = [this, alive = alive_] {
                if (*alive)
                    w_.escape();
            };
            page_ = d;
            top_ = d;
            break;
        }
    }
    top_->setObjectName(q(w.name()));
    if (page_) {
        auto* v = new QVBoxLayout(page_);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        scroll_ = new Scroller(page_);
        scroll_->setObjectName(QStringLiteral("scroll"));
        clip_ = new QWidget;
        clip_->setObjectName(QStringLiteral("clip"));
        body_ = new QWidget(clip_);
        body_->setObjectName(QStringLiteral("body"));
        new QGridLayout(body_);
        scroll_->setWidget(clip_);
        v->addWidget(scroll_, 1);
        // Whatever gets the focus is scrolled into view: Tab, an access key, the logic.
        QObject::connect(qApp, &QApplication::focusChanged, guard_.get(),
                         [this](QWidget*, QWidget* now) {
                             if (now && scroll_->isAncestorOf(now))
                                 scroll_->ensureWidgetVisible(now, 8, 8);
                         });
        hook(clip_, [this](QObject*, QEvent* e) {
            if (e->type() == QEvent::Resize && body_) {
                const QSize min = body_->minimumSizeHint();
                const int h =
                    bodyHeight_ > 0 ? bodyHeight_ : std::max(clip_->height(), min.height());
                body_->setGeometry(0, 0, std::max(clip_->width(), min.width()), h);
            }
            return false;
        });
    }
    hook(top_, [this, alive = alive_](QObject*, QEvent* e) {
        if (e->type() != QEvent::Close)
            return false;
        e->ignore();
        if (*alive && onCloseRequested)
            onCloseRequested();
        return true;
    });
    build();
    w_.setObserver([this] { applyWindowState(); });
    applyWindowState();
}

WindowView::~WindowView() {
    *alive_ = false;
    w_.setObserver(nullptr);
    for (core::Control* c : w_.controls())
        c->setObserver(nullptr);
    // A hook may be running now (a key that closed the window): unhook now, delete later.
    for (auto& h : hooks_) {
        if (!h)
            continue;
        if (h->parent())
            h->parent()->removeEventFilter(h.data());
        h->deleteLater();
    }
    guard_.reset();
    if (top_) {
        top_->hide();
        top_->deleteLater();
    }
}

QWidget* WindowView::topLevel() const {
    return top_.data();
}

QWidget* WindowView::widget(std::string_view name) const {
    auto it = widgets_.find(name);
    return it == widgets_.end() ? nullptr : it->second;
}

void WindowView::hook(QObject* target, std::function<bool(QObject*, QEvent*)> fn) {
    hooks_.emplace_back(new EventHook(target, std::move(fn)));
}

void WindowView::watch(core::Control& c, std::function<void()> refresh) {
    refresh();
    c.setObserver(std::move(refresh));
}

void WindowView::build() {
    QWidget* home = body_ ? body_ : status_;
    for (core::Control* c : w_.controls()) {
        QWidget* wgt = bindControl(*c, home);
        if (!wgt)
            continue;
        wgt->setObjectName(q(c->name()));
        // Hidden controls keep their place, as on a form with fixed positions; a notice that
        // says nothing takes no room unless it keeps its line.
        auto* notice = dynamic_cast<core::Notice*>(c);
        QSizePolicy sp = wgt->sizePolicy();
        sp.setRetainSizeWhenHidden(!notice || notice->keepsRoom());
        wgt->setSizePolicy(sp);
        widgets_.emplace(c->name(), wgt);
        if (!dynamic_cast<core::TextBox*>(c)) {
            hook(wgt, [this, alive = alive_](QObject*, QEvent* e) {
                return *alive && e->type() == QEvent::KeyPress && !previewKey(e);
            });
        }
    }
    bindMenus();
    arrange();
    if (body_) {
        // A click on the window's background, outside every control.
        hook(body_, [this, alive = alive_](QObject*, QEvent* e) {
            if (!*alive || e->type() != QEvent::MouseButtonRelease)
                return false;
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() != Qt::LeftButton || body_->childAt(m->position().toPoint())) {
                return false;
            }
            if (w_.onClick)
                w_.onClick();
            return true;
        });
    }
}

bool WindowView::previewKey(QEvent* e) {
    if (!w_.onKeyPreview)
        return true;
    int key = keyCode(*static_cast<QKeyEvent*>(e));
    if (key == 0)
        return true;
    auto alive = alive_;
    w_.onKeyPreview(key);
    return *alive && key != 0;
}

QWidget* WindowView::bindControl(core::Control& c, QWidget* parent) {
    if (auto* f = dynamic_cast<core::Frame*>(&c))
        return bindFrame(*f, parent);
    if (auto* n = dynamic_cast<core::Notice*>(&c))
        return bindNotice(*n, parent);
    if (auto* l = dynamic_cast<core::Label*>(&c))
        return bindLabel(*l, parent);
    if (auto* s = dynamic_cast<core::StatusBox*>(&c))
        return bindStatusBox(*s, parent);
    if (auto* b = dynamic_cast<core::CommandButton*>(&c))
        return bindButton(*b, parent);
    if (auto* k = dynamic_cast<core::CheckBox*>(&c))
        return bindCheckBox(*k, parent);
    if (auto* o = dynamic_cast<core::OptionButton*>(&c))
        return bindOption(*o, parent);
    if (auto* t = dynamic_cast<core::TextBox*>(&c))
        return bindTextBox(*t, parent);
    if (auto* l = dynamic_cast<core::ListBox*>(&c))
        return bindListBox(*l, parent);
    return nullptr;  // menu items are bound with the menu bar; timers have no widget
}

QWidget* WindowView::bindLabel(core::Label& c, QWidget* parent) {
    auto* l = new CaptionLabel(parent);
    l->setTextFormat(Qt::PlainText);
    if (!c.hint().empty()) {
        QString tip = q(c.hint());
        if (!c.shortcut().empty())
            tip += QStringLiteral(" (") +
                   QKeySequence(q(c.shortcut())).toString(QKeySequence::NativeText) +
                   QStringLiteral(")");
        l->setToolTip(tip);
    }
    watch(c, [&c, l] {
        l->setText(lines(c.caption()));
        l->setEnabled(c.enabled());
        l->setHidden(!c.visible());
    });
    // A click on a label is the label's, not the window's background.
    hook(l, [&c, l, alive = alive_](QObject*, QEvent* e) {
        if (!*alive)
            return false;
        if (e->type() == QEvent::MouseButtonPress)
            return true;
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && l->rect().contains(m->position().toPoint()) &&
            l->isEnabled()) {
            c.click();
        }
        return true;
    });
    return l;
}

QWidget* WindowView::bindFrame(core::Frame& c, QWidget* parent) {
    auto* g = new QGroupBox(parent);
    new QGridLayout(g);
    watch(c, [&c, g] {
        g->setTitle(q(c.caption()));
        g->setEnabled(c.enabled());
        g->setHidden(!c.visible());
    });
    return g;
}

// A framed line, shown only while it says something, its background by its tone.
QWidget* WindowView::bindNotice(core::Notice& c, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    l->setMargin(3);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    watch(c, [&c, l] {
        static constexpr const char* kTones[] = {
            "",                                                 // Plain
            "QLabel { background: #e8f0fb; color: #10243e; }",  // Busy
            "QLabel { background: #e3f4e1; color: #123d12; }",  // Good
            "QLabel { background: #fff1c9; color: #4a3300; }",  // Warning
        };
        l->setStyleSheet(QString::fromLatin1(kTones[static_cast<int>(c.tone())]));
        l->setText(lines(c.caption()));
        l->setEnabled(c.enabled());
        l->setHidden(!c.visible() || c.caption().empty());
    });
    return l;
}

QWidget* WindowView::bindStatusBox(core::StatusBox& c, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumHeight(l->fontMetrics().height() + 6);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    watch(c, [&c, l] {
        QString t = q(c.text());
        t.replace(QChar('\r'), QChar(' '));
        t.replace(QChar('\n'), QChar(' '));
        l->setText(t);
        l->setEnabled(c.enabled());
        l->setHidden(!c.visible());
    });
    return l;
}

QWidget* WindowView::bindButton(core::CommandButton& c, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    watch(c, [&c, b] {
        b->setText(q(c.caption()));
        b->setEnabled(c.enabled());
        b->setHidden(!c.visible());
    });
    QObject::connect(b, &QPushButton::clicked, guard_.get(), [&c] { c.click(); });
    // Enter presses the button that has the focus, as Space does.
    hook(b, [b, alive = alive_](QObject*, QEvent* e) {
        if (!*alive || e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (b->isEnabled())
            b->click();
        return true;
    });
    return b;
}

QWidget* WindowView::bindCheckBox(core::CheckBox& c, QWidget* parent) {
    auto* b = new QCheckBox(parent);
    auto show = [&c, b] {
        const QSignalBlocker block(b);
        b->setCheckState(c.value() == 1   ? Qt::Checked
                         : c.value() == 2 ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
    };
    watch(c, [&c, b, show] {
        b->setText(q(c.caption()));
        show();
        b->setEnabled(c.enabled());
        b->setHidden(!c.visible());
    });
    // The box has already toggled itself: show the model's value again, then let the model
    // decide (its rules may change more than this box).
    QObject::connect(b, &QCheckBox::clicked, guard_.get(), [&c, show] {
        show();
        c.userClick();
    });
    return b;
}

QWidget* WindowView::bindOption(core::OptionButton& c, QWidget* parent) {
    auto* b = new QRadioButton(parent);
    b->setAutoExclusive(false);  // the model clears the others of its group
    auto show = [&c, b] {
        const QSignalBlocker block(b);
        b->setChecked(c.value());
    };
    groups_[&c.group()].emplace_back(&c, b);
    watch(c, [this, &c, b, show] {
        b->setText(q(c.caption()));
        show();
        b->setEnabled(c.enabled());
        b->setHidden(!c.visible());
        refreshTabStop(c.group());
    });
    QObject::connect(b, &QRadioButton::clicked, guard_.get(), [&c, show] {
        show();
        c.userClick();
    });
    hook(b, [this, &c, alive = alive_](QObject*, QEvent* e) {
        if (!*alive)
            return false;
        if (e->type() == QEvent::FocusOut) {
            // another window or a menu taking the focus is no loss of focus for the form
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                c.blur();
            return false;
        }
        return arrowInGroup(c, e);
    });
    return b;
}

// The group's Tab stop is its selected option, or its first one that can be used when none of
// those is selected; the others take the focus only by a click or an arrow key.
void WindowView::refreshTabStop(const core::OptionGroup& g) {
    auto it = groups_.find(&g);
    if (it == groups_.end())
        return;
    const auto usable = [](const core::OptionButton* o) { return o->enabled() && o->visible(); };
    QRadioButton* stop = nullptr;
    for (const auto& [option, button] : it->second) {
        if (option->value() && usable(option)) {
            stop = button;
            break;
        }
    }
    for (const auto& [option, button] : it->second) {
        if (!stop && usable(option))
            stop = button;
    }
    for (const auto& [option, button] : it->second)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Arrow keys move to the next (Down, Right) or previous (Up, Left) usable option of the group,
// round the end, and select it as a click would.
bool WindowView::arrowInGroup(core::OptionButton& c, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    int step = 0;
    switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            return false;
    }
    auto it = groups_.find(&c.group());
    if (it == groups_.end())
        return false;
    const auto& members = it->second;
    const auto n = static_cast<int>(members.size());
    int at = 0;
    while (at < n && members[static_cast<size_t>(at)].first != &c)
        ++at;
    for (int i = 1; i < n; ++i) {
        const auto& [option, button] = members[static_cast<size_t>(((at + step * i) % n + n) % n)];
        if (!option->enabled() || !option->visible())
            continue;
        button->setFocus(Qt::TabFocusReason);
        option->userClick();
        return true;
    }
    return true;
}

QWidget* WindowView::bindTextBox(core::TextBox& c, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    watch(c, [this, &c, e] {
        if (e->text() != q(c.text()))
            e->setText(q(c.text()));
        e->setMaxLength(c.maxLength() > 0 ? c.maxLength() : 32767);
        // A style sheet costs a new polish: set it only when the character changes.
        const QString sheet = c.passwordChar() != 0
                                  ? QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                        .arg(static_cast<unsigned char>(c.passwordChar()))
                                  : QString();
        if (e->styleSheet() != sheet)
            e->setStyleSheet(sheet);
        e->setEchoMode(c.passwordChar() != 0 ? QLineEdit::Password : QLineEdit::Normal);
        e->setReadOnly(c.locked());
        e->setPlaceholderText(q(c.hint()));
        e->setToolTip(q(c.hint()));
        e->setEnabled(c.enabled());
        e->setHidden(!c.visible());
        if (c.focusRequested()) {
            c.clearFocusRequest();
            modelFocusRequested(c, e);
        }
    });
    QObject::connect(e, &QLineEdit::textEdited, guard_.get(),
                     [&c](const QString& t) { c.setText(t.toStdString()); });
    hook(e, [this, &c, e, alive = alive_](QObject*, QEvent* ev) {
        if (!*alive)
            return false;
        switch (ev->type()) {
            case QEvent::KeyPress:
                return keyPressed(c, e, ev);
            case QEvent::FocusIn:
                widgetFocusIn(c, e);
                return false;
            case QEvent::FocusOut: {
                const auto reason = static_cast<QFocusEvent*>(ev)->reason();
                // Another window or a menu taking the focus is no loss of focus for the form.
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                    widgetFocusOut(c);
                }
                return false;
            }
            default:
                return false;
        }
    });
    return e;
}

QWidget* WindowView::bindListBox(core::ListBox& c, QWidget* parent) {
    auto* l = new QListWidget(parent);
    // as tall as its lines (a unit list has two), never stretched beyond them
    l->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    watch(c, [&c, l] {
        const QSignalBlocker block(l);
        bool same = l->count() == static_cast<int>(c.items().size());
        for (int i = 0; same && i < l->count(); ++i) {
            same = l->item(i)->text() == q(c.items()[static_cast<size_t>(i)]);
        }
        if (!same) {
            // a list scrolled to its end (a log) stays there as lines are added
            const QScrollBar* bar = l->verticalScrollBar();
            const bool atEnd = bar->value() >= bar->maximum();
            l->clear();
            for (const std::string& s : c.items())
                l->addItem(q(s));
            if (atEnd)
                l->scrollToBottom();
        }
        l->setCurrentRow(c.listIndex());
        l->setEnabled(c.enabled());
        l->setHidden(!c.visible());
    });
    QObject::connect(l, &QListWidget::itemClicked, guard_.get(), [&c, l](QListWidgetItem* item) {
        const int row = l->row(item);
        if (row == c.listIndex()) {
            if (c.onClick)
                c.onClick();  // a click on the chosen line is a click all the same
        } else {
            c.setListIndex(row);
        }
    });
    // A line chosen by a key or the mouse. The focus arriving by Tab only makes the first line
    // current, unselected: that is no choice (it would click the list, and a legend would hide
    // as it is reached).
    QObject::connect(l, &QListWidget::itemSelectionChanged, guard_.get(), [&c, l] {
        const QList<QListWidgetItem*> chosen = l->selectedItems();
        const int row = chosen.isEmpty() ? -1 : l->row(chosen.front());
        if (row >= 0 && row != c.listIndex())
            c.setListIndex(row);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, guard_.get(), [&c] {
        if (c.onDblClick)
            c.onDblClick();
    });
    hook(l, [&c, alive = alive_](QObject*, QEvent* e) {
        if (!*alive || e->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            c.onLostFocus) {
            c.onLostFocus();
        }
        return false;
    });
    return l;
}

void WindowView::bindMenus() {
    std::vector<core::MenuItem*> items;
    std::set<std::string, std::less<>> parents;
    for (core::Control* c : w_.controls()) {
        if (auto* m = dynamic_cast<core::MenuItem*>(c)) {
            items.push_back(m);
            if (!m->parent().empty())
                parents.insert(m->parent());
        }
    }
    if (items.empty())
        return;
    if (!menuBar_) {
        menuBar_ = new QMenuBar(page_);
        menuBar_->setObjectName(QStringLiteral("menuBar"));
        static_cast<QVBoxLayout*>(page_->layout())->setMenuBar(menuBar_);
    }
    for (core::MenuItem* m : items) {
        QWidget* container = menuBar_;
        if (!m->parent().empty()) {
            auto it = menus_.find(m->parent());
            if (it != menus_.end())
                container = it->second;
        }
        QAction* action = nullptr;
        if (parents.count(m->name())) {
            auto* menu = new QMenu(container);
            menu->setObjectName(q(m->name()));
            menus_.emplace(m->name(), menu);
            action = menu->menuAction();
        } else {
            action = new QAction(container);
            action->setSeparator(m->caption() == "-");
            QObject::connect(action, &QAction::triggered, guard_.get(), [m] { m->click(); });
        }
        action->setObjectName(q(m->name()));
        container->addAction(action);
        watch(*m, [m, action] {
            action->setText(q(m->caption()));
            action->setCheckable(m->checked());
            action->setChecked(m->checked());
            action->setEnabled(m->enabled());
            action->setVisible(m->visible());
        });
    }
}

void WindowView::arrange() {
    std::vector<core::Control*> rest;
    for (core::Control* c : w_.controls()) {
        if (widgets_.count(c->name()))
            rest.push_back(c);
    }
    if (w_.kind() == core::WindowKind::Main) {
        arrangeMain(rest);
        return;
    }
    if (layout_)
        arrangeTable(rest);
    auto* grid = static_cast<QGridLayout*>(body_->layout());
    arrangeAuto(grid, grid->rowCount(), rest);
    pinNotices();
    bindAccessKeys();
    orderTabs();
}

// The notices of a window's body (what the window is doing, whose values it shows) sit under its
// scrolling content, as wide as the window, in the order they were placed: in view however the
// content is scrolled.
void WindowView::pinNotices() {
    for (core::Control* c : w_.controls()) {
        QWidget* w = widget(c->name());
        if (!dynamic_cast<core::Notice*>(c) || !w || w->parentWidget() != body_)
            continue;
        if (!notices_) {
            notices_ = new QWidget(page_);
            notices_->setObjectName(QStringLiteral("notices"));
            auto* strip = new QVBoxLayout(notices_);
            const QMargins m = body_->layout()->contentsMargins();
            strip->setContentsMargins(m.left(), 0, m.right(), m.bottom());
            page_->layout()->addWidget(notices_);
        }
        body_->layout()->removeWidget(w);
        w->setParent(notices_);
        notices_->layout()->addWidget(w);
    }
}

// The main window shows its status boxes and labels in the bottom row. A frame and the controls
// after it form a pane under the child-window area, shown while the frame is visible: its lists
// fill it, its buttons stand in a row beneath them.
void WindowView::arrangeMain(const std::vector<core::Control*>& controls) {
    auto* row = static_cast<QHBoxLayout*>(status_->layout());
    QGridLayout* pane = nullptr;
    QHBoxLayout* buttons = nullptr;
    for (core::Control* c : controls) {
        QWidget* w = widget(c->name());
        if (!pane && dynamic_cast<core::Frame*>(c)) {
            split_->addWidget(w);
            split_->setStretchFactor(1, 0);
            pane_ = w;
            paneFrame_ = static_cast<core::Frame*>(c);
            bindPaneHeight();
            pane = static_cast<QGridLayout*>(w->layout());
            auto* panel = new QWidget(w);
            buttons = new QHBoxLayout(panel);
            buttons->setContentsMargins(0, 0, 0, 0);
            buttons->addStretch(1);
            pane->addWidget(panel, 1, 0);
            continue;
        }
        if (!pane) {
            auto* label = dynamic_cast<core::Label*>(c);
            if (label && label->onClick)
                w->setCursor(Qt::PointingHandCursor);  // a label that acts as a switch
            if (label && !label->shortcut().empty()) {
                // the pane's key, from anywhere in the frame and its child windows
                auto* key = new QShortcut(QKeySequence(q(label->shortcut())), top_);
                key->setContext(Qt::WindowShortcut);
                QObject::connect(key, &QShortcut::activated, guard_.get(),
                                 [this, label] { switchPane(*label); });
            }
            row->addWidget(w, label ? 0 : 1);
            continue;
        }
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            // as tall as the pane, however many lines it holds
            list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
            list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            list->setMinimumHeight(5 * list->fontMetrics().height());
            list->setParent(pane->parentWidget());
            pane->addWidget(list, 0, 0);
            if (!paneFirst_)
                paneFirst_ = list;
        } else {
            w->setParent(buttons->parentWidget());
            buttons->addWidget(w);
        }
    }
}

// The pane takes the height the operator gave it (or its own), within bounds: never less than
// its controls need (the list keeps a few lines) and never more than half the main window.
// Each time the pane is shown or the frame resized; the operator's drag of its edge is told to
// the model once the button is let go.
void WindowView::bindPaneHeight() {
    const auto fit = [this, alive = alive_] {
        QTimer::singleShot(0, guard_.get(), [this, alive] {
            if (!*alive || !pane_->isVisible())
                return;
            const int least = pane_->minimumSizeHint().height();
            const int most = std::max(least, top_->height() / 2);
            const int given = paneFrame_->height();
            const int height = std::clamp(
                given > 0 ? twipsToPixels(given, true) : pane_->sizeHint().height(), least, most);
            const int all = split_->sizes().value(0) + split_->sizes().value(1);
            split_->setSizes({std::max(0, all - height), height});
        });
    };
    hook(pane_, [fit](QObject*, QEvent* e) {
        if (e->type() == QEvent::Show)
            fit();
        return false;
    });
    hook(split_, [fit](QObject*, QEvent* e) {
        if (e->type() == QEvent::Resize)
            fit();
        return false;
    });
    QObject::connect(split_, &QSplitter::splitterMoved, guard_.get(),
                     [this] { paneDragged_ = true; });
    hook(split_->handle(1), [this, alive = alive_](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        // after the handle has taken its last position
        QTimer::singleShot(0, guard_.get(), [this, alive] {
            if (!*alive || !paneDragged_)
                return;
            paneDragged_ = false;
            paneFrame_->setHeight(pixelsToTwips(split_->sizes().value(1), true));
            if (paneFrame_->onResize)
                paneFrame_->onResize();
        });
        return false;
    });
}

// The pane's key: from outside the pane it opens the pane (by its label) and moves into it; from
// inside, it closes the pane and gives the focus back to the active child window, where it was.
void WindowView::switchPane(core::Label& label) {
    QWidget* focus = QApplication::focusWidget();
    if (!pane_ || !paneFirst_) {
        label.click();
        return;
    }
    if (pane_->isVisible() && focus && pane_->isAncestorOf(focus)) {
        auto alive = alive_;
        label.click();
        if (!*alive || pane_->isVisible())
            return;
        QMdiSubWindow* sub = mdi_->activeSubWindow();
        QWidget* back = sub && sub->widget() ? sub->widget()->focusWidget() : nullptr;
        if (back && back->isVisible() && back->isEnabled())
            back->setFocus(Qt::ShortcutFocusReason);
        else if (sub)
            sub->setFocus(Qt::ShortcutFocusReason);
        else
            mdi_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    if (!pane_->isVisible()) {
        auto alive = alive_;
        label.click();
        if (!*alive)
            return;
    }
    if (pane_->isVisible() && paneFirst_->isEnabled())
        paneFirst_->setFocus(Qt::ShortcutFocusReason);
}

void WindowView::bindAccessKeys() {
    if (!layout_)
        return;
    for (const AccessKey& k : layout_->keys) {
        auto* label = dynamic_cast<CaptionLabel*>(widget(k.label));
        QWidget* box = widget(k.box);
        if (!label || !box)
            continue;
        const QChar key = QChar(k.key).toUpper();
        label->setAccessKey(key);
        auto* shortcut = new QShortcut(
            QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.unicode()))),
            label);
        shortcut->setContext(Qt::WindowShortcut);  // inside the active child window only
        QObject::connect(shortcut, &QShortcut::activated, guard_.get(), [box] {
            if (box->isEnabled() && box->isVisible())
                box->setFocus(Qt::ShortcutFocusReason);
        });
    }
}

// Tab follows the window's visual order rather than the order the controls were made in.
void WindowView::orderTabs() {
    std::vector<QWidget*> order;
    collectTabOrder(body_->layout(), order);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void WindowView::arrangeTable(std::vector<core::Control*>& rest) {
    const Layout& l = *layout_;
    // Panels: names used as containers (or placed) that are not controls.
    auto containerOf = [&](std::string_view name) -> QWidget* {
        if (name.empty())
            return body_;
        if (QWidget* w = widget(name))
            return w;
        auto* panel = new QWidget(body_);
        panel->setObjectName(q(std::string(name)));
        auto* g = new QGridLayout(panel);
        g->setContentsMargins(0, 0, 0, 0);
        widgets_.emplace(std::string(name), panel);
        return panel;
    };
    for (const Place& p : l.places) {
        containerOf(p.in);
        if (!widget(p.name) && isTopLevelPlace(l, p.name))
            containerOf(p.name);
    }
    for (const Place& p : l.places) {
        QWidget* w = widget(p.name);
        QWidget* box = containerOf(p.in);
        if (!w || !box || w == box)
            continue;
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (!grid)
            continue;  // a control that is not a frame cannot hold others
        w->setParent(box);
        grid->addWidget(w, p.row, p.column, p.rowSpan, p.columnSpan, alignment(p.align));
        rest.erase(std::remove_if(rest.begin(), rest.end(),
                                  [&](core::Control* c) { return c->name() == p.name; }),
                   rest.end());
    }
}

// Controls without a place, in registration order: a label whose caption ends in ":" begins a
// row and the controls after it (up to the next such label) sit beside it; a frame holds the
// controls after it up to the next frame, button or such label; buttons form the last row.
void WindowView::arrangeAuto(QGridLayout* grid, int row, std::vector<core::Control*> controls) {
    constexpr size_t kMaxBeside = 8;
    auto caption = [](const core::Control* c) {
        auto* l = dynamic_cast<const core::Label*>(c);
        return l && !dynamic_cast<const core::Frame*>(c) && !l->caption().empty() &&
               l->caption().back() == ':';
    };
    auto ends = [&](const core::Control* c) {
        return dynamic_cast<const core::Frame*>(c) || dynamic_cast<const core::CommandButton*>(c) ||
               caption(c);
    };
    std::vector<QWidget*> buttons;
    for (size_t i = 0; i < controls.size(); ++i) {
        core::Control* c = controls[i];
        QWidget* w = widget(c->name());
        if (dynamic_cast<core::CommandButton*>(c)) {
            buttons.push_back(w);
            continue;
        }
        size_t j = i + 1;
        if (dynamic_cast<core::Frame*>(c)) {
            std::vector<core::Control*> inside;
            while (j < controls.size() && !ends(controls[j]))
                inside.push_back(controls[j++]);
            auto* frameGrid = static_cast<QGridLayout*>(w->layout());
            arrangeAuto(frameGrid, frameGrid->rowCount(), inside);
            grid->addWidget(w, row++, 0, 1, 2);
            i = j - 1;
            continue;
        }
        if (caption(c)) {
            grid->addWidget(w, row, 0);
            auto* beside = new QWidget(grid->parentWidget());
            auto* h = new QHBoxLayout(beside);
            h->setContentsMargins(0, 0, 0, 0);
            while (j < controls.size() && j - i <= kMaxBeside && !ends(controls[j]) &&
                   !dynamic_cast<core::ListBox*>(controls[j])) {
                QWidget* v = widget(controls[j++]->name());
                v->setParent(beside);
                h->addWidget(v);
            }
            h->addStretch(1);
            grid->addWidget(beside, row++, 1);
            i = j - 1;
            continue;
        }
        grid->addWidget(w, row++, 0, 1, 2);
    }
    if (!buttons.empty()) {
        auto* panel = new QWidget(grid->parentWidget());
        auto* h = new QHBoxLayout(panel);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch(1);
        for (QWidget* b : buttons) {
            b->setParent(panel);
            h->addWidget(b);
        }
        grid->addWidget(panel, row++, 0, 1, 2);
    }
}

void WindowView::applyWindowState() {
    if (!top_)
        return;
    top_->setWindowTitle(q(w_.caption()));
    if (everShown_)
        fitSize();
}

// Sizes the window as the model says (twips, frame included) or to its content. When the given
// height is less than the content's, rows that begin below it are cut off; a row that begins
// above it is always shown whole.
void WindowView::fitSize() {
    if (w_.kind() == core::WindowKind::Main) {
        if (w_.width() > 0 && w_.height() > 0) {
            top_->resize(twipsToPixels(w_.width(), false), twipsToPixels(w_.height(), true));
        }
        return;
    }
    body_->layout()->activate();
    const QSize natural = body_->sizeHint().expandedTo(body_->minimumSizeHint());
    QSize client = natural;
    if (w_.kind() == core::WindowKind::Child && w_.width() <= 0) {
        // Wide enough for the caption beside the title bar's buttons.
        const int title = top_->fontMetrics().horizontalAdvance(q(w_.caption()));
        client.setWidth(std::max(client.width(), title + 9 * top_->fontMetrics().height()));
    }
    bodyHeight_ = 0;
    if (w_.width() > 0) {
        client.setWidth(
            std::max(natural.width(), twipsToPixels(w_.width() - kFrameWidthTwips, false)));
    }
    if (w_.height() > 0) {
        const int given = twipsToPixels(w_.height() - kFrameHeightTwips, true);
        if (given >= natural.height()) {
            client.setHeight(given);
        } else {
            body_->resize(client.width(), natural.height());
            body_->layout()->setGeometry(QRect(0, 0, client.width(), natural.height()));
            int needed = 0;
            for (QObject* o : body_->children()) {
                auto* c = qobject_cast<QWidget*>(o);
                if (!c || c->isHidden() || c->y() >= given)
                    continue;
                needed = std::max(needed, c->geometry().bottom() + 1);
            }
            needed += body_->layout()->contentsMargins().bottom();
            client.setHeight(std::min(natural.height(), std::max(given, needed)));
            if (client.height() < natural.height())
                bodyHeight_ = natural.height();
        }
    }
    clip_->setMinimumSize(client);
    clip_->setMaximumSize(
        w_.kind() == core::WindowKind::Dialog ? client : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const QSize area = clip_->size().expandedTo(client);
    body_->setGeometry(0, 0, area.width(), bodyHeight_ > 0 ? bodyHeight_ : area.height());
    scroll_->updateGeometry();
    if (notices_) {
        // a notice shown or hidden just now counts at once
        notices_->layout()->invalidate();
        notices_->updateGeometry();
    }
    // The window is fitted to its content when first shown, when the logic gives it another
    // size, and when the content changes while the operator has left the window as fitted.
    const bool operatorSized = !fittedTop_.isEmpty() && top_->size() != fittedTop_;
    if (operatorSized && w_.width() == fittedWidth_ && w_.height() == fittedHeight_)
        return;
    fittedWidth_ = w_.width();
    fittedHeight_ = w_.height();
    page_->layout()->activate();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top_.data())) {
        sub->adjustSize();
    } else {
        top_->resize(top_->sizeHint().expandedTo(top_->minimumSizeHint()));
    }
    fitIntoRoom();
    fittedTop_ = top_->size();
}

// A window larger than the room it has (the main window's area for a child window, the screen
// for a dialog) is made as large as that room, and its content scrolls.
void WindowView::fitIntoRoom() {
    QSize room;
    auto* sub = qobject_cast<QMdiSubWindow*>(top_.data());
    if (sub) {
        if (!sub->mdiArea())
            return;
        room = sub->mdiArea()->viewport()->size();
    } else {
        room = clientRoom(top_);
    }
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // A scroll bar needed one way takes room the other way.
    QSize size = top_->size();
    const int bar = top_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (size.width() > room.width())
        size.rheight() += bar;
    if (size.height() > room.height())
        size.rwidth() += bar;
    size = size.boundedTo(room);
    if (size != top_->size())
        top_->resize(size);
    if (sub) {
        const QPoint p(std::clamp(sub->x(), 0, room.width() - size.width()),
                       std::clamp(sub->y(), 0, room.height() - size.height()));
        if (p != sub->pos())
            sub->move(p);
    }
}

void WindowView::show() {
    if (!top_)
        return;
    const bool first = !everShown_;
    everShown_ = true;
    if (first) {
        fitSize();
        if (w_.kind() == core::WindowKind::Dialog && w_.centred()) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QRect r(QPoint(0, 0), top_->size());
            r.moveCenter(screen.center());
            top_->move(std::max(r.left(), screen.left()), std::max(r.top(), screen.top()));
        } else if (w_.kind() == core::WindowKind::Main && (w_.width() <= 0 || w_.height() <= 0)) {
            const QSize room = clientRoom(top_);
            top_->resize(std::min(1000, room.width()), std::min(820, room.height()));
        }
    }
    top_->show();
    top_->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top_.data())) {
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        top_->activateWindow();
    }
}

void WindowView::giveFirstFocus() {
    if (modelFocus_)
        return;
    for (core::Control* c : w_.controls()) {
        if (!takesFocus(c))
            continue;
        QWidget* w = widget(c->name());
        if (!w || !w->isEnabled() || !w->isVisibleTo(top_))
            continue;
        if (dynamic_cast<core::OptionButton*>(c) && !(w->focusPolicy() & Qt::TabFocus))
            continue;  // a group is entered at its selected option
        if (bodyHeight_ > 0 && w->mapTo(body_, QPoint(0, 0)).y() >= clip_->height())
            continue;
        if (auto* tb = dynamic_cast<core::TextBox*>(c)) {
            tb->focus();  // the model moves the widget's focus through its observer
        } else {
            movingFocus_ = true;
            w->setFocus(Qt::OtherFocusReason);
            movingFocus_ = false;
        }
        return;
    }
}

void WindowView::modelFocusRequested(core::TextBox& tb, QWidget* edit) {
    core::TextBox* previous = modelFocus_;
    if (previous && previous != &tb) {
        modelFocus_ = nullptr;
        previous->blur();
        if (modelFocus_)
            return;  // the lost-focus rule took the focus back
    }
    modelFocus_ = &tb;
    movingFocus_ = true;
    edit->setFocus(Qt::OtherFocusReason);
    movingFocus_ = false;
}

void WindowView::widgetFocusIn(core::TextBox& tb, QWidget*) {
    if (movingFocus_ || modelFocus_ == &tb)
        return;
    if (core::TextBox* previous = modelFocus_) {
        modelFocus_ = nullptr;
        previous->blur();
    }
    tb.focus();
}

void WindowView::widgetFocusOut(core::TextBox& tb) {
    if (movingFocus_ || modelFocus_ != &tb)
        return;
    modelFocus_ = nullptr;
    tb.blur();
}

// Every typed key goes through the box's key filter before the line edit sees it: a discarded
// key never reaches it, a changed key is inserted in its place.
bool WindowView::keyPressed(core::TextBox& tb, QWidget* edit, QEvent* ev) {
    auto* k = static_cast<QKeyEvent*>(ev);
    const int typed = keyCode(*k);
    if (typed == 0)
        return false;
    auto alive = alive_;
    // The window sees the key first and may change or discard it.
    int key = typed;
    if (w_.onKeyPreview) {
        w_.onKeyPreview(key);
        if (!*alive)
            return true;
        if (key == 0)
            return true;
    }
    const int result = tb.filterKey(key);
    if (!*alive)
        return true;  // the key closed the window
    auto* e = static_cast<QLineEdit*>(edit);
    if (result == 27) {
        w_.escape();
        return true;
    }
    if (result == 0 || result == 13)
        return true;
    if (result == typed)
        return false;  // the line edit does what the key does
    if (e->isReadOnly())
        return true;
    if (result == 8) {
        e->backspace();
    } else if (result >= 32 && result != 127) {
        e->insert(QString(QChar(result)));
    } else {
        return true;
    }
    tb.setText(e->text().toStdString());
    return true;
}

}  // namespace ui
