/*
 * Builds and drives the help window: a bar with Back, Forward, Contents and a search box, over a
 * splitter holding the result list and a QTextBrowser that shows pages from the manual resource
 * folder. Each edit of the search box runs search(). The first search reads every page into
 * index_; each search ranks the pages holding all words and fills the list. Choosing a result or
 * pressing Enter opens a page, and each page change or search reruns markWords() to highlight the
 * words.
 */
#include "ui/help_browser.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

namespace {

// The preferred size is clamped to the screen at the end of the constructor; the splitter's first
// sizes also use kWidth.
constexpr int kWidth = 960;  // pixels; the screenshots in the pages are up to about 900 wide
constexpr int kHeight = 760;

// The windows F1 can be pressed in (the frame, its child windows and the dialogs) and their
// pages; the About box has none of its own.
struct WindowPage {
    std::string_view window;
    const char* page;
};
// The lookup is linear and the first match wins. A name not listed, such as the About box, gets
// index.html.
constexpr WindowPage kWindowPages[] = {
    {"frmMain", "main-window.html"},
    {"frmInsert", "main-window.html"},
    {"frmFound", "main-window.html"},
    {"frmConfig22", "kel2030.html"},
    {"frmConfig20", "kel20.html"},
    {"frmDefConfig", "quick-defaults.html"},
    {"frmSettings", "settings.html"},
    {"frmCheckPassword", "passwords.html"},
    {"frmpassword", "passwords.html"},
    {"frmConfirm", "kel2030.html"},  // Reset Dose in the KEL-20/30 window
    {"frmCalibrate", "calibration.html"},
    {"frmCalibMsg", "calibration.html"},
    {"frmDefSet1", "presets.html"},
    {"frmDefSet2", "presets.html"},
    {"frmDefSet3", "presets.html"},
    {"frmDefSet4", "presets.html"},
    {"frmDefSet5", "presets.html"},
    {"frmSimulator", "simulator.html"},
};

// Falls back to the file name when the page has no title or only whitespace.
QString titleOf(const QTextDocument& doc, const QString& file) {
    const QString t = doc.metaInformation(QTextDocument::DocumentTitle).trimmed();
    return t.isEmpty() ? file : t;
}

}  // namespace

QUrl ManualUrl(const QString& page) {
    // With kManualFolder ":/manual", "index.html" gives "qrc:/manual/index.html".
    return QUrl(QStringLiteral("qrc") + QString::fromLatin1(kManualFolder) + QChar('/') + page);
}

QString HelpPageOf(std::string_view window) {
    for (const WindowPage& p : kWindowPages) {
        if (p.window == window)
            return QString::fromLatin1(p.page);
    }
    return QStringLiteral("index.html");
}

