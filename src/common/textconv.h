#pragma once
// The text conversions every screen uses: stored values are texts, and the
// screens turn them into numbers and truth values (and back) through these.

#include <QString>
#include <optional>

namespace quillo {

// The leading numeric part of the text; blanks anywhere are ignored and the
// result is 0 when the text does not begin with a number ("900円" -> 900).
// Never fails. A number too large for a double also reads as 0.
double lenientNumber(const QString& text);

// Whether lenientNumber reads the number the text plainly shows. It does not
// when a digit follows the number it reads: after a digit-group separator
// ("1,000" reads 1), a blank ("900 50" reads 90050) or in full-width digits
// ("１０００" reads 0); nor when the number is too large to read. A unit after
// the number ("900円") and a text that shows no number at all ("", "abc")
// read as shown.
bool readsAsShown(const QString& text);

// The whole text (blanks around it allowed) must be a decimal number, with an
// optional sign, fraction and exponent; anything else gives nothing.
std::optional<double> strictNumber(const QString& text);

// A whole number from low to high as a settings screen writes it (strictNumber,
// with no fraction); anything else gives nothing.
std::optional<int> wholeNumberIn(const QString& text, int low, int high);

// Whole numbers as plain digits; others with "." and at most 15 significant
// digits, no grouping, no trailing zeros. Magnitudes that need an exponent are
// written as 1.5E+20.
QString numberToText(double value);

QString truthToText(bool value);

// "True"/"False" in any letter case, or a number (0 is false); anything else,
// the empty text included, gives nothing.
std::optional<bool> strictTruth(const QString& text);

} // namespace quillo
