#pragma once
// What the time recorder tells the employee who punched, through Qt's
// translations: written here in Japanese, the source language, and read in
// the employee's own language while their translation is in force (see
// clock/punchlanguage.h). The shop's own screens stay Japanese and use none
// of these.

#include "clock/punchtime.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

namespace quillo {

// Beside the name of an employee who is clocked in, on the recorder's name
// buttons and in the list of those still in when the shop closes.
inline constexpr QChar kClockedInMark = u'●';

class PunchTexts {
    Q_DECLARE_TR_FUNCTIONS(PunchTexts)
public:
    // The employee as the texts below name them: the name, or the slot's
    // place when the slot has no name left.
    static QString employee(const QString& name, int slot);

    // The confirmation of a booked punch: who, what kind, the moment booked
    // and, at a clock-out, the time the shift counted.
    static QString clockedIn(const QString& employee, const PunchTime& at);
    static QString clockedOut(const QString& employee, const PunchTime& at, qint64 workedMinutes);

    static QString overLong(const QString& employee, int limitHours);
    static QString unreadableStart(const QString& employee, const QString& clockInText);
    static QString clockInNotLogged(const QString& error);
    static QString clockOutNotLogged(const QString& error);
    // Once a year at a clock-in, while the five days of leave the law asks
    // for are not yet taken: by when, and how many days are left (the
    // days as the leave rules write them, a half day as ".5").
    static QString leaveDuty(const QString& employee, const QDate& due, const QString& days);
    // A student whose clock-in starts a week already near the limit.
    static QString studentWeekNear(const QString& employee, qint64 workedMinutes, int limitHours);

    // The correction request the employee makes at the recorder.
    static QString requestTitle();
    static QString requestIntro(const QString& employee);
    static QString clockInCaption();
    static QString clockOutCaption();
    static QString momentCaption();
    static QString reasonCaption();
    static QString sendCaption();
    static QString cancelCaption();
    static QString requestNeedsReason();
    static QString requestInFuture();
    static QString requestTaken(const QString& employee);
};

} // namespace quillo
