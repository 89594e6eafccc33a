// tkv3-80: configures electronic personal dosimeters through a TKV-3 reader.
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "app/options.h"
#include "app/program.h"

namespace {
std::vector<std::string> words(int argc, char** argv) {
    std::vector<std::string> w;
    for (int i = 1; i < argc; ++i)
        w.emplace_back(argv[i]);
    return w;
}
}  // namespace

int main(int argc, char** argv) {
    // Help and mistakes are answered before any window system is needed.
    const app::ParsedOptions early = app::ParseOptions(words(argc, argv));
    if (!early.error.empty()) {
        std::fprintf(stderr, "tkv3-80: %s\n", early.error.c_str());
        return 2;
    }
    if (early.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }

    QApplication qt(argc, argv);  // takes Qt's own options (-platform, -style...) off argv
    QApplication::setApplicationName(QStringLiteral("tkv3-80"));
    QApplication::setApplicationDisplayName(QStringLiteral("TKV-3/80"));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window ends the program
    const app::ParsedOptions parsed = app::ParseOptions(words(argc, argv));

    app::Program program(parsed.options);
    if (!program.start())
        return 0;
    return QApplication::exec();
}
