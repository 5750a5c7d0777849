#pragma once
// Every text the time recorder tells an employee, composed with figures in
// each place, in whatever language is in force: the translation tests check
// them all, and no text can be left out of one of them.

#include "clock/punchtexts.h"

#include <QStringList>

namespace quillo::test {

inline QStringList allPunchTexts() {
    using namespace Qt::StringLiterals;
    const QString employee = PunchTexts::employee(u"Nguyen"_s, 3);
    return {employee,
            PunchTexts::employee(QString(), 4),
            PunchTexts::clockedIn(employee, {9, 5}),
            PunchTexts::clockedOut(employee, {17, 2}, 465),
            PunchTexts::overLong(employee, 16),
            PunchTexts::unreadableStart(employee, u"9時"_s),
            PunchTexts::clockInNotLogged(u"E1"_s),
            PunchTexts::clockOutNotLogged(u"E2"_s),
            PunchTexts::leaveDuty(employee, {2026, 9, 30}, u"1.5"_s),
            PunchTexts::studentWeekNear(employee, 465, 28),
            PunchTexts::requestTitle(),
            PunchTexts::requestIntro(employee),
            PunchTexts::clockInCaption(),
            PunchTexts::clockOutCaption(),
            PunchTexts::momentCaption(),
            PunchTexts::reasonCaption(),
            PunchTexts::sendCaption(),
            PunchTexts::cancelCaption(),
            PunchTexts::requestNeedsReason(),
            PunchTexts::requestInFuture(),
            PunchTexts::requestTaken(employee)};
}

} // namespace quillo::test
