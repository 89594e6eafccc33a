// tkv3-80: configures electronic personal dosimeters through a TKV-3 reader.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>

#include "app/options.h"
#include "app/program.h"
#include "cli/command_line.h"
#include "core/version.h"

namespace {

// The words after the program's name. Before the window system has taken its own options
// (-platform NAME, -style NAME...) off the command line, single-dash words are left out: the
// first look only answers --help, --version and plain mistakes.
std::vector<std::string> words(int argc, char** argv, bool withSingleDash) {
    std::vector<std::string> w;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--")
            options = false;
        const bool singleDash = word.size() > 1 && word[0] == '-' && word[1] != '-';
        if (withSingleDash || !options || !singleDash || word == "-h")
            w.push_back(word);
    }
    return w;
}

// Answers --help and --version, and a mistake: the exit status. None: the program runs.
std::optional<int> answered(const app::ParsedOptions& parsed) {
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tkv3-80: %s\n", parsed.error.c_str());
        return cli::kUsageError;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", cli::VersionLine("tkv3-80").c_str());
        return 0;
    }
    return std::nullopt;
}

// Makes --dir FOLDER the working directory. False, with the reason shown, when it cannot be.
bool enterFolder(const std::string& dir) {
    const QString path =
        QString::fromStdString(app::ExpandHome(dir, QDir::homePath().toStdString()));
    if (QDir().mkpath(path) && QDir::setCurrent(path))
        return true;
    const QString text =
        QStringLiteral("The working folder %1 cannot be created or entered.").arg(path);
    std::fprintf(stderr, "tkv3-80: %s\n", text.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("** ERROR **"), text);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Help, the version and mistakes are answered before any window system is needed.
    if (const auto status = answered(app::ParseOptions(words(argc, argv, false))))
        return *status;

    QApplication qt(argc, argv);  // takes Qt's own options (-platform, -style...) off argv
    QApplication::setApplicationName(QStringLiteral("tkv3-80"));
    QApplication::setApplicationDisplayName(QStringLiteral("TKV-3/80"));
    QApplication::setApplicationVersion(QString::fromUtf8(core::BuildVersion()));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window ends the program
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/tkv3-80.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    const app::ParsedOptions parsed = app::ParseOptions(words(argc, argv, true));
    if (const auto status = answered(parsed))
        return *status;
    if (!parsed.options.dir.empty() && !enterFolder(parsed.options.dir))
        return 1;

    app::Program program(parsed.options);
    if (!program.start())
        return 0;
    return QApplication::exec();
}
