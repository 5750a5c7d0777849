#pragma once
// Shared by the fuzz targets: the input as text, and a broken property as a
// finding. A failed property aborts, so libFuzzer keeps the input as a crash.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quillo::fuzz {

// Outside text reaches the program as UTF-8: typed, stored or read back.
inline QString textOf(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The text with control characters escaped, to show it on one line.
inline QByteArray printable(const QString& text) {
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += "\\x" +
                   QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

inline void require(bool holds, const char* property, const QString& detail = {}) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n  value: \"%s\"\n", property,
                 printable(detail).constData());
    std::abort();
}

} // namespace quillo::fuzz
