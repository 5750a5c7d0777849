#pragma once
// Fakes for the seams: a clock the test sets, and a message service that
// records every message and answers confirmations from a script.

#include "common/clock.h"
#include "ui/messageservice.h"

#include <QList>
#include <QString>

namespace quillo::test {

class TestClock final : public Clock {
public:
    explicit TestClock(QDateTime moment = QDateTime(QDate(2026, 4, 1), QTime(9, 0)))
        : m_now(std::move(moment)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& moment) { m_now = moment; }
    void set(int hour, int minute, int second = 0) { m_now.setTime(QTime(hour, minute, second)); }

private:
    QDateTime m_now;
};

struct RecordedMessage {
    enum Kind { Notice, Confirm, Report } kind;
    QString text;
    QString title; // confirmations and reports only
    NoticeIcon icon = NoticeIcon::None;
    DefaultButton byDefault = DefaultButton::Ok; // confirmations only
};

class FakeMessageService final : public MessageService {
public:
    void notice(const QString& text, NoticeIcon icon = NoticeIcon::None) override;
    bool confirm(const QString& text, const QString& title,
                 DefaultButton byDefault = DefaultButton::Ok) override;
    // A report is recorded with its lines joined by line feeds.
    void report(const QString& title, const QStringList& lines) override;

    // Answers for the coming confirmations, in order; once used up, OK.
    void answer(std::initializer_list<bool> answers);

    QList<RecordedMessage> messages;
    QStringList texts() const;
    void clear() { messages.clear(); }

private:
    QList<bool> m_answers;
};

} // namespace quillo::test
