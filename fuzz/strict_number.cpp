// strictNumber on any text, and numberToText of what it accepts and of any
// finite double (the first eight input bytes): the text has at most 15
// significant digits and no grouping, whole numbers below 1e15 are plain
// digits, and it reads back to the same value to 15 significant digits.

#include "fuzzcheck.h"

#include "common/textconv.h"

#include <cmath>
#include <cstring>

using quillo::fuzz::require;

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int significantDigits(const QString& text) {
    const qsizetype exponent = text.indexOf(u'E');
    int count = 0;
    bool leading = true;
    for (const QChar c : text.left(exponent < 0 ? text.size() : exponent)) {
        if (!isDigit(c))
            continue;
        if (leading && c == u'0')
            continue;
        leading = false;
        ++count;
    }
    return count;
}

bool plainDigits(const QString& text) {
    const QString digits = text.startsWith(u'-') ? text.mid(1) : text;
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits)
        if (!isDigit(c))
            return false;
    return true;
}

void writesAndReadsBack(double value) {
    const QString text = quillo::numberToText(value);
    require(significantDigits(text) <= 15, "numberToText writes at most 15 significant digits",
            text);
    require(!text.contains(u',') && !text.contains(u' '), "numberToText does not group", text);
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        require(plainDigits(text), "a whole number is written as plain digits", text);

    const auto back = quillo::strictNumber(text);
    require(back.has_value(), "strictNumber reads numberToText back", text);
    require(std::fabs(*back - value) <= 1e-14 * std::fabs(value),
            "numberToText keeps 15 significant digits", text);
    require(quillo::numberToText(*back) == text, "numberToText of the read-back value is the same",
            text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = quillo::fuzz::textOf(data, size);
    if (const auto value = quillo::strictNumber(text)) {
        require(std::isfinite(*value), "strictNumber gives finite values only", text);
        writesAndReadsBack(*value);
    }

    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        if (std::isfinite(raw))
            writesAndReadsBack(raw);
        else
            quillo::numberToText(raw); // must not crash either
    }
    return 0;
}
