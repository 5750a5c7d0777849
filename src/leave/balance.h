#pragma once
// What is left of an employee's paid leave, the five-day duty and the pay of
// a day of leave.
//
// - A grant is valid from its 基準日 for two years (art. 115): unused, it
//   carries over one year and lapses on the second 基準日 after it.
// - A day taken uses the oldest valid grant first, a half day half a day of
//   it; a day that no valid grant covers is reported, never drawn from a
//   grant that lapsed or has yet to come.
// - An owner's grant on a 基準日 stands in place of the program's own for
//   that date (the owner knows what the program cannot); one on another day
//   is a grant of its own.
// - The five-day duty (art. 39 para. 7, since 2019-04): a grant of 10 days or
//   more must see 5 days taken within the year from its 基準日, whichever
//   grant they use; a half day counts as half a day. It is due on the day
//   before the next 基準日.
// - Leave pay is the ordinary wage of the day: the hourly wage × the day's
//   scheduled hours (half of them for a half day), with no premium and not
//   worked time. A period's leave is priced once, then rounded to the yen
//   (50 sen and over up).
//
// Everything counts in half days; the balance is as it stands on a day, with
// the grants and the days taken up to that day.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace quillo {

inline constexpr int kHalfDay = 1;
inline constexpr int kWholeDay = 2;
inline constexpr int kDutyHalfDays = 2 * 5;      // the five days
inline constexpr int kDutyFromHalfDays = 2 * 10; // the grants that carry the duty

struct LeaveGrant {
    QDate date;
    int halfDays = 0;
};

struct LeaveTaken {
    QDate date;
    int halfDays = kWholeDay; // kHalfDay or kWholeDay
};

// The grants the program computed, with the owner's recorded grants put in
// place of the program's on the same day and added on others; by date.
QList<LeaveGrant> mergedGrants(const QList<LeaveGrant>& computed,
                               const QList<LeaveGrant>& recorded);

// The day a grant's unused days lapse.
QDate lapseDate(const QDate& granted);

struct GrantUse {
    LeaveGrant grant;
    int usedHalfDays = 0;
    int usedBeforeCurrent = 0; // of the used, before the current 基準日
    int lapsedHalfDays = 0;    // left on the lapse date, when that has passed
    int leftHalfDays() const { return grant.halfDays - usedHalfDays - lapsedHalfDays; }
};

struct LeaveBalance {
    QList<GrantUse> grants; // by date
    // The latest grant up to the day; none before the first.
    std::optional<LeaveGrant> current;
    int grantedHalfDays = 0; // of the current grant
    int carriedHalfDays = 0; // left of the earlier grants on the current 基準日
    int takenHalfDays = 0;   // since the current 基準日
    int lapsingHalfDays = 0; // left of the earlier grant, which lapses on lapsingOn
    QDate lapsingOn;
    int lapsedHalfDays = 0;      // lapsed in all
    int leftHalfDays = 0;        // of every valid grant
    QList<LeaveTaken> uncovered; // days taken that no valid grant covered
};

LeaveBalance leaveBalance(const QList<LeaveGrant>& grants, const QList<LeaveTaken>& taken,
                          const QDate& asOf);

struct FiveDayDuty {
    QDate granted;         // the 基準日 of the grant that carries it
    QDate due;             // the last day of its year
    int takenHalfDays = 0; // taken in the year up to the day asked
    bool isShort() const { return takenHalfDays < kDutyHalfDays; }
    int shortHalfDays() const { return isShort() ? kDutyHalfDays - takenHalfDays : 0; }
    // Short with less than three months to the due date.
    bool pressing(const QDate& asOf) const;
};

// The duty of the year that holds asOf, when that year's grant is 10 days or
// more; nothing otherwise.
std::optional<FiveDayDuty> fiveDayDuty(const QList<LeaveGrant>& grants,
                                       const QList<LeaveTaken>& taken, const QDate& asOf);

// Minutes of leave: the day's scheduled minutes for each whole day, half of
// them (rounded down to the minute) for each half day.
qint64 leaveMinutes(int minutesPerDay, int halfDays);

// The pay of halfDays of leave at the hourly wage; nothing for a wage below 0
// or a figure too large to compute.
std::optional<qint64> leavePayYen(qint64 hourlyWageYen, int minutesPerDay, int halfDays);

// Days for people: "5", "4.5".
QString leaveDaysText(int halfDays);

} // namespace quillo
