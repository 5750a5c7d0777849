/*
 * Prepares the head office's database and tells how this shop stands with it. runHeadOffice takes
 * exactly one word, reads the settings file and passes what it found to init or status. init needs
 * the settings, loads the plugin and asks the server for the schema upgrade; status does without
 * them and without a connection, from the store opened read-only. Each step's result is checked
 * before the next, and the first failure gives the exit code.
 */
#include "headofficecommand.h"

#include "app/commandline.h"
#include "app/headofficeplugin.h"
#include "app/startup.h"
#include "common/datetimetext.h"
#include "headoffice/headofficesettings.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "store/settingsstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace quillo {

namespace {

const QString kCommand = u"headoffice"_s;

void say(const QString& text) {
    std::fputs((text + u'\n').toUtf8().constData(), stdout);
}

// A moment the outbox keeps in UTC, as the owner reads it: local time.
QString localMoment(const QString& utc) {
    // A text ending in Z is read as UTC: 2024-05-31T23:30:00Z is 08:30 on 1 June for an owner in
    // Japan. What cannot be read as a date is shown as it stands.
    const QDateTime moment = QDateTime::fromString(utc, Qt::ISODate);
    return moment.isValid() ? momentText(moment.toLocalTime()) : utc;
}

int init(const HeadOfficeSettings& settings) {
    // Declared before opened, so that the session is destroyed before the plugin whose driver made
    // it.
    HeadOfficePlugin plugin(pluginFolders());
    HeadOfficeDriver* driver = plugin.driver();
    if (!driver)
        return failed(Result::failed(Failure::Other, plugin.notLoaded()), kCommand);
    HeadOfficeDriver::Opened opened = driver->open(settings);
    if (!opened)
        return failed(opened, kCommand);
    // Read before the upgrade only for the message: with 2 before and 3 after it names both, with
    // 3 and 3 it says the version stays.
    const ServerSchema before = opened.session->schema();
    if (!before)
        return failed(before, kCommand);
    const ServerSchema after = opened.session->upgradeSchema();
    if (!after)
        return failed(after, kCommand);
    if (before.version == after.version)
        say(u"本社のデータベースは版 "_s + QString::number(after.version) + u" のままです"_s);
    else
        say(u"本社のデータベースを版 "_s + QString::number(before.version) + u" から版 "_s +
            QString::number(after.version) + u" にしました"_s);
    return kExitDone;
}

int status(const std::optional<HeadOfficeSettings>& settings) {
    if (settings)
        say(u"本社："_s + describeHeadOffice(*settings));
    else
        say(u"本社は設定されていません（"_s + headOfficeSettingsPath() + u"）"_s);
    const auto opened = SettingsStore::openReadOnly(defaultStorePath());
    if (!opened.store)
        return failed(opened, kCommand);
    // The id the head office keys this shop's rows by, and exports take.
    Result read;
    const QString shopId = opened.store->ledger().shopId(read);
    if (!read)
        return failed(read, kCommand);
    say(u"この店舗のID："_s + shopId);
    const Outbox::State state = opened.store->outbox().state();
    if (!state)
        return failed(state, kCommand);
    // The oldest waiting moment is shown only with a count above 0; with nothing waiting there is
    // none to name.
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
    return kExitDone;
}

} // namespace

QStringList headOfficeUsage() {
    return {
        u"init"_s,
        u"    本社のデータベースの表を作り、新しい版にします (make or upgrade the head office's"
        u" tables)"_s,
        u"status"_s,
        u"    この店舗のID、本社への送信待ち、最後の送信とエラーを表示します (the shop's id, what"
        u" waits for the head office, the last success and error)"_s,
        u"    設定ファイル (settings): ${XDG_CONFIG_HOME:-~/.config}/quillo/headoffice.conf"_s};
}

int runHeadOffice(const QStringList& arguments, char** argv) {
    if (arguments.size() != 1 || (arguments[0] != u"init"_s && arguments[0] != u"status"_s))
        return failed(Result::failed(Failure::Usage,
                                     u"headoffice の後に init か status を指定してください"_s),
                      kCommand);
    int appArgc = 1;
    QCoreApplication app(appArgc, argv);
    app.setApplicationName(u"quillo"_s);
    const HeadOfficeSettingsRead read = readHeadOfficeSettings(headOfficeSettingsPath());
    if (!read)
        return failed(read, kCommand);
    // status also takes missing settings and says so; a settings file that could not be read has
    // already ended both commands above.
    if (arguments[0] == u"status"_s)
        return status(read.settings);
    if (!read.settings)
        return failed(headOfficeNotSet(), kCommand);
    return init(*read.settings);
}

} // namespace quillo
