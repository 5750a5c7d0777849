#include "headofficeplugin.h"

using namespace Qt::StringLiterals;

namespace quillo {

HeadOfficePlugin::HeadOfficePlugin()
    : m_plugin(QStringLiteral(QUILLO_HEAD_OFFICE_PLUGIN_FILE), pluginFolders()) {}

QString HeadOfficePlugin::notLoaded() const {
    return u"本社との接続プラグイン "_s + m_plugin.fileName() +
           u" を読み込めません（libpq5 が入っているか確認してください）"_s;
}

} // namespace quillo
