// The program's own start, with a message service that prints each message to
// standard output instead of waiting for a click, so a test can start many
// copies at once and see which ones were refused, and what a start told.
// Usage: instanceprobe <store file> <log folder>

#include "app/startup.h"
#include "ui/messageservice.h"

#include <cstdio>

namespace {

class PrintingMessages final : public quillo::MessageService {
public:
    void notice(const QString& text, quillo::NoticeIcon icon) override {
        std::printf("%s%s\n", icon == quillo::NoticeIcon::Warning ? "warning: " : "",
                    text.toUtf8().constData());
        std::fflush(stdout);
    }
    bool confirm(const QString& text, const QString&, quillo::DefaultButton) override {
        notice(text, quillo::NoticeIcon::None);
        return false;
    }
    void report(const QString&, const QStringList& lines) override {
        notice(lines.join(u'\n'), quillo::NoticeIcon::None);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const QString storePath = QString::fromLocal8Bit(argv[1]);
    const QString logDir = QString::fromLocal8Bit(argv[2]);
    PrintingMessages messages;
    // The program itself takes no arguments: it sees only its name.
    int programArgc = 1;
    return quillo::programMain(
        programArgc, argv,
        [&](quillo::StartupOptions& options) {
            options.storePath = storePath;
            options.logDir = logDir;
        },
        &messages);
}
