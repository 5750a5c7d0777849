#pragma once
// The register of paid leave (年次有給休暇管理簿, ordinance art. 24-7): per
// employee and per grant, the 基準日, the days granted, the dates taken in
// the year from it and the days left, kept for as long as the store keeps the
// records. The same entries make the CSV (one row per grant) and the printed
// lines of the PDF.

#include "leave/leavesheet.h"

#include <QMap>
#include <QStringList>

namespace quillo {

struct RegisterEntry {
    int slot = 0;
    QString name;
    QDate granted;
    QDate lapses;
    int grantedHalfDays = 0;
    std::optional<Attendance> attendance; // the program's grants: the rate that decided
    QList<LeaveTaken> taken;              // in the year from the 基準日, by date
    int leftHalfDays = 0; // at the end of that year, or on the day for the current one
};

// Every named employee's grants, oldest first, as they stand on asOf; the
// schedules by slot (a slot without one has only the owner's records).
QList<RegisterEntry> leaveRegister(const SettingsStore& store,
                                   const QMap<int, EmployeeSchedule>& schedules, const QDate& asOf,
                                   Result& status);

// The CSV: a header, then one row per entry. Dates YYYY/MM/DD, days as plain
// numbers (5, 4.5), the dates taken in one field separated by spaces, a half
// day marked "(半日)".
QList<QStringList> registerCsvRows(const QList<RegisterEntry>& entries);

// The lines of the printed register.
QStringList registerLines(const QList<RegisterEntry>& entries, const QDate& asOf);

} // namespace quillo