QStringList ManualPages() {
    return QDir(QString::fromLatin1(kManualFolder))
        .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

HelpBrowser::HelpBrowser() : window_(std::make_unique<QWidget>(nullptr, Qt::Window)) {
    QWidget* w = window_.get();
    w->setObjectName(QStringLiteral("helpBrowser"));
    w->setWindowTitle(QStringLiteral("TKV-3/80 Help"));

    auto* bar = new QHBoxLayout;
    // Each button is parented to the window, gets its shortcut, and shows it in the tooltip in the
    // platform's own notation.
    const auto button = [&](const QString& name, const QString& text, const QKeySequence& key) {
        auto* b = new QToolButton(w);
        b->setObjectName(name);
        b->setText(text);
        b->setShortcut(key);
        b->setToolTip(text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                      QChar(')'));
        bar->addWidget(b);
        return b;
    };
    back_ = button(QStringLiteral("helpBack"), QStringLiteral("Back"), QKeySequence::Back);
    forward_ =
        button(QStringLiteral("helpForward"), QStringLiteral("Forward"), QKeySequence::Forward);
    QToolButton* home = button(QStringLiteral("helpContents"), QStringLiteral("Contents"),
                               QKeySequence(Qt::ALT | Qt::Key_Home));
    bar->addStretch(1);
    // The "&" gives the label an Alt mnemonic, and the buddy sends that focus to the search box.
    auto* label = new QLabel(QStringLiteral("&Search:"), w);
    searchBox_ = new QLineEdit(w);
    searchBox_->setObjectName(QStringLiteral("helpSearch"));
    searchBox_->setPlaceholderText(QStringLiteral("words to look for"));
    searchBox_->setClearButtonEnabled(true);
    searchBox_->setMinimumWidth(220);
    label->setBuddy(searchBox_);
    hits_ = new QLabel(w);
    hits_->setObjectName(QStringLiteral("helpHits"));
    bar->addWidget(label);
    bar->addWidget(searchBox_);
    bar->addWidget(hits_);

    auto* split = new QSplitter(Qt::Horizontal, w);
    results_ = new QListWidget(split);
    results_->setObjectName(QStringLiteral("helpResults"));
    // The list stays hidden until a search with at least one word.
    results_->hide();
    browser_ = new QTextBrowser(split);
    browser_->setObjectName(QStringLiteral("helpPage"));
    browser_->setOpenExternalLinks(false);
    // Only the page stretches when the window grows; the list starts 260 pixels wide and the page
    // 700.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({260, kWidth - 260});

    auto* column = new QVBoxLayout(w);
    column->addLayout(bar);
    column->addWidget(split, 1);

    QObject::connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    QObject::connect(home, &QToolButton::clicked, browser_,
                     [this] { browser_->setSource(ManualUrl(QStringLiteral("index.html"))); });
    // sourceChanged fires on every page change, Back and Forward included, so the title and marks
    // follow the page.
    QObject::connect(browser_, &QTextBrowser::sourceChanged, browser_, [this] { sourceChanged(); });
    QObject::connect(browser_, &QTextBrowser::historyChanged, browser_, [this] {
        back_->setEnabled(browser_->isBackwardAvailable());
        forward_->setEnabled(browser_->isForwardAvailable());
    });
    QObject::connect(searchBox_, &QLineEdit::textChanged, searchBox_,
                     [this](const QString& text) { search(text); });
    // Enter: the next place of the words on this page, or the best page when this is none.
    QObject::connect(searchBox_, &QLineEdit::returnPressed, searchBox_, [this] { findNext(); });
    QObject::connect(results_, &QListWidget::itemActivated, results_,
                     [this](QListWidgetItem* item) { openResult(results_->row(item)); });
    QObject::connect(results_, &QListWidget::itemClicked, results_,
                     [this](QListWidgetItem* item) { openResult(results_->row(item)); });
    // Both start disabled because there is no history yet; historyChanged keeps them in step after
    // that.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the room is taken to be exactly the preferred size.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    w->resize(std::min(kWidth, room.width()), std::min(kHeight, room.height()));
}

HelpBrowser::~HelpBrowser() = default;

QWidget* HelpBrowser::window() const {
    return window_.get();
}

void HelpBrowser::open(const QString& page, bool search) {
    const QUrl url = ManualUrl(page);
    // Loading only a different URL keeps the scroll position and history when the page already
    // shown is asked for.
    if (browser_->source() != url)
        browser_->setSource(url);
    // Only the minimized bit is cleared, so a maximized window stays maximized before it is shown
    // and brought to the front.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (search) {
        searchBox_->setFocus(Qt::ShortcutFocusReason);
        // Selecting the old text lets new typing replace the previous search.
        searchBox_->selectAll();
    } else {
        browser_->setFocus(Qt::OtherFocusReason);
    }
}

void HelpBrowser::loadIndex() {
    // The index is built once. Pages that cannot be opened are left out and are never searched.
    if (!index_.empty())
        return;
    for (const QString& file : ManualPages()) {
        QFile f(QString::fromLatin1(kManualFolder) + QChar('/') + file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(f.readAll()));
        // Plain text, lower-cased, so markup never matches and the search ignores case.
        index_.push_back({file, titleOf(doc, file), doc.toPlainText().toLower()});
    }
}

