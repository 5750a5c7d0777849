/*
 * Connects the shop's store to the head office: start reads the settings, loads the plugin, takes
 * the shop's id and builds the link, and from then on the store's commits are passed to that link.
 * Without settings it ends silently, before the plugin is loaded.
 */
#include "headofficeplugin.h"

#include "headoffice/headofficesettings.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "ui/messageservice.h"

using namespace Qt::StringLiterals;

namespace quillo {

HeadOfficePlugin::HeadOfficePlugin(QStringList folders)
    : m_plugin(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN_FILE), std::move(folders)) {}

QString HeadOfficePlugin::notLoaded() const {
    return u"本社との接続プラグイン "_s + m_plugin.fileName() +
           u" を読み込めません（libpq5 が入っているか確認してください）"_s;
}

// The listener holds a bare pointer to the link, so it is taken off before the members, the link
// among them, are destroyed. The store has to outlive this object.
ShopHeadOffice::~ShopHeadOffice() {
    if (m_store)
        m_store->setCommitListener({});
}

void ShopHeadOffice::start(SettingsStore& store, const QString& settingsPath,
                           MessageService& messages) {
    const auto cannot = [&messages](const QString& why) {
        messages.notice(
            why + u"\n本社への送信はしていません。お店の記録はいつもどおり続けられます。"_s,
            NoticeIcon::Warning);
    };
    const HeadOfficeSettingsRead read = readHeadOfficeSettings(settingsPath);
    if (!read)
        return cannot(read.error);
    if (!read.settings)
        return;
    HeadOfficeDriver* driver = m_plugin.driver();
    if (!driver)
        return cannot(m_plugin.notLoaded());
    Result status;
    const QString shopId = store.ledger().shopId(status);
    if (!status)
        return cannot(status.error);
    m_link = std::make_unique<HeadOfficeLink>(store.path(), *driver, *read.settings, shopId);
    m_store = &store;
    store.setCommitListener([link = m_link.get()] { link->changed(); });
    m_link->start();
}

} // namespace quillo
