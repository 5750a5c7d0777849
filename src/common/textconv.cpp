#include "textconv.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Length of the number that starts at text[pos], or 0 when none does.
// Accepts: sign? digits* ('.' digits*)? ([eE] sign? digits+)? with at least one
// digit in the mantissa.
qsizetype numberLength(const QString& text, qsizetype pos) {
    qsizetype i = pos;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && isDigit(text[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i - pos;
}

// A number of numberLength's form, or QString::number's, read as the C
// locale writes it, whatever the process locale; nothing for a text of any
// other form, or out of a double's range (a value too small to be told from
// zero included, as QString::toDouble tells it). The figures of a grid read
// some hundreds of these at every open, where toDouble's checks for the names
// of infinity took most of the time.
std::optional<double> toFiniteDouble(QStringView number) {
    if (!number.empty() && number.front() == u'+')
        number = number.sliced(1);
    char ascii[64];
    if (number.empty() || number.size() > qsizetype(sizeof ascii))
        return std::nullopt;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const char16_t c = number[i].unicode();
        if (!(isDigit(c) || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
            return std::nullopt;
        ascii[i] = char(c);
    }
    double value = 0;
    const char* end = ascii + number.size();
    const auto [stop, error] = std::from_chars(ascii, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

double lenientNumber(const QString& text) {
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            compact.append(c);
    const qsizetype len = numberLength(compact, 0);
    if (len == 0)
        return 0.0;
    return toFiniteDouble(QStringView(compact).left(len)).value_or(0.0);
}

bool readsAsShown(const QString& text) {
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    const qsizetype len = numberLength(text, begin);
    if (len > 0 && !toFiniteDouble(QStringView(text).mid(begin, len)))
        return false;
    // A digit of any script after the number belongs to a number the reading
    // stopped short of, or to a second one.
    const QList<uint> rest = QStringView(text).sliced(begin + len).toUcs4();
    return std::none_of(rest.cbegin(), rest.cend(), [](uint c) { return QChar::isDigit(c); });
}

std::optional<double> strictNumber(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const qsizetype len = numberLength(text, begin);
    if (len == 0 || begin + len != end)
        return std::nullopt;
    return toFiniteDouble(QStringView(text).mid(begin, len));
}

std::optional<int> wholeNumberIn(const QString& text, int low, int high) {
    const auto number = strictNumber(text);
    // In range first: only then is the cast to a whole number defined.
    if (!number || !(*number >= low && *number <= high) || *number != double(int(*number)))
        return std::nullopt;
    return int(*number);
}

QString numberToText(double value) {
    if (!std::isfinite(value))
        return u"0"_s;
    if (value == 0.0)
        return u"0"_s; // no "-0"
    // 15 significant digits in the C locale's form; %G style gives 1.5E+20 for
    // magnitudes that need an exponent. At the very top of the range 15 digits
    // round up past the largest double, so fewer are used there.
    for (int digits = 15; digits > 1; --digits) {
        const QString text = QString::number(value, 'G', digits);
        if (toFiniteDouble(text))
            return text;
    }
    return QString::number(value, 'G', 1);
}

QString truthToText(bool value) {
    return value ? u"True"_s : u"False"_s;
}

std::optional<bool> strictTruth(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = strictNumber(text))
        return *number != 0.0;
    return std::nullopt;
}

} // namespace quillo
