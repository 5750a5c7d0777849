#include "passwordrecord.h"

#include <QByteArray>
#include <QStringList>
#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace quillo::password {
namespace {

// libcrypto is opened on the first password check or change, not at start:
// loading a shared library this size maps and relocates all of it, a twentieth
// of the start screen's memory, for prompts most runs never show.
struct Crypto {
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
    decltype(&CRYPTO_memcmp) compare = nullptr;
};

template <class F> F symbol(void* library, const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

const Crypto& crypto() {
    static const Crypto loaded = [] {
        Crypto c;
        // The library the program was built against, by its fixed name.
        void* library = dlopen(QUILLO_LIBCRYPTO_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            qFatal("cannot load %s: %s", QUILLO_LIBCRYPTO_SONAME, dlerror());
        c.pbkdf2 = symbol<decltype(c.pbkdf2)>(library, "PKCS5_PBKDF2_HMAC");
        c.sha256 = symbol<decltype(c.sha256)>(library, "EVP_sha256");
        c.randomBytes = symbol<decltype(c.randomBytes)>(library, "RAND_bytes");
        c.compare = symbol<decltype(c.compare)>(library, "CRYPTO_memcmp");
        if (!c.pbkdf2 || !c.sha256 || !c.randomBytes || !c.compare)
            qFatal("%s lacks the password functions", QUILLO_LIBCRYPTO_SONAME);
        return c;
    }();
    return loaded;
}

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
    const int ok = crypto().pbkdf2(secret.constData(), int(secret.size()),
                                   reinterpret_cast<const unsigned char*>(salt.constData()),
                                   int(salt.size()), iterations, crypto().sha256(), kHashBytes,
                                   reinterpret_cast<unsigned char*>(hash.data()));
    if (ok != 1)
        qFatal("PBKDF2 failed"); // only when memory runs out
    return hash;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() &&
           crypto().compare(a.constData(), b.constData(), size_t(a.size())) == 0;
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
    if (crypto().randomBytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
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
