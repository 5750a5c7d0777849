/*
 * Composes the recorder's messages to the employee as finished strings. Each text is looked up
 * through tr() at the moment of the call, so a PunchTranslation must be alive then; the returned
 * string keeps its language after that translation ends. Callers first turn a name and slot into a
 * form of address with employee() and pass the result to the texts that name someone.
 */
#include "punchtexts.h"

#include "common/datetimetext.h"

using namespace Qt::StringLiterals;

namespace quillo {

QString PunchTexts::clockedIn(const QString& employee, const PunchTime& at) {
    return tr("%1\n出勤 %2 を記録しました。").arg(employee, hourMinuteText(at.hour, at.minute));
}

QString PunchTexts::clockedOut(const QString& employee, const PunchTime& at, qint64 workedMinutes) {
    // One arg() call fills all three places at once, so a percent sign and digit inside a name are
    // not taken for a place.
    return tr("%1\n退勤 %2 を記録しました。本日の勤務 %3")
        .arg(employee, hourMinuteText(at.hour, at.minute), hoursMinutesText(workedMinutes));
}

QString PunchTexts::employee(const QString& name, int slot) {
    return name.isEmpty() ? tr("%1番目の欄の従業員").arg(slot) : tr("%1さん").arg(name);
}

QString PunchTexts::overLong(const QString& employee, int limitHours) {
    return tr("%1の今回の勤務は%2時間を超えています。退勤のし忘れかもしれないため、"
              "オーナーが確認するよう勤務記録に印を付けました。"
              "勤務時間は打刻のとおりに記録しています。")
        .arg(employee)
        .arg(limitHours);
}

QString PunchTexts::unreadableStart(const QString& employee, const QString& clockInText) {
    return tr("%1の出勤時刻「%2」を読み取れませんでした。退勤と勤務日数は記録しましたが、"
              "この勤務の時間は0分としています。オーナーがこの勤務の時間を"
              "手で修正する必要があります。")
        .arg(employee, clockInText);
}

QString PunchTexts::clockInNotLogged(const QString& error) {
    // The recorder passes an empty error to get this sentence while the translation lives, and
    // appends the real error after a failed delivery, so the error has to stay last.
    return tr("出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。") + u'\n' + error;
}

QString PunchTexts::clockOutNotLogged(const QString& error) {
    return tr("退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。") + u'\n' + error;
}

QString PunchTexts::leaveDuty(const QString& employee, const QDate& due, const QString& days) {
    return tr("%1：有給休暇は年5日以上取ることになっています。%2までに、あと%3日です。")
        .arg(employee, shortDateText(due), days);
}

QString PunchTexts::studentWeekNear(const QString& employee, qint64 workedMinutes, int limitHours) {
    // The worked time comes in minutes, the limit in whole hours.
    return tr("%1、今週はすでに%2働いています。留学生が働けるのは週%3時間までです。")
        .arg(employee, hoursMinutesText(workedMinutes))
        .arg(limitHours);
}

QString PunchTexts::requestTitle() {
    return tr("修正依頼");
}

QString PunchTexts::requestIntro(const QString& employee) {
    return tr("%1\n直してほしい打刻と、本当の時刻、理由を入れてください。"
              "オーナーが確かめるまで、記録は変わりません。")
        .arg(employee);
}

QString PunchTexts::clockInCaption() {
    return tr("出勤");
}

QString PunchTexts::clockOutCaption() {
    return tr("退勤");
}

QString PunchTexts::momentCaption() {
    return tr("本当の時刻");
}

QString PunchTexts::reasonCaption() {
    return tr("理由");
}

QString PunchTexts::sendCaption() {
    return tr("依頼する");
}

QString PunchTexts::cancelCaption() {
    return tr("やめる");
}

QString PunchTexts::requestNeedsReason() {
    return tr("理由を入れてください。");
}

QString PunchTexts::requestInFuture() {
    return tr("これから先の時刻は依頼できません。");
}

QString PunchTexts::requestTaken(const QString& employee) {
    // The recorder composes this before it closes the request's dialog, since closing it ends the
    // translation.
    return tr("%1\n修正依頼を受け付けました。オーナーが確かめます。").arg(employee);
}

} // namespace quillo
