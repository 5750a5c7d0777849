#include "passwordrecord.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace quillo::password {
namespace {

const QString kMarker = u"$pbkdf2-sha256$"_s;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32; // SHA-256
// Beyond this a stored count is damage, not a setting: hashing it would
// freeze the prompt for minutes.
constexpr int kMaxIterations = 10'000'000;
constexpr qsizetype kMaxSaltBytes = 1024;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray hash(kHashBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                                     reinterpret_cast<unsigned char*>(hash.data()));
    if (ok != 1)
        qFatal("PBKDF2 failed"); // only when memory runs out
    return hash;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

std::optional<QByteArray> strictBase64(const QString& text) {
    auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty())
        return std::nullopt;
    return *decoded;
}

// The count as plain decimal digits, within bounds; no sign, blank or exponent.
int parsedIterations(const QString& text) {
    if (text.isEmpty() || text.size() > 9)
        return 0;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return 0;
    const int count = text.toInt();
    return count >= 1 && count <= kMaxIterations ? count : 0;
}

bool matchesHashRecord(const QString& entry, const QString& record) {
    const QStringList fields = record.mid(kMarker.size()).split(u'$');
    if (fields.size() != 3)
        return false;
    const int iterations = parsedIterations(fields[0]);
    const auto salt = strictBase64(fields[1]);
    const auto hash = strictBase64(fields[2]);
    if (iterations == 0 || !salt || salt->size() > kMaxSaltBytes || !hash ||
        hash->size() != kHashBytes)
        return false;
    return sameBytes(derive(entry, *salt, iterations), *hash);
}

} // namespace

QString makeRecord(const QString& password, int iterations) {
    Q_ASSERT(iterations >= 1 && iterations <= kMaxIterations);
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        qFatal("no random bytes for a password salt");
    return kMarker + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
           u'$' + QString::fromLatin1(derive(password, salt, iterations).toBase64());
}

bool matches(const QString& entry, const QString& storedRecord) {
    if (storedRecord.isEmpty())
        return entry.isEmpty();
    if (storedRecord.startsWith(kMarker))
        return matchesHashRecord(entry, storedRecord);
    return sameBytes(entry.toUtf8(), storedRecord.toUtf8());
}

QString recordForChange(const QString& newPassword) {
    return newPassword.isEmpty() ? QString() : makeRecord(newPassword);
}

} // namespace quillo::password
