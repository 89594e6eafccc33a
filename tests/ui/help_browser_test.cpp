/*
 * Tests the help manual and the browser that shows it. The first part checks the installed HTML
 * files themselves: every page has a title, every link and image resolves inside the manual
 * folder, every anchor exists, no file goes unused, and each window name maps to an existing page.
 * The rest drives the browser a QtHost opens through showHelp or the F1 shortcut: following the
 * contents links, word search with marked hits, and F1 from an MDI child and from a modal dialog.
 * Small core::Window subclasses supply a frame, a child and a dialog under the names the page map
 * knows.
 */
#include "ui/help_browser.h"

#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include "core/controls.h"
#include "core/window.h"
#include "ui/qt_host.h"

namespace {

// Joins kManualFolder and `name` with '/', the same way for every lookup here.
QString manualFile(const QString& name) {
    return QString::fromLatin1(ui::kManualFolder) + QChar('/') + name;
}

// Returns an empty string when the file cannot be opened; callers treat empty as a failure.
QString readPage(const QString& name) {
    QFile f(manualFile(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The targets of the page's links and images, as written.
QStringList targetsOf(const QString& html) {
    QStringList out;
    // Only double-quoted href and src values are captured, so single-quoted or unquoted attributes
    // are not checked. Being static, the pattern is compiled once.
    static const QRegularExpression ref(QStringLiteral(R"((?:href|src)\s*=\s*"([^"]*)\")"));
    for (auto it = ref.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

TEST(HelpManual, EveryLinkAndImageOfEveryPageResolvesAndEveryFileIsUsed) {
    const QStringList pages = ui::ManualPages();
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    ASSERT_GE(pages.size(), 10);
    // index.html counts as used from the start, because it is the entry page and no page has to
    // link to it.
    std::set<QString> used{QStringLiteral("index.html")};
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString html = readPage(page);
        ASSERT_FALSE(html.isEmpty());
        QTextDocument doc;
        doc.setHtml(html);
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).trimmed().isEmpty());
        for (const QString& target : targetsOf(html)) {
            SCOPED_TRACE(target.toStdString());
            // the manual stands alone: no address outside it
            EXPECT_FALSE(target.contains(QChar(':'))) << "not a page of the manual";
            // For "kel20.html#x" the file is "kel20.html" and the anchor is "x"; for "#x" the file
            // is empty, so the name falls back to the current page.
            const qsizetype hash = target.indexOf(QChar('#'));
            const QString file = hash < 0 ? target : target.left(hash);
            const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
            const QString name = file.isEmpty() ? page : file;
            EXPECT_FALSE(name.contains(QChar('/')));  // one folder, as installed in the program
            ASSERT_TRUE(QFile::exists(manualFile(name)));
            used.insert(name);
            if (!anchor.isEmpty()) {
                // The anchor must appear exactly as id="..." in double quotes; any other spelling
                // fails.
                EXPECT_TRUE(readPage(name).contains(QStringLiteral("id=\"%1\"").arg(anchor)));
            }
        }
    }
    // nothing stored that no page shows
    for (const QString& f : QDir(QString::fromLatin1(ui::kManualFolder)).entryList(QDir::Files))
        EXPECT_TRUE(used.count(f)) << f.toStdString() << " is used by no page";
}

class HelpBrowserTest : public ::testing::Test {
  protected:
    // Releasing the host's views after each test keeps one test's windows out of the next.
    void TearDown() override { host.releaseViews(); }
    ui::QtHost host;
};

TEST_F(HelpBrowserTest, ContentsOpensTheBrowserAtTheContentsAndEveryLinkThereOpensAPage) {
    host.showHelp("index.html", false);
    ui::HelpBrowser* help = host.helpBrowser();
    ASSERT_NE(help, nullptr);
    QTextBrowser* b = help->browser();
    EXPECT_TRUE(help->window()->isVisible());
    EXPECT_EQ(b->source(), ui::ManualUrl(QStringLiteral("index.html")));
    EXPECT_EQ(b->documentTitle(), QStringLiteral("Contents"));
    EXPECT_EQ(help->window()->windowTitle(), QStringLiteral("TKV-3/80 Help - Contents"));
    EXPECT_FALSE(help->results()->isVisible());

    // every link on the contents page, followed as the browser follows it
    QStringList links;
    // This walks the rendered text fragments and keeps each anchorHref once, in order, so links
    // are taken as QTextBrowser sees them rather than as the raw HTML has them.
    for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !links.contains(href))
                links << href;
        }
    }
    EXPECT_GE(links.size(), 10);
    const QUrl contents = b->source();
    for (const QString& href : links) {
        SCOPED_TRACE(href.toStdString());
        // Each href is resolved against the contents URL, and the browser goes back to the
        // contents after every page.
        const QUrl url = contents.resolved(QUrl(href));
        b->setSource(url);
        EXPECT_EQ(b->source(), url);
        EXPECT_FALSE(b->documentTitle().isEmpty());
        // More than 200 characters of plain text guards against a page that loads but is nearly
        // empty.
        EXPECT_GT(b->toPlainText().size(), 200);
        b->setSource(contents);
    }

    // asked again, the same window comes back at the contents
    b->setSource(ui::ManualUrl(QStringLiteral("settings.html")));
    host.showHelp("index.html", false);
    EXPECT_EQ(host.helpBrowser(), help);
    EXPECT_EQ(b->source(), contents);
}

TEST_F(HelpBrowserTest, SearchListsThePagesHoldingEveryWordAndMarksThemOnThePage) {
    host.showHelp("index.html", true);
    ui::HelpBrowser* help = host.helpBrowser();
    ASSERT_NE(help, nullptr);
    QListWidget* results = help->results();

    help->searchBox()->setText(QStringLiteral("Calibration FIELD"));  // any case
    ASSERT_GT(results->count(), 0);
    EXPECT_TRUE(results->isVisible());
    bool calibrationPage = false;
    // Each hit's file name sits in the item's Qt::UserRole data; the page's plain text,
    // lower-cased, must hold both words.
    for (int row = 0; row < results->count(); ++row) {
        const QString file = results->item(row)->data(Qt::UserRole).toString();
        QTextDocument doc;
        doc.setHtml(readPage(file));
        const QString text = doc.toPlainText().toLower();
        EXPECT_TRUE(text.contains(QStringLiteral("calibration")) &&
                    text.contains(QStringLiteral("field")))
            << file.toStdString();
        calibrationPage = calibrationPage || file == QStringLiteral("calibration.html");
    }
    EXPECT_TRUE(calibrationPage);

    // Opening the first hit loads its page, marks the words with extra selections and selects a
    // hit with the text cursor.
    help->openResult(0);
    const QString first = results->item(0)->data(Qt::UserRole).toString();
    EXPECT_EQ(help->browser()->source(), ui::ManualUrl(first));
    EXPECT_FALSE(help->browser()->extraSelections().isEmpty());
    EXPECT_TRUE(help->browser()->textCursor().hasSelection());

    // One word that no page holds leaves zero rows and puts the helpHits label's message in their
    // place.
    help->searchBox()->setText(QStringLiteral("calibration zzyzx"));
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(help->window()->findChild<QLabel*>(QStringLiteral("helpHits"))->text(),
              QStringLiteral("no page holds these words"));

    // Clearing the search hides the results and removes the marks from the page.
    help->searchBox()->clear();
    EXPECT_FALSE(results->isVisible());
    EXPECT_TRUE(help->browser()->extraSelections().isEmpty());
}

struct Frame : core::Window {
    explicit Frame(core::Host& h)
        : core::Window(h, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main) {}
    core::MenuItem mnuHelp{*this, "mnuHelp", "&Help"};
};

// The window name is passed in so the test picks which entry of the page map F1 reaches.
struct Child : core::Window {
    Child(core::Host& h, std::string name)
        : core::Window(h, std::move(name), "KEL-20/30 Configuration", core::WindowKind::Child) {}
    core::CommandButton Cancel{*this, "Cancel", "&Close"};
};

// A settings dialog whose Cancel is pressed by Escape.
struct Settings : core::Window {
    // setCancelButton makes Escape press cmdCancel, whose handler unloads the dialog and so ends
    // its modal show.
    explicit Settings(core::Host& h)
        : core::Window(h, "frmSettings", "TKV-3/80 Settings", core::WindowKind::Dialog) {
        setCancelButton(&cmdCancel);
        cmdCancel.onClick = [this] { unload(); };
    }
    core::TextBox txtPort{*this, "txtPort"};
    core::CommandButton cmdCancel{*this, "cmdCancel", "&Cancel"};
};

TEST(HelpManual, EachWindowF1ReachesHasItsPage) {
    const struct {
        const char* window;
        const char* page;
    } cases[] = {
        {"frmMain", "main-window.html"},
        {"frmInsert", "main-window.html"},
        {"frmConfig22", "kel2030.html"},
        {"frmConfig20", "kel20.html"},
        {"frmDefConfig", "quick-defaults.html"},
        {"frmSettings", "settings.html"},
        {"frmCheckPassword", "passwords.html"},
        {"frmpassword", "passwords.html"},
        {"frmConfirm", "kel2030.html"},
        {"frmCalibrate", "calibration.html"},
        {"frmCalibMsg", "calibration.html"},
        {"frmDefSet1", "presets.html"},
        {"frmDefSet5", "presets.html"},
        {"frmSimulator", "simulator.html"},
        {"frmAbout", "index.html"},
        {"frmNone", "index.html"},
    };
    // Several windows share one page, and a name the map does not know, such as frmNone, falls
    // back to index.html; each mapped file must also exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(ui::HelpPageOf(c.window), QString::fromLatin1(c.page));
        EXPECT_TRUE(QFile::exists(manualFile(ui::HelpPageOf(c.window))));
    }
}

TEST_F(HelpBrowserTest, F1InTheMainWindowOpensThePageOfTheChildWindowInUse) {
    Frame main(host);
    main.show();
    // F1 is a QShortcut named helpKey on the frame's widget, bound to QKeySequence::HelpContents.
    auto* f1 = host.widget(main)->findChild<QShortcut*>(QStringLiteral("helpKey"));
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->key(), QKeySequence(QKeySequence::HelpContents));