void HelpBrowser::search(const QString& words) {
    // Words are split on spaces only, with runs of spaces ignored. An empty search hides the list
    // and clears the marks.
    words_ = words.toLower().split(QChar(' '), Qt::SkipEmptyParts);
    results_->clear();
    if (words_.isEmpty()) {
        results_->hide();
        hits_->clear();
        markWords();
        return;
    }
    loadIndex();
    struct Hit {
        const Page* page;
        qsizetype count;
    };
    std::vector<Hit> hits;
    // A page counts only if every word occurs in it, and it is ranked by the sum of all counts.
    // For "dose reset", a page with dose 3 times and reset once scores 4; a page with dose 5 times
    // and no reset is left out.
    for (const Page& p : index_) {
        qsizetype count = 0;
        bool all = true;
        for (const QString& word : words_) {
            const qsizetype n = p.text.count(word);
            all = all && n > 0;
            count += n;
        }
        if (all)
            hits.push_back({&p, count});
    }
    // Stable sorting keeps the alphabetical order of index_ among pages with equal counts.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.count > b.count; });
    for (const Hit& h : hits) {
        auto* item = new QListWidgetItem(h.page->title, results_);
        item->setToolTip(h.page->title);
        // The file name in UserRole is what openResult loads and what findNext compares with the
        // page shown.
        item->setData(Qt::UserRole, h.page->file);
    }
    results_->show();
    hits_->setText(hits.empty()       ? QStringLiteral("no page holds these words")
                   : hits.size() == 1 ? QStringLiteral("1 page")
                                      : QStringLiteral("%1 pages").arg(hits.size()));
    markWords();
}

void HelpBrowser::openResult(int row) {
    const QListWidgetItem* item = results_->item(row);
    // A row out of range gives no item and nothing happens.
    if (!item)
        return;
    results_->setCurrentRow(row);
    browser_->setSource(ManualUrl(item->data(Qt::UserRole).toString()));
    markWords();
    // Starting from the top puts the first place of the first word in view.
    browser_->moveCursor(QTextCursor::Start);
    if (!words_.isEmpty())
        browser_->find(words_.first());
}

void HelpBrowser::findNext() {
    if (words_.isEmpty() || results_->count() == 0)
        return;
    // The shown page's file name is matched against the results to tell whether it holds the
    // words.
    const QString file = browser_->source().fileName();
    for (int row = 0; row < results_->count(); ++row) {
        if (results_->item(row)->data(Qt::UserRole).toString() == file) {
            // this page holds the words: on to their next place, round the end
            if (!browser_->find(words_.first())) {
                browser_->moveCursor(QTextCursor::Start);
                browser_->find(words_.first());
            }
            return;
        }
    }
    // The page shown is not among the results, so the best-ranked one opens.
    openResult(0);
}

void HelpBrowser::sourceChanged() {
    const QString title = browser_->documentTitle().trimmed();
    window_->setWindowTitle(title.isEmpty() ? QStringLiteral("TKV-3/80 Help")
                                            : QStringLiteral("TKV-3/80 Help - ") + title);
    markWords();
}

// Every place of the searched words on the page shown gets a yellow background.
void HelpBrowser::markWords() {
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* doc = browser_->document();
    for (const QString& word : words_) {
        // Each find without flags ignores case and continues after the previous match until it
        // returns a null cursor. The list replaces all earlier marks, so with no words it clears
        // them.
        for (QTextCursor c = doc->find(word); !c.isNull(); c = doc->find(word, c)) {
            QTextEdit::ExtraSelection s;
            s.cursor = c;
            s.format.setBackground(QColor(255, 236, 128));
            marks.push_back(s);
        }
    }
    browser_->setExtraSelections(marks);
}

}  // namespace ui
