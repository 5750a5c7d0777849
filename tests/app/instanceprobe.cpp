// The program's start-up with a message service that prints each message to
// standard output instead of waiting for a click, so a test can start many
// copies at once and see which ones were refused.
// Usage: instanceprobe <store file> <log folder>

#include "app/startup.h"
#include "ui/messageservice.h"

#include <QApplication>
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
    QApplication app(argc, argv);
    quillo::prepareApplication(app);
    quillo::StartupOptions options;
    options.storePath = QString::fromLocal8Bit(argv[1]);
    options.logDir = QString::fromLocal8Bit(argv[2]);
    PrintingMessages messages;
    return quillo::runQuillo(app, options, messages);
}
