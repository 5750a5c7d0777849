/*
 * Checks what the owner enters about employees, converts it to and from its stored forms, and
 * reads and writes the employee rows. The entry functions return a value together with a message,
 * and an empty message means the text was right. Employees::write hands writeAll to the batch;
 * there the entries and the uniqueness of their codes are checked against the stored rows before
 * the first row is written, so a refusal changes no row. The reads reset the statement they got
 * from the StoreFile before they return.
 */
#include "employees.h"

#include "common/textconv.h"
#include "store/keys.h"
#include "store/ledger.h"
#include "store/shiftcolumns.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// readRow takes the columns by position, with slot as column 0, so this list and the one in kOne
// must keep the same order.
const char* const kAll = "SELECT slot, code, kana, sex, hire_date, days_per_week, hours_per_day,"
                         " student, language FROM employees ORDER BY slot";
const char* const kOne = "SELECT slot, code, kana, sex, hire_date, days_per_week, hours_per_day,"
                         " student, language FROM employees WHERE slot = ?1";
// A slot's row is made once, with its own id, and from then on changed in
// place; the revision counts its writes.
const char* const kWrite =
    "INSERT INTO employees (id, slot, code, kana, sex, hire_date, days_per_week, hours_per_day,"
    " student, language, revision, changed_at, changed_at_utc)"
    " VALUES (:id, :slot, :code, :kana, :sex, :hire_date, :days_per_week, :hours_per_day,"
    " :student, :language, 1, :changed_at, :changed_at_utc)"
    " ON CONFLICT (slot) DO UPDATE SET code = excluded.code, kana = excluded.kana,"
    " sex = excluded.sex, hire_date = excluded.hire_date,"
    " days_per_week = excluded.days_per_week, hours_per_day = excluded.hours_per_day,"
    " student = excluded.student, language = excluded.language,"
    " revision = employees.revision + 1, changed_at = excluded.changed_at,"
    " changed_at_utc = excluded.changed_at_utc";

// The stored words for a sex: stable, never the caption.
QString sexCode(Sex sex) {
    switch (sex) {
    case Sex::Male:
        return u"male"_s;
    case Sex::Female:
        return u"female"_s;
    case Sex::Unstated:
        break;
    }
    return {};
}

// Text other than the two words, the empty text that sexCode gives for Unstated included, reads as
// Unstated, so an unknown word does not fail the read.
Sex sexOfCode(const QString& code) {
    return code == u"male"_s ? Sex::Male : code == u"female"_s ? Sex::Female : Sex::Unstated;
}

EmployeeDetails readRow(const sqlite::Statement& query) {
    EmployeeDetails details;
    details.code = query.columnText(1);
    details.kana = query.columnText(2);
    details.sex = sexOfCode(query.columnText(3));
    // A null column leaves hireDate invalid, the mark for a date not given; writeAll stores an
    // invalid date as null in turn.
    if (!query.columnIsNull(4))
        details.hireDate = QDate::fromString(query.columnText(4), Qt::ISODate);
    details.daysPerWeek = query.columnReal(5);
    details.hoursPerDay = query.columnReal(6);
    details.student = query.columnInteger(7) != 0;
    details.language = query.columnText(8);
    return details;
}

int parameter(const sqlite::Statement& statement, const char* name) {
    return statement.parameterIndex(name);
}

// A reading is written in kana: hiragana, katakana (full or half width), the
// long-vowel mark, the middle dot and blanks between words.
bool isKana(QChar c) {
    // The block from U+30A0 to U+30FF already holds the middle dot and the long-vowel mark, and
    // the one from U+FF65 their half-width forms; U+3000 is the full-width blank.
    const char16_t u = c.unicode();
    return (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) ||
           (u >= 0xFF65 && u <= 0xFF9F) || u == u' ' || u == 0x3000;
}

// Who holds a slot, as the owner knows them.
QString holder(const QStringList& names, int slot) {
    // Slots count from 1 and the list from 0. A slot past the end of the list, or one with an
    // empty name, is described by its number instead.
    const QString name = slot >= 1 && slot <= names.size() ? names[slot - 1] : QString();
    if (name.isEmpty())
        return QString::number(slot) + u"番目の欄の従業員"_s;
    return u"「"_s + name + u"」"_s;
}