    emit f1->activated();  // no child window yet: the frame's own page
    ASSERT_NE(host.helpBrowser(), nullptr);
    EXPECT_EQ(host.helpBrowser()->browser()->source(),
              ui::ManualUrl(QStringLiteral("main-window.html")));

    Child config(host, "frmConfig22");
    config.load();
    // Pending events are run after the child loads, before it is made the active subwindow.
    QApplication::processEvents();
    // host.widget(config) must be the child's QMdiSubWindow; qobject_cast gives null otherwise.
    host.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(host.widget(config)));
    emit f1->activated();
    EXPECT_EQ(host.helpBrowser()->browser()->source(),
              ui::ManualUrl(QStringLiteral("kel2030.html")));
    config.unload();
    main.unload();
}

// F1 in a modal dialog opens the dialog's page, and the help browser takes the keyboard while
// the dialog waits; Escape still closes the dialog. With the frame shown and before there is one
// (the first run's settings).
TEST_F(HelpBrowserTest, F1InAModalDialogOpensItsPageInABrowserThatTakesInputMeanwhile) {
    // Runs once with the frame shown and once with no frame, as on the first run's settings.
    for (const bool withFrame : {true, false}) {
        SCOPED_TRACE(withFrame ? "with the frame" : "before the frame");
        Frame main(host);
        if (withFrame)
            main.show();
        Settings settings(host);
        bool checked = false;
        // show(true) blocks in the dialog's modal loop, so the checks are queued with a zero timer
        // to run inside that loop. The lambda ends by pressing Escape, which returns control to
        // show. An ASSERT in the lambda leaves only the lambda, so `checked` stays false and the
        // outer expectation reports it.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_F1);
            ui::HelpBrowser* help = host.helpBrowser();
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->browser()->source(), ui::ManualUrl(QStringLiteral("settings.html")));
            // typed into the browser's window, as the operator's keys arrive
            help->searchBox()->setFocus();
            for (const char c : std::string("password"))
                QTest::keyClick(help->window()->windowHandle(), c);
            EXPECT_EQ(help->searchBox()->text(), QStringLiteral("password"));
            EXPECT_GT(help->results()->count(), 0);
            EXPECT_TRUE(settings.loaded());
            // While the browser took input, the dialog stayed loaded and was still the active
            // modal widget.
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            checked = true;
            // The dialog is made active again so Escape reaches it and not the browser.
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        });
        settings.show(true);
        EXPECT_TRUE(checked);
        EXPECT_FALSE(settings.loaded());
        // With no frame shown, `main` may never have loaded, so it is unloaded only when loaded()
        // says so.
        if (main.loaded())
            main.unload();
        // The views are released so the second round starts without the first round's windows.
        host.releaseViews();
    }
}

}  // namespace
