#pragma once
// What the program knows of each employee beyond the roster's name, wage and
// transport: the code payroll programs key on, the name's reading, sex (for
// the wage ledger), hire date, the scheduled days and hours, whether the
// employee is a student limited to 28 hours a week, and the language the time
// recorder speaks to them.
//
// Kept in the table employees of the store's file, one row per roster slot
// that has details: the row has an id of its own (a UUID) and holds the slot,
// never the name. The roster's name is the slot's, so the details stay with
// the employee when the owner corrects or changes the name, and a slot with
// no row reads as no details, which changes nothing the program does.
// Nothing here deletes a row; the owner clears its fields instead.
//
// Writes join a SettingsStore::Batch; reads take a Result& that records the
// first failure, as the store's do.

#include "store/settingsstore.h"
#include "store/storefile.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillo {

enum class Sex { Unstated, Male, Female };

struct EmployeeDetails {
    QString code; // 従業員コード: unique among the entries, empty = none
    QString kana; // the name's reading, in kana
    Sex sex = Sex::Unstated;
    QDate hireDate;         // invalid = not given
    double daysPerWeek = 0; // scheduled; 0 = not given
    double hoursPerDay = 0;
    bool student = false; // a residence status that limits work to 28 hours a week
    QString language; // the recorder's language (a code of employeeLanguages()); empty = 日本語

    friend bool operator==(const EmployeeDetails&, const EmployeeDetails&) = default;
};

// The owner's word for a sex, and back; the empty text for Unstated.
QString sexCaption(Sex sex);

// The languages the recorder can speak: its code ("" for 日本語, BCP-47 like
// "vi", "zh_CN", and "ja_simple" for plain Japanese) and its own name.
struct EmployeeLanguage {
    QString code;
    QString caption;
};
const QList<EmployeeLanguage>& employeeLanguages();

// The checks of what the owner typed, each the owner's words of what is
// wrong (empty when right). The day, the hours and the date as typed: a
// number in half-width digits, a date as 2024/04/01.
struct EnteredNumber {
    std::optional<double> value; // absent when the text is not a number in range
    QString problem;
};
EnteredNumber daysPerWeekEntered(const QString& text);
EnteredNumber hoursPerDayEntered(const QString& text);
struct EnteredDate {
    QDate date; // invalid when empty or wrong
    QString problem;
};
EnteredDate hireDateEntered(const QString& text);
// The date as the screen shows it, the empty text for none.
QString hireDateText(const QDate& date);

// The students' long holidays the owner marks (the school's spring, summer
// and winter breaks), in which a student may work 40 hours a week. Kept in
// the key quillo/longHolidays as "2026-07-20/2026-09-30,…", oldest first.
struct DayRange {
    QDate first, last; // both days inside

    friend bool operator==(const DayRange&, const DayRange&) = default;
};
struct EnteredHolidays {
    QList<DayRange> ranges; // empty when none or wrong
    QString problem;
};
// As the owner types them: "2026/07/20-2026/09/30, 2027/02/01-2027/03/31"
// ("～" or "-" between the days, "," or "、" between the ranges).
EnteredHolidays longHolidaysEntered(const QString& text);
// The ranges as the screen shows them, and as the key holds them.
QString longHolidaysText(const QList<DayRange>& ranges);
QString longHolidaysValue(const QList<DayRange>& ranges);
// The ranges the key holds; a value that is not as written reads as none
// and sets the status's failure.
QList<DayRange> readLongHolidays(const SettingsStore& store, Result& status);

class Employees {
public:
    // The details in the store's file; the store makes this when it opens.
    explicit Employees(StoreFile& file) : m_file(file) {}
    Employees(const Employees&) = delete;
    Employees& operator=(const Employees&) = delete;

    // Every slot's details that has a row, by slot.
    QMap<int, EmployeeDetails> all(Result& status) const;
    // One slot's, or none when it has no row.
    std::optional<EmployeeDetails> details(int slot, Result& status) const;

    // The entries' details as given, joining the batch; other entries keep
    // theirs. Refused as a whole, with the owner's words, when a field is
    // wrong or a code would be held by two entries (the message names both by
    // the roster's names, which names gives slot by slot from 1).
    void write(SettingsStore::Batch& batch, const QMap<int, EmployeeDetails>& entries,
               const QStringList& names, const QString& at);

    // What is wrong with one employee's fields, or the empty text.
    static QString problem(const EmployeeDetails& details);

private:
    Result writeAll(const QMap<int, EmployeeDetails>& entries, const QStringList& names,
                    const QString& at);

    StoreFile& m_file;
};

} // namespace quillo