EnteredNumber numberEntered(const QString& text, double most, const QString& caption,
                            const QString& unit) {
    // Blank text is a right answer, not an error: it gives 0, the value the details hold for "not
    // given", and no message.
    if (text.trimmed().isEmpty())
        return {0.0, {}};
    const auto value = strictNumber(text);
    // Both ends of the range are allowed: with most at 7, the values 0 and 7 pass, while 7.5 and
    // -1 get the message.
    if (value && std::isfinite(*value) && *value >= 0 && *value <= most)
        return {value, {}};
    return {std::nullopt, caption + u"「"_s + text + u"」は0から"_s + numberToText(most) +
                              u"までの"_s + unit + u"を半角の数字で入力してください。"_s};
}

} // namespace

QString sexCaption(Sex sex) {
    switch (sex) {
    case Sex::Male:
        return u"男"_s;
    case Sex::Female:
        return u"女"_s;
    case Sex::Unstated:
        break;
    }
    return {};
}

// The list is built at the first call and lives until the program ends, so the reference stays
// valid. Employees::problem accepts only the codes in it: taking one out would make details
// already stored with that code be refused when they are next written.
const QList<EmployeeLanguage>& employeeLanguages() {
    // Each in its own words, so that the employee finds it.
    static const QList<EmployeeLanguage> languages{
        {QString(), u"日本語"_s}, {u"ja_simple"_s, u"やさしい日本語"_s},
        {u"en"_s, u"English"_s},  {u"vi"_s, u"Tiếng Việt"_s},
        {u"ne"_s, u"नेपाली"_s},    {u"zh_CN"_s, u"简体中文"_s},
    };
    return languages;
}

EnteredNumber daysPerWeekEntered(const QString& text) {
    return numberEntered(text, 7, u"週の所定労働日数"_s, u"日数"_s);
}

EnteredNumber hoursPerDayEntered(const QString& text) {
    return numberEntered(text, 24, u"1日の所定労働時間"_s, u"時間"_s);
}

EnteredDate hireDateEntered(const QString& text) {
    const QString trimmed = text.trimmed();
    // Empty and wrong text both give an invalid date; only the problem text tells them apart, so a
    // caller has to look at it before taking the date as not given.
    if (trimmed.isEmpty())
        return {};
    // The single M and d accept one digit or two, so 2024/4/1 and 2024/04/01 are the same day;
    // hireDateText shows both in the second form.
    const QDate date = QDate::fromString(trimmed, u"yyyy/M/d"_s);
    if (date.isValid() && date.year() >= 1900)
        return {date, {}};
    return {QDate(), u"入社日「"_s + text + u"」は 2024/04/01 の形で入力してください。"_s};
}

QString hireDateText(const QDate& date) {
    return date.isValid() ? date.toString(u"yyyy/MM/dd"_s) : QString();
}

