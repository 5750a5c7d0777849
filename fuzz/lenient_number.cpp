// lenientNumber reads any text without failing: the value is finite, agrees
// with the strict reading wherever that one succeeds, and whatever follows the
// number (a unit, as in "900円") leaves it unchanged. A text that is a plain
// number reads as it shows.

#include "fuzzcheck.h"

#include "common/textconv.h"

#include <cmath>

using namespace Qt::StringLiterals;
using quillo::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = quillo::fuzz::textOf(data, size);
    const double value = quillo::lenientNumber(text);
    require(std::isfinite(value), "lenientNumber is finite", text);
    if (const auto strict = quillo::strictNumber(text)) {
        require(*strict == value, "lenientNumber agrees with strictNumber", text);
        require(quillo::readsAsShown(text), "a plain number reads as shown", text);
    }
    require(quillo::lenientNumber(text + u"円"_s) == value, "a unit after the number is ignored",
            text);
    return 0;
}
