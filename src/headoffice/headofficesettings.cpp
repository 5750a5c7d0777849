#include "headofficesettings.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The client library's own TLS modes, so that its documentation serves.
const QStringList kSslModes = {u"disable"_s, u"allow"_s,     u"prefer"_s,
                               u"require"_s, u"verify-ca"_s, u"verify-full"_s};

Result refused(const QString& path, const QString& why) {
    return Result::failed(Failure::Other,
                          u"本社の設定ファイル "_s + path + u" を使えません（"_s + why + u"）"_s);
}

QString* field(HeadOfficeSettings& settings, const QString& key) {
    if (key == u"host"_s)
        return &settings.host;
    if (key == u"port"_s)
        return &settings.port;
    if (key == u"database"_s)
        return &settings.database;
    if (key == u"user"_s)
        return &settings.user;
    if (key == u"sslmode"_s)
        return &settings.sslMode;
    if (key == u"password"_s)
        return &settings.password;
    if (key == u"sslcert"_s)
        return &settings.sslCert;
    if (key == u"sslkey"_s)
        return &settings.sslKey;
    if (key == u"sslrootcert"_s)
        return &settings.sslRootCert;
    return nullptr;
}

} // namespace

QString headOfficeSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/quillo/headoffice.conf"_s;
}

HeadOfficeSettingsRead readHeadOfficeSettings(const QString& path) {
    HeadOfficeSettingsRead read;
    QFile file(path);
    if (!file.exists())
        return read;
    if (!file.open(QIODevice::ReadOnly)) {
        static_cast<Result&>(read) = refused(path, file.errorString());
        return read;
    }
    // The file as opened, not as a second look at the path might find it.
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0) {
        static_cast<Result&>(read) = refused(path, QString::fromLocal8Bit(std::strerror(errno)));
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        static_cast<Result&>(read) = refused(path, u"普通のファイルではありません"_s);
        return read;
    }
    if (info.st_uid != ::geteuid()) {
        static_cast<Result&>(read) = refused(path, u"このユーザーのファイルではありません"_s);
        return read;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        static_cast<Result&>(read) = refused(path, u"持ち主以外も読み書きできます。chmod 600 "_s +
                                                       path + u" としてください"_s);
        return read;
    }

    HeadOfficeSettings settings;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = QString::number(i + 1) + u"行目"_s;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            static_cast<Result&>(read) = refused(path, where + u"に「キー = 値」がありません"_s);
            return read;
        }
        const QString key = line.left(equals).trimmed();
        QString* value = field(settings, key);
        if (!value) {
            static_cast<Result&>(read) =
                refused(path, where + u"の「"_s + key + u"」は知らないキーです"_s);
            return read;
        }
        *value = line.mid(equals + 1).trimmed();
    }

    if (settings.host.isEmpty() || settings.database.isEmpty() || settings.user.isEmpty()) {
        static_cast<Result&>(read) = refused(path, u"host、database、user は必須です"_s);
        return read;
    }
    bool numeric = false;
    const int port = settings.port.toInt(&numeric);
    if (!settings.port.isEmpty() && (!numeric || port < 1 || port > 65535)) {
        static_cast<Result&>(read) = refused(path, u"port は 1〜65535 の数です"_s);
        return read;
    }
    // Unset, the connection is encrypted and the server's name checked
    // against its certificate: the shop's password crosses the internet.
    if (settings.sslMode.isEmpty())
        settings.sslMode = u"verify-full"_s;
    if (!kSslModes.contains(settings.sslMode)) {
        static_cast<Result&>(read) =
            refused(path, u"sslmode は "_s + kSslModes.join(u", "_s) + u" のどれかです"_s);
        return read;
    }
    if (settings.sslCert.isEmpty() != settings.sslKey.isEmpty()) {
        static_cast<Result&>(read) = refused(path, u"sslcert と sslkey は両方とも必要です"_s);
        return read;
    }
    read.settings = settings;
    return read;
}

Result headOfficeNotSet() {
    return Result::failed(Failure::Other, u"本社が設定されていません。"_s +
                                              headOfficeSettingsPath() +
                                              u" に host、database、user などを書いてください"_s);
}

QString describeHeadOffice(const HeadOfficeSettings& settings) {
    QString signIn = settings.sslCert.isEmpty() ? QString() : u"証明書 "_s + settings.sslCert;
    if (!settings.password.isEmpty())
        signIn += (signIn.isEmpty() ? QString() : u"、"_s) + u"パスワード"_s;
    if (signIn.isEmpty())
        signIn = u"サーバーの設定による"_s;
    return settings.user + u"@"_s + settings.host +
           (settings.port.isEmpty() ? QString() : u":"_s + settings.port) + u"/"_s +
           settings.database + u"（TLS "_s + settings.sslMode + u"、認証："_s + signIn + u"）"_s;
}

} // namespace quillo