EnteredHolidays longHolidaysEntered(const QString& text) {
    EnteredHolidays entered;
    const QString wrong =
        u"長期休暇「"_s + text +
        u"」は 2026/07/20-2026/09/30 の形で、複数は「,」で区切って入力してください。"_s;
    static const QRegularExpression between(u"\\s*[,、，]\\s*"_s);
    // The first group is lazy, so it ends at the first separator: "2026/07/20-2026/09/30" splits
    // into its two days. The class holds the hyphen and two different wave characters that look
    // alike. Blanks around the commas are gone by now, taken by the split, so both anchors can
    // hold.
    static const QRegularExpression range(u"^(\\S+?)\\s*[-～〜]\\s*(\\S+)$"_s);
    for (const QString& part : text.trimmed().split(between, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = range.match(part);
        // Without a match captured() gives empty text, which hireDateEntered turns into an invalid
        // date, so both calls can come before the match is tested.
        const EnteredDate first = hireDateEntered(match.captured(1));
        const EnteredDate last = hireDateEntered(match.captured(2));
        if (!match.hasMatch() || !first.date.isValid() || !last.date.isValid())
            return {{}, wrong};
        // Equal days pass, as a holiday of one day.
        if (last.date < first.date)
            return {{}, u"長期休暇「"_s + part + u"」は終わりの日が始めの日より前です。"_s};
        entered.ranges.append({first.date, last.date});
    }
    // The owner may type the ranges in any order; longHolidaysText and longHolidaysValue keep the
    // order they are given, so oldest first is settled here.
    std::sort(entered.ranges.begin(), entered.ranges.end(),
              [](const DayRange& a, const DayRange& b) { return a.first < b.first; });
    return entered;
}

QString longHolidaysText(const QList<DayRange>& ranges) {
    QStringList parts;
    for (const DayRange& range : ranges)
        parts << hireDateText(range.first) + u'-' + hireDateText(range.last);
    return parts.join(u", "_s);
}

// ISO dates contain "-", so "/" stands between the two days here, and readLongHolidays can split
// at it without ambiguity.
QString longHolidaysValue(const QList<DayRange>& ranges) {
    QStringList parts;
    for (const DayRange& range : ranges)
        parts << range.first.toString(Qt::ISODate) + u'/' + range.last.toString(Qt::ISODate);
    return parts.join(u',');
}

QList<DayRange> readLongHolidays(const SettingsStore& store, Result& status) {
    const QString value = store.readValue(keys::longHolidays(), status);
    QList<DayRange> ranges;
    for (const QString& part : value.split(u',', Qt::SkipEmptyParts)) {
        // value() gives empty text for a missing part, so a range without "/" ends as an invalid
        // date and not as an index out of range.
        const QStringList days = part.split(u'/');
        const QDate first = QDate::fromString(days.value(0), Qt::ISODate);
        const QDate last = QDate::fromString(days.value(1), Qt::ISODate);
        // One bad range discards the ones already read: "2026-07-20/2026-09-30,x" gives none at
        // all. A failure already in status is kept, since it came first.
        if (days.size() != 2 || !first.isValid() || !last.isValid() || last < first) {
            if (status.ok)
                status = Result::failed(Failure::StoreUnreadable,
                                        u"長期休暇の設定「"_s + value + u"」が読めません。"_s);
            return {};
        }
        ranges.append({first, last});
    }
    return ranges;
}

// Returns the first problem found, so an employee with several wrong fields is told of one at a
// time. writeAll puts the holder's name in front of the text.
QString Employees::problem(const EmployeeDetails& details) {
    for (const QChar c : details.code) {
        // The code is a key in other programs' files: one line, no separators.
        if (c.category() == QChar::Other_Control || c == u',' || c == u'"')
            return u"従業員コード「"_s + details.code +
                   u"」に使えない文字（改行、「,」、「\"」）があります。"_s;
    }
    if (details.code != details.code.trimmed())
        return u"従業員コード「"_s + details.code + u"」の前後に空白があります。"_s;
    for (const QChar c : details.kana) {
        if (!isKana(c))
            return u"フリガナ「"_s + details.kana + u"」はかなで入力してください。"_s;
    }
    // The negated form also catches NaN, which fails both comparisons. The wording comes from the
    // entry check: 8 days is turned back into text and daysPerWeekEntered refuses it.
    if (!(details.daysPerWeek >= 0 && details.daysPerWeek <= 7))
        return daysPerWeekEntered(numberToText(details.daysPerWeek)).problem;
    if (!(details.hoursPerDay >= 0 && details.hoursPerDay <= 24))
        return hoursPerDayEntered(numberToText(details.hoursPerDay)).problem;
    // Empty text is itself a code in the list, the one for 日本語, so details without a language
    // pass.
    bool known = false;
    for (const EmployeeLanguage& language : employeeLanguages())
        known = known || language.code == details.language;
    if (!known)
        return u"表示言語「"_s + details.language + u"」はこのプログラムにありません。"_s;
    return {};
}

QMap<int, EmployeeDetails> Employees::all(Result& status) const {
    QMap<int, EmployeeDetails> found;
    if (const int code = m_file.injected(StoreOperation::Read); code != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(code);
        return found;
    }
    sqlite::Statement& query = m_file.statement(kAll);
    // The starting value matters for an invalid statement: the loop then never steps, and the code
    // must still count as a failure below.
    int code = SQLITE_ERROR;
    while (query.valid() && (code = query.step()) == SQLITE_ROW)
        found.insert(int(query.columnInteger(0)), readRow(query));
    // Rows that stop before SQLITE_DONE are dropped, because a caller would take the slots still
    // missing for slots without details.
    if (code != SQLITE_DONE) {
        if (status.ok)
            status = m_file.readFailure();
        found.clear();
    }
    query.reset();
    return found;
}

std::optional<EmployeeDetails> Employees::details(int slot, Result& status) const {
    if (const int code = m_file.injected(StoreOperation::Read); code != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(code);
        return std::nullopt;
    }
    sqlite::Statement& query = m_file.statement(kOne);
    std::optional<EmployeeDetails> found;
    // A slot without a row steps straight to SQLITE_DONE: nothing is returned and status stays as
    // it was, which is how a caller tells it from a failed read.
    const int code = query.bind(1, qint64(slot)) ? query.step() : SQLITE_ERROR;
    if (code == SQLITE_ROW)
        found = readRow(query);
    else if (code != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    // The single row is read without stepping on to SQLITE_DONE, so this reset is what ends the
    // read.
    query.reset();
    return found;
}

void Employees::write(SettingsStore::Batch& batch, const QMap<int, EmployeeDetails>& entries,
                      const QStringList& names, const QString& at) {
    // The lambda holds references to entries, names and at, so it may run only while these are
    // alive.
    batch.apply([&] { return writeAll(entries, names, at); });
}

Result Employees::writeAll(const QMap<int, EmployeeDetails>& entries, const QStringList& names,
                           const QString& at) {
    const auto refused = [](const QString& why) {
        return Result::failed(Failure::Usage, why + u"従業員情報は保存していません。"_s);
    };
    // The codes as they will stand once written: the stored ones of the
    // entries not given, and the given ones.
    Result read;
    QMap<int, EmployeeDetails> after = all(read);
    // With slots missing from the map a code held twice could go unnoticed, so a failed read ends
    // the write.
    if (!read)
        return read;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it.key() < 1 || it.key() > keys::kSlotCount)
            return refused(u"従業員の欄 "_s + QString::number(it.key()) + u" はありません。"_s);
        if (const QString wrong = problem(it.value()); !wrong.isEmpty())
            return refused(holder(names, it.key()) + u"の"_s + wrong);
        // Given details replace the stored ones before codes are compared, so two employees can
        // swap codes in one call. With "A" in slot 1 and "B" in slot 2, giving both reversed
        // passes, while giving only slot 1 the code "B" is refused.
        after.insert(it.key(), it.value());
    }
    QMap<QString, int> holders;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // Any number of employees may be without a code.
        if (it->code.isEmpty())
            continue;
        // The map runs in slot order, so the message names the holder with the lower slot first.
        if (const auto first = holders.constFind(it->code); first != holders.cend())
            return refused(u"従業員コード「"_s + it->code + u"」が"_s + holder(names, *first) +
                           u"と"_s + holder(names, it.key()) +
                           u"の両方に付いています。コードは一人にひとつです。"_s);
        holders.insert(it->code, it.key());
    }
    // Stops at the first failure. Rows of earlier entries have been written by then, and this
    // function does not undo them.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (const int code = m_file.injected(StoreOperation::Write); code != SQLITE_OK)
            return m_file.writeFailure(code);
        const EmployeeDetails& d = it.value();
        sqlite::Statement& write = m_file.statement(kWrite);
        // A fresh id is bound even when the slot has a row; the update part of kWrite leaves id
        // out, so the row keeps its first one. The chain stops at the first bind that fails.
        const bool bound =
            write.valid() && write.bind(parameter(write, ":id"), Ledger::newId()) &&
            write.bind(parameter(write, ":slot"), qint64(it.key())) &&
            write.bind(parameter(write, ":code"), d.code) &&
            write.bind(parameter(write, ":kana"), d.kana) &&
            write.bind(parameter(write, ":sex"), sexCode(d.sex)) &&
            (d.hireDate.isValid()
                 ? write.bind(parameter(write, ":hire_date"), d.hireDate.toString(Qt::ISODate))
                 : write.bindNull(parameter(write, ":hire_date"))) &&
            write.bind(parameter(write, ":days_per_week"), d.daysPerWeek) &&
            write.bind(parameter(write, ":hours_per_day"), d.hoursPerDay) &&
            write.bind(parameter(write, ":student"), qint64(d.student ? 1 : 0)) &&
            write.bind(parameter(write, ":language"), d.language) &&
            shiftcolumns::bindMoment(write, "changed_at", at);
        if (!bound)
            return m_file.writeFailure();
        if (const Result done = m_file.run(write); !done)
            return done;
    }
    return {};
}

} // namespace quillo
