#pragma once
// The file a payroll program imports: one row per employee of the roster,
// keyed by the employee code, with the period's days and hours of each kind,
// in the time format and the encoding the owner's payroll program reads.
// The figures are the period's pay computation's (payroll/payrollgrid); with
// no labour-law rule on, the overtime and late-night hours are the shifts'
// facts at the legal limits, as the shift file gives them.

#include "common/result.h"
#include "payroll/payrollgrid.h"
#include "store/employees.h"
#include "store/ledger.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

namespace quillo {

enum class TimeFormat {
    Minutes,      // 450
    Decimal,      // 7.50 (hours, to the hundredth)
    HoursMinutes, // 7:30
};
enum class FileEncoding {
    Utf8,  // with a byte-order mark
    Cp932, // Windows' Shift_JIS; a text it cannot hold is refused, never replaced
};
struct ImportOptions {
    TimeFormat time = TimeFormat::Minutes;
    FileEncoding encoding = FileEncoding::Utf8;
};

// The words of the command line: minutes, decimal, hmm; utf-8, cp932.
std::optional<TimeFormat> timeFormatNamed(const QString& name);
std::optional<FileEncoding> fileEncodingNamed(const QString& name);

// A slot's days and minutes of each kind in the period, as the files give
// them (see the top of this file).
struct PeriodHours {
    double days = 0;
    int worked = 0;
    int overtime = 0;
    int overSixty = 0;
    int lateNight = 0;
    int holiday = 0;
};
PeriodHours periodHours(const PayrollGrid& grid, int slotIndex);

// A day as the files for programs give it, 2026/04/01.
QString fileDate(const QDate& day);

// The minutes in the format.
QString importTimeText(int minutes, TimeFormat format);

// The columns, in order, as the header names them.
QStringList payrollImportHeader();

// The header and one row per named employee, with the days of paid leave
// taken in the period by slot (in half days). Refused (Usage), naming them,
// when an employee has no code: a payroll program keys on it.
struct ImportRows : Result {
    QList<QStringList> rows;
};
ImportRows payrollImportRows(const PayrollGrid& grid, const QMap<int, EmployeeDetails>& details,
                             const Period& period, const QDate& today, TimeFormat time,
                             const QMap<int, int>& leaveHalfDays);

// The rows as the file's bytes in the encoding; in CP932, a field with a
// character it cannot hold is refused, naming the field and the character.
Document encodedCsv(const QList<QStringList>& rows, FileEncoding encoding);

} // namespace quillo
