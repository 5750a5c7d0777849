// password::matches with any entry and stored record (input: the entry, a NUL
// byte, the record): it never crashes, an empty record opens only for an
// empty entry, and a plain record only for the same text. A fresh record made
// for the entry opens with it; the same record damaged in a way the input
// picks never does.

#include "fuzzcheck.h"

#include "admin/passwordrecord.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <cstring>

using namespace Qt::StringLiterals;
using quillo::fuzz::require;
namespace password = quillo::password;

namespace {

// Cheap enough to hash several records per input.
constexpr int kFewIterations = 2;

// Counts high enough to take milliseconds or more per input: the fuzzer would
// crawl on them without learning anything new.
bool slowToHash(const QString& record, const QString& marker) {
    if (!record.startsWith(marker))
        return false;
    bool number = false;
    const qint64 count = record.mid(marker.size()).section(u'$', 0, 0).toLongLong(&number);
    return number && count > 1000;
}

// Fields of a record: "", the scheme, the count, the salt, the hash.
enum Field { Scheme = 1, Count = 2, Salt = 3, Hash = 4 };

QString withBitFlipped(const QString& base64, quint32 pick) {
    QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    const qsizetype at = qsizetype(pick % quint32(bytes.size()));
    bytes[at] = char(bytes[at] ^ (1 << ((pick >> 8) % 8)));
    return QString::fromLatin1(bytes.toBase64());
}

// The record damaged in one of several ways, each chosen so that the result
// can no longer stand for the same count, salt and hash.
QString damaged(const QString& record, quint32 pick) {
    QStringList fields = record.split(u'$');
    const quint32 where = pick >> 3;
    switch (pick % 6) {
    case 0: { // one character replaced by one that no field may hold
        static const QChar strangers[] = {u'*', u' ', u'$', QChar(0), QChar(0x3042)};
        QString text = record;
        QChar& at = text[qsizetype(where % quint32(text.size()))];
        const QChar stranger = strangers[(where >> 8) % 5];
        at = at == stranger ? QChar(u'*') : stranger;
        return text;
    }
    case 1: { // one such character inserted
        QString text = record;
        text.insert(qsizetype(where % quint32(text.size() + 1)), u'*');
        return text;
    }
    case 2: // cut short, by more than the padding of the hash
        return record.left(1 + qsizetype(where % quint32(record.size() - 2)));
    case 3:
        fields[Salt] = withBitFlipped(fields[Salt], where);
        return fields.join(u'$');
    case 4:
        fields[Hash] = withBitFlipped(fields[Hash], where);
        return fields.join(u'$');
    default:
        fields[Count] = QString::number(kFewIterations + 1 + where % 100);
        return fields.join(u'$');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const auto* nul = static_cast<const char*>(std::memchr(text, 0, size));
    const qsizetype entrySize = nul ? qsizetype(nul - text) : qsizetype(size);
    const QString entry = QString::fromUtf8(text, entrySize);
    const QString stored =
        nul ? QString::fromUtf8(nul + 1, qsizetype(size) - entrySize - 1) : QString();

    const QString fresh = password::makeRecord(entry, kFewIterations);
    const QStringList freshFields = fresh.split(u'$');
    require(freshFields.size() == 5, "a record has its four fields", fresh);
    const QString marker = u'$' + freshFields[Scheme] + u'$';

    if (!slowToHash(stored, marker)) {
        const bool opens = password::matches(entry, stored);
        if (stored.isEmpty())
            require(opens == entry.isEmpty(), "an empty record opens only for an empty entry",
                    entry);
        else if (!stored.startsWith(marker))
            require(opens == (entry.toUtf8() == stored.toUtf8()),
                    "a plain record opens only for the same text", stored);
    }

    require(password::matches(entry, fresh), "a fresh record opens with its password", fresh);
    const QString broken =
        damaged(fresh, qHash(QByteArrayView(text, qsizetype(size)), size_t(0x9e3779b9)));
    require(broken == entry || !password::matches(entry, broken), "a damaged record never opens",
            broken);
    return 0;
}
