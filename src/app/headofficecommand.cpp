#include "headofficecommand.h"

#include "app/headofficeplugin.h"
#include "app/startup.h"
#include "common/datetimetext.h"
#include "headoffice/headofficesettings.h"
#include "store/outbox.h"
#include "store/sqlite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quillo {

const char* const kHeadOfficeUsage =
    "  quillo headoffice init  本社のデータベースの表を作る・新しい版にします\n"
    "                         (create or upgrade the head office's tables)\n"
    "  quillo headoffice status 本社への送信待ち、最後の成功とエラーを表示します\n"
    "                         (what waits for the head office, the last success and error)\n";

namespace {

enum Exit { Done = 0, Failed = 1, Usage = 2, StoreUnreadable = 3 };

void say(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
}

int fail(const QString& message, int code = Failed) {
    std::fprintf(stderr, "quillo: %s\n", message.toUtf8().constData());
    return code;
}

// A moment the outbox keeps in UTC, as the owner reads it: local time.
QString localMoment(const QString& utc) {
    const QDateTime moment = QDateTime::fromString(utc, Qt::ISODate);
    return moment.isValid() ? momentText(moment.toLocalTime()) : utc;
}

int init(const HeadOfficeSettings& settings) {
    HeadOfficePlugin plugin;
    HeadOfficeDriver* driver = plugin.driver();
    if (!driver)
        return fail(plugin.notLoaded());
    HeadOfficeDriver::Opened opened = driver->open(settings);
    if (!opened)
        return fail(opened.error);
    const ServerSchema before = opened.session->schema();
    if (!before)
        return fail(before.error);
    const ServerSchema after = opened.session->upgradeSchema();
    if (!after)
        return fail(after.error);
    if (before.version == after.version)
        say(u"本社のデータベースは版 "_s + QString::number(after.version) + u" のままです"_s);
    else
        say(u"本社のデータベースを版 "_s + QString::number(before.version) + u" から版 "_s +
            QString::number(after.version) + u" にしました"_s);
    return Done;
}

int status(const std::optional<HeadOfficeSettings>& settings) {
    if (settings)
        say(u"本社："_s + describeHeadOffice(*settings));
    else
        say(u"本社は設定されていません（"_s + headOfficeSettingsPath() + u"）"_s);
    const QString path = defaultStorePath();
    sqlite::Connection db;
    if (!QFileInfo(path).isFile() || !db.openReadOnly(path) ||
        !db.exec("PRAGMA busy_timeout = 2000"))
        return fail(u"設定データを読み込めません（"_s + path + u"）"_s, StoreUnreadable);
    const Outbox::State state = Outbox(db).state();
    if (!state)
        return fail(state.error, StoreUnreadable);
    if (!state.enabled)
        say(u"送信：まだ始まっていません（本社を設定してから Quillo を起動すると始まります）"_s);
    else if (state.waiting == 0)
        say(u"送信待ち：なし"_s);
    else
        say(u"送信待ち："_s + QString::number(state.waiting) + u"件（"_s +
            localMoment(state.oldestWaitingAt) + u" から）"_s);
    say(u"最後の送信："_s +
        (state.lastSuccessAt.isEmpty() ? u"なし"_s : localMoment(state.lastSuccessAt)));
    if (!state.lastError.isEmpty())
        say(u"最後のエラー："_s + localMoment(state.lastErrorAt) + u" "_s + state.lastError);
    return Done;
}

} // namespace

int runHeadOfficeCommand(const QStringList& args) {
    if (args.size() != 1 || (args[0] != u"init"_s && args[0] != u"status"_s)) {
        std::fprintf(stderr, "quillo: headoffice の後に init か status を指定してください\n\n%s",
                     kHeadOfficeUsage);
        return Usage;
    }
    int argc = 1;
    char name[] = "quillo";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    app.setApplicationName(u"quillo"_s);
    const HeadOfficeSettingsRead read = readHeadOfficeSettings(headOfficeSettingsPath());
    if (!read)
        return fail(read.error, Usage);
    if (args[0] == u"status"_s)
        return status(read.settings);
    if (!read.settings)
        return fail(u"本社が設定されていません。"_s + headOfficeSettingsPath() +
                        u" に host、database、user などを書いてください"_s,
                    Usage);
    return init(*read.settings);
}

} // namespace quillo
