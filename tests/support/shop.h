#pragma once
// A shop for the outbox and head-office tests: a store of its own with the
// outbox, punches and resets written by the books as the program writes them
// (a clock-in row, then its clock-out), so that the outbox's triggers see
// what they see in use.

#include "clock/books.h"
#include "payroll/payrollgrid.h"
#include "store/ledger.h"
#include "store/outbox.h"
#include "store/settingsstore.h"
#include "store/sqlite.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <QUuid>
#include <sqlite3.h>

namespace quillo::test {

using namespace Qt::StringLiterals;

class Shop {
public:
    explicit Shop(const QString& path) : m_path(path) {
        auto opened = SettingsStore::open(path);
        if (!opened.store)
            qFatal("cannot open the store: %s", qPrintable(opened.error));
        m_store = std::move(opened.store);
        // The sender's own connection to the file, as the program's has.
        if (!m_db.open(path) || !m_db.exec("PRAGMA busy_timeout = 2000"))
            qFatal("cannot open the store's file a second time");
        m_outbox = std::make_unique<Outbox>(m_db);
        Result read;
        m_shopId = m_store->ledger().shopId(read);
        if (!read)
            qFatal("%s", qPrintable(read.error));
    }

    const QString& path() const { return m_path; }
    const QString& shopId() const { return m_shopId; }
    SettingsStore& store() { return *m_store; }
    Outbox& outbox() { return *m_outbox; }
    sqlite::Connection& db() { return m_db; }

    QString openPeriod() {
        Result read;
        const QString id = m_store->ledger().openPeriod(read).id;
        if (!read)
            qFatal("%s", qPrintable(read.error));
        return id;
    }

    // A whole shift of the slot on the day, clocked in and out as the time
    // recorder books them, in two commits.
    QString shift(int slot, const QDate& day, int startHour = 9, int hours = 8) {
        const QDateTime in(day, QTime(startHour, 0), QTimeZone(9 * 3600));
        const PunchContext punch{slot, u"スタッフ"_s + QString::number(slot), openPeriod()};
        SlotTexts& texts = m_books.slotTexts[size_t(slot - 1)];
        const Booking opened = bookClockIn(texts, punch, in, RoundingUnit::FifteenMinutes);
        book(opened, false);
        const Booking closed =
            bookClockOut(opened.stored, opened.shift, punch, in.addSecs(hours * 3600),
                         RoundingUnit::FifteenMinutes, kDefaultOverLongHours);
        book(closed, true);
        return closed.shift.id;
    }

    // The period reset as the payroll screen makes it, with its pay sheet.
    void reset(const QDateTime& at) {
        Result read;
        const Period closing = m_store->ledger().openPeriod(read);
        const PayrollInputs inputs = readPayrollInputs(*m_store, at.date());
        if (!read || !inputs.read)
            qFatal("cannot read the period to close");
        commit([&](SettingsStore::Batch& batch) {
            fillReset(batch, m_store->ledger(), at, closing, computeGrid(inputs));
        });
        for (SlotTexts& texts : m_books.slotTexts)
            texts.minutes = texts.days = u"0"_s;
    }

    // Every outbox row in order, sent or not.
    QList<OutboxRow> everyQueued() {
        QList<OutboxRow> rows;
        sqlite::Statement query(
            m_db.handle(), "SELECT seq, table_name, row_id, revision FROM outbox ORDER BY seq");
        while (query.step() == SQLITE_ROW) {
            OutboxRow row;
            row.seq = query.columnInteger(0);
            row.table = query.columnText(1);
            row.rowId = query.columnText(2);
            row.revision = query.columnInteger(3);
            rows << row;
        }
        return rows;
    }

private:
    void book(const Booking& booking, bool closes) {
        m_books.slotTexts[size_t(booking.shift.slot - 1)] = booking.stored;
        m_books.shift = booking.shift;
        m_books.closesOpenRow = closes;
        commit([&](SettingsStore::Batch& batch) { fillPunch(batch, m_store->ledger(), m_books); });
    }

    template <class Write> void commit(Write write) {
        SettingsStore::Batch batch(*m_store);
        write(batch);
        const Result status = batch.commit();
        if (!status)
            qFatal("%s", qPrintable(status.error));
    }

    QString m_path;
    QString m_shopId;
    std::unique_ptr<SettingsStore> m_store;
    sqlite::Connection m_db;
    std::unique_ptr<Outbox> m_outbox;
    RecorderBooks m_books; // the recorder's texts of every slot, as last written
};

} // namespace quillo::test
