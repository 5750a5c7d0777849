// strictTruth on any text: a number means what strictNumber reads (0 is
// false), ASCII letter case never matters, and blank text is no truth value.

#include "fuzzcheck.h"

#include "common/textconv.h"

using quillo::fuzz::require;

namespace {

QString swappedAsciiCase(const QString& text) {
    QString swapped = text;
    for (QChar& c : swapped) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    return swapped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = quillo::fuzz::textOf(data, size);
    const auto truth = quillo::strictTruth(text);
    if (const auto number = quillo::strictNumber(text))
        require(truth.has_value() && *truth == (*number != 0.0),
                "a number is true exactly when it is not 0", text);
    require(quillo::strictTruth(swappedAsciiCase(text)) == truth, "letter case does not matter",
            text);
    if (text.trimmed().isEmpty())
        require(!truth.has_value(), "blank text is no truth value", text);
    return 0;
}
