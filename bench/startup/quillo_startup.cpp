// The program's own start-up, quitting once the start screen has painted.
// Usage: bench_startup_quillo <store file> [--seed]
// --seed writes a one-name roster first, so the start screen opens without
// its first-run message (which would wait for a click).

#include "app/startup.h"
#include "store/keys.h"
#include "store/settingsstore.h"

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store file> [--seed]\n", argv[0]);
        return 2;
    }
    const QString storePath = QString::fromLocal8Bit(argv[1]);
    if (argc > 2 && QByteArrayView(argv[2]) == "--seed") {
        auto opened = quillo::SettingsStore::open(storePath);
        return opened.store && opened.store->writeValue(quillo::keys::name(1), u"山田"_s) ? 0 : 1;
    }

    // The program itself takes no arguments: it sees only its name.
    int programArgc = 1;
    return quillo::programMain(programArgc, argv, [&](quillo::StartupOptions& options) {
        options.storePath = storePath;
        options.quitWhenShown = true;
    });
}
