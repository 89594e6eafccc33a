#include "ui/qt_host.h"

#include <algorithm>
#include <cmath>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>

#include "ui/help_browser.h"
#include "ui/window_view.h"

namespace ui {

namespace {

QMessageBox::Icon qtIcon(core::Icon i) {
    switch (i) {
        case core::Icon::Critical:
            return QMessageBox::Critical;
        case core::Icon::Question:
            return QMessageBox::Question;
        case core::Icon::Exclamation:
            return QMessageBox::Warning;
        case core::Icon::Information:
            return QMessageBox::Information;
        case core::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;  // what closing the box answers
    // what Enter answers; NoButton leaves it to Qt (the first accepting button)
    QMessageBox::StandardButton preset = QMessageBox::NoButton;
};

ButtonSet qtButtons(core::Buttons b) {
    using B = QMessageBox;
    switch (b) {
        case core::Buttons::Ok:
            return {B::Ok, B::Ok};
        case core::Buttons::OkCancel:
            return {B::Ok | B::Cancel, B::Cancel};
        case core::Buttons::YesNo:
            // the program's yes/no questions reset a dose or append to a file: Enter says No
            return {B::Yes | B::No, B::No, B::No};
        case core::Buttons::YesNoCancel:
            return {B::Yes | B::No | B::Cancel, B::Cancel};
        case core::Buttons::RetryCancel:
            return {B::Retry | B::Cancel, B::Cancel};
        case core::Buttons::AbortRetryIgnore:
            return {B::Abort | B::Retry | B::Ignore, B::Abort};
    }
    return {B::Ok, B::Ok};
}

QMessageBox::StandardButton standardButtonOf(core::Answer a) {
    switch (a) {
        case core::Answer::Ok:
            return QMessageBox::Ok;
        case core::Answer::Cancel:
            return QMessageBox::Cancel;
        case core::Answer::Yes:
            return QMessageBox::Yes;
        case core::Answer::No:
            return QMessageBox::No;
        case core::Answer::Retry:
            return QMessageBox::Retry;
        case core::Answer::Abort:
            return QMessageBox::Abort;
        case core::Answer::Ignore:
            return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

core::Answer answerOf(QMessageBox::StandardButton b) {
    switch (b) {
        case QMessageBox::Cancel:
            return core::Answer::Cancel;
        case QMessageBox::Yes:
            return core::Answer::Yes;
        case QMessageBox::No:
            return core::Answer::No;
        case QMessageBox::Retry:
            return core::Answer::Retry;
        case QMessageBox::Abort:
            return core::Answer::Abort;
        case QMessageBox::Ignore:
            return core::Answer::Ignore;
        default:
            return core::Answer::Ok;
    }
}

}  // namespace

int twipsToPixels(int twips, bool vertical) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? (vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

int pixelsToTwips(int pixels, bool vertical) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? (vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX()) : 96.0;
    return static_cast<int>(std::lround(pixels * 1440.0 / dpi));
}

QtHost::QtHost() {
    clock_.start();
}

QtHost::~QtHost() {
    if (busy_)
        QApplication::restoreOverrideCursor();
    for (auto& [w, loop] : modalLoops_)
        loop->quit();
    views_.clear();
}

double QtHost::now() {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

core::DateTime QtHost::localTime() {
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime h = t.time();
    return {d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

// Runs what is pending; with nothing pending, sleeps in the event dispatcher until an event
// arrives or a single-shot timer ends the wait after maxWaitSeconds.
void QtHost::processEvents(double maxWaitSeconds) {
    if (maxWaitSeconds <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    const double ms = std::ceil(std::min(maxWaitSeconds, 86400.0) * 1000.0);
    limit.start(static_cast<int>(ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtHost::updateWindows() {
    if (updatingWindows_)
        return;
    // Paint and window-system events only: clicks, keys and closes wait for the read to end,
    // and a timer falling due meanwhile misses its tick (see startTimer).
    updatingWindows_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    updatingWindows_ = false;
}

core::Answer QtHost::message(const core::Message& m) {
    QString text = QString::fromStdString(m.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    QString title = QString::fromStdString(m.title);
    if (title.isEmpty())
        title = QGuiApplication::applicationDisplayName();
    const ButtonSet set = qtButtons(m.buttons);
    // Over the modal dialog that asked, else over the program's frame.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent && mainWindow_)
        parent = widget(*mainWindow_);
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(qtIcon(m.icon), title, text, set.buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(set.escape);
    if (set.preset != QMessageBox::NoButton)
        box.setDefaultButton(set.preset);
    // a message that names its default button overrides the preset
    if (m.defaultButton > 1) {
        const std::vector<core::Answer> order = core::ButtonAnswers(m.buttons);
        if (static_cast<size_t>(m.defaultButton) <= order.size())
            box.setDefaultButton(standardButtonOf(order[static_cast<size_t>(m.defaultButton) - 1]));
    }
    // The hourglass belongs to the conversation, not to the message box.
    if (busy_)
        QApplication::restoreOverrideCursor();
    box.exec();
    if (busy_)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QAbstractButton* clicked = box.clickedButton();
    const QMessageBox::StandardButton b = clicked ? box.standardButton(clicked) : set.escape;
    return answerOf(b == QMessageBox::NoButton ? set.escape : b);
}

std::string QtHost::chooseFileToWrite(const std::string& title, const std::string& suggested) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // The file is appended to, so choosing an existing one needs no warning.
    const QString path = QFileDialog::getSaveFileName(parent, QString::fromStdString(title),
                                                      QString::fromStdString(suggested), QString(),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    return path.toStdString();
}

std::string QtHost::chooseFileToReplace(const std::string& title, const std::string& suggested) {
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    return QFileDialog::getSaveFileName(parent, QString::fromStdString(title),
                                        QString::fromStdString(suggested))
        .toStdString();
}

namespace {
// The user's settings of the program, whatever the application's name says.
QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tkv3-80"),
                     QStringLiteral("tkv3-80"));
}
}  // namespace

std::string QtHost::preference(const std::string& key) {
    return userSettings().value(QString::fromStdString(key)).toString().toStdString();
}

void QtHost::setPreference(const std::string& key, const std::string& value) {
    QSettings settings = userSettings();
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

void QtHost::beep() {
    QApplication::beep();
}

namespace {

// F1 in `window` (a shortcut named "helpKey") runs `open`.
void AddHelpKey(QWidget* window, std::function<void()> open) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
    f1->setObjectName(QStringLiteral("helpKey"));
    QObject::connect(f1, &QShortcut::activated, f1, std::move(open));
}

}  // namespace

void QtHost::helpForActiveWindow() {
    std::string name = mainWindow_ ? mainWindow_->name() : std::string();
    const QMdiArea* area = mdiArea();
    const QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    for (const auto& [w, v] : views_) {
        if (active && v->topLevel() == active)
            name = w->name();
    }
    showHelp(HelpPageOf(name).toStdString(), false);
}

void QtHost::showHelp(const std::string& page, bool search) {
    if (!help_)
        help_ = std::make_unique<HelpBrowser>();
    help_->open(QString::fromStdString(page), search);
}

// The pointer is a state, not a count: setting it twice needs one reset.
void QtHost::setBusyCursor(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
}

core::TimerId QtHost::startTimer(int intervalMs, std::function<void()> tick) {
    const core::TimerId id = nextTimer_++;
    auto t = std::make_unique<QTimer>();
    t->setInterval(std::max(intervalMs, 1));
    QObject::connect(t.get(), &QTimer::timeout, t.get(), [this, tick = std::move(tick)] {
        if (!updatingWindows_)
            tick();
    });
    t->start();
    timers_[id] = std::move(t);
    return id;
}

void QtHost::stopTimer(core::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    QTimer* t = it->second.release();
    timers_.erase(it);
    t->stop();
    t->deleteLater();  // the tick running now may be this timer's
}

void QtHost::windowLoaded(core::Window& w) {
    if (w.kind() == core::WindowKind::Hidden || views_.count(&w))
        return;
    auto view = std::make_unique<WindowView>(w, findLayout(w.name()), mdiArea());
    view->onCloseRequested = [&w] { w.unload(); };
    if (w.kind() == core::WindowKind::Main) {
        mainWindow_ = &w;
        // F1 in the frame: the page of the child window in use, else the frame's
        AddHelpKey(view->topLevel(), [this] { helpForActiveWindow(); });
        view->onSubWindowActivated = [this](QMdiSubWindow* s) {
            for (auto& [win, v] : views_) {
                if (v->topLevel() == s) {
                    activate(v->window());
                    return;
                }
            }
        };
    }
    if (w.kind() == core::WindowKind::Dialog) {
        // F1 in a dialog: its own page, in a window the dialog does not block
        AddHelpKey(view->topLevel(),
                   [this, page = HelpPageOf(w.name()).toStdString()] { showHelp(page, false); });
    }
    views_[&w] = std::move(view);
    // A child window shows itself once its load handler has run.
    if (w.kind() == core::WindowKind::Child)
        deferShow(w);
}

void QtHost::deferShow(core::Window& w) {
    QTimer::singleShot(0, queued_.get(), [this, &w] {
        WindowView* v = view(w);
        if (!v || v->everShown() || !w.loaded())
            return;
        v->show();
        activate(w);
        if (WindowView* again = view(w))
            again->giveFirstFocus();
    });
}

void QtHost::windowShown(core::Window& w, bool modal) {
    WindowView* v = view(w);
    if (!v)
        return;
    const bool first = !v->everShown();
    // Modal to the frame that owns the dialog: the help browser and the simulator panel stay
    // usable. A dialog shown before there is a frame (the first run's settings) blocks no other
    // window, as the only others then are those two.
    if (modal)
        v->topLevel()->setWindowModality(Qt::WindowModal);
    v->show();
    if (first || w.kind() == core::WindowKind::Child)
        activate(w);
    if (WindowView* again = view(w))
        again->giveFirstFocus();
    if (!modal || !w.loaded())
        return;
    QEventLoop loop;
    modalLoops_[&w] = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoops_.erase(&w);
}

void QtHost::activate(core::Window& w) {
    if (w.kind() == core::WindowKind::Child) {
        if (activeChild_ == &w)
            return;
        activeChild_ = &w;
    }
    w.activate();
}

void QtHost::windowUnloaded(core::Window& w) {
    if (activeChild_ == &w)
        activeChild_ = nullptr;
    auto loop = modalLoops_.find(&w);
    if (loop != modalLoops_.end())
        loop->second->quit();
    if (&w == mainWindow_) {
        // The child windows go with the frame that holds them.
        for (auto it = views_.begin(); it != views_.end();) {
            if (it->first->kind() == core::WindowKind::Child) {
                it = views_.erase(it);
            } else {
                ++it;
            }
        }
        mainWindow_ = nullptr;
        views_.erase(&w);
        if (onMainUnloaded)
            onMainUnloaded();
        return;
    }
    WindowView* v = view(w);
    QPointer<QWidget> owner = v && v->topLevel() ? v->topLevel()->parentWidget() : nullptr;
    views_.erase(&w);
    // The frame that owned a closed dialog takes the keyboard back, not another top-level
    // window such as the simulator panel.
    if (owner && owner->isVisible())
        owner->activateWindow();
}

void QtHost::releaseViews() {
    for (auto& [w, loop] : modalLoops_)
        loop->quit();
    views_.clear();
    help_.reset();
    mainWindow_ = nullptr;
    activeChild_ = nullptr;
}

WindowView* QtHost::view(const core::Window& w) const {
    auto it = views_.find(&w);
    return it == views_.end() ? nullptr : it->second.get();
}

QWidget* QtHost::widget(const core::Window& w) const {
    WindowView* v = view(w);
    return v ? v->topLevel() : nullptr;
}

QMdiArea* QtHost::mdiArea() const {
    if (!mainWindow_)
        return nullptr;
    WindowView* v = view(*mainWindow_);
    return v ? v->mdiArea() : nullptr;
}

}  // namespace ui
