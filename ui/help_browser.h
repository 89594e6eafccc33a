#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>
#include <QUrl>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;
class QWidget;

namespace ui {

// The operator's manual is compiled into the program as a resource under this folder, so the
// help browser finds it wherever the program is installed or run from, and always the edition
// that belongs to the program.
inline constexpr const char* kManualFolder = ":/manual";

// The URL of a page of the manual ("index.html").
QUrl ManualUrl(const QString& page);
// The manual's pages (file names), in alphabetical order.
QStringList ManualPages();
// The page that describes the window named `window` ("frmConfig22"); the contents for a window
// without a page of its own.
QString HelpPageOf(std::string_view window);

// The help browser: a window of its own beside the program's windows, showing the manual's
// pages with Back, Forward and Contents, and a search box that lists the pages holding every
// word typed and marks the words on the page shown.
class HelpBrowser {
  public:
    HelpBrowser();
    ~HelpBrowser();
    HelpBrowser(const HelpBrowser&) = delete;
    HelpBrowser& operator=(const HelpBrowser&) = delete;

    // Shows `page` and brings the window up; with `search` the search box gets the focus.
    void open(const QString& page, bool search);

    // Lists the pages that hold every word of `words` (any case), the pages with most hits
    // first, and marks the words on the page shown.
    void search(const QString& words);
    // Opens the page of the search result `row` with the words marked and the first one in
    // view.
    void openResult(int row);

    QWidget* window() const;
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QListWidget* results() const { return results_; }

  private:
    struct Page {
        QString file;
        QString title;
        QString text;  // what the page says, lower case
    };
    void loadIndex();
    void sourceChanged();
    void markWords();
    void findNext();

    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QListWidget* results_ = nullptr;
    QLabel* hits_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    std::vector<Page> index_;  // read at the first search
    QStringList words_;        // the words searched for, lower case
};

}  // namespace ui
