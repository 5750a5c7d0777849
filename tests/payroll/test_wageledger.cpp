// The wage ledger over three closed periods with the wage changed between
// them: each closed period keeps what it paid (from its sheet, not today's
// wage), the open one is marked, empty slots stay out, and the pages name the
// shop, the period covered and their own number, with whole yen grouped.

#include "payroll/recordpages.h"
#include "payroll/wageledger.h"
#include "store/employees.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/settingsstore.h"
#include "support/shiftrows.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;

class WageLedgerTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;

    Period open() {
        Result read;
        const Period period = m_store->ledger().openPeriod(read);
        if (!read)
            qFatal("no open period");
        return period;
    }

    // One shift of 山田 in the open period at the wage, then the reset as
    // the payroll screen makes it: the sheet, the totals cleared, the close.
    void periodOf(const QString& wage, const QString& in, const QString& out, int minutes,
                  const QString& closedAt) {
        const Period period = open();
        {
            SettingsStore::Batch batch(*m_store);
            batch.write(keys::wage(1), wage);
            m_store->ledger().insertShift(
                batch, test::closedShift(period.id, 1, u"山田"_s, in, out, minutes));
            batch.write(keys::workedMinutes(1), QString::number(minutes));
            batch.write(keys::workedDays(1), u"1"_s);
            QVERIFY(batch.commit());
        }
        if (closedAt.isEmpty())
            return;
        const PayrollInputs inputs = readPayrollInputs(*m_store, QDate::currentDate());
        QVERIFY(inputs.read);
        SettingsStore::Batch batch(*m_store);
        m_store->ledger().writePaySheet(batch, period.id, computeGrid(inputs));
        batch.write(keys::workedMinutes(1), u"0"_s);
        batch.write(keys::workedDays(1), u"0"_s);
        m_store->ledger().closePeriod(batch, closedAt);
        QVERIFY(batch.commit());
    }

private slots:
    void initTestCase() {
        auto opened = SettingsStore::open(m_dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        m_store = std::move(opened.store);
        const QString day = QDate::currentDate().toString(Qt::ISODate);
        {
            SettingsStore::Batch batch(*m_store);
            batch.write(keys::name(1), u"山田"_s);
            batch.write(keys::name(2), u"佐藤"_s);
            batch.write(keys::wage(2), u"1000"_s);
            batch.write(keys::shopName(), u"カフェ・ミナト"_s);
            PremiumOptions options;
            options.lateNight = options.overtime = true;
            writeLabourOptions(batch, options);
            EmployeeDetails yamada;
            yamada.code = u"001"_s;
            yamada.kana = u"ヤマダ"_s;
            yamada.sex = Sex::Female;
            m_store->employees().write(batch, {{1, yamada}}, {u"山田"_s, u"佐藤"_s},
                                       day + u"T08:00:00+09:00"_s);
            QVERIFY(batch.commit());
        }
        // Ten hours at 1000 yen; five to 23:00 at 1100; four at 1200; then
        // the open period at 1300, and today's wage raised after it all.
        periodOf(u"1000"_s, u"2026-04-07T09:00:00+09:00"_s, u"2026-04-07T19:00:00+09:00"_s, 600,
                 day + u"T20:00:00+09:00"_s);
        periodOf(u"1100"_s, u"2026-05-07T18:00:00+09:00"_s, u"2026-05-07T23:00:00+09:00"_s, 300,
                 day + u"T21:00:00+09:00"_s);
        periodOf(u"1200"_s, u"2026-06-07T09:00:00+09:00"_s, u"2026-06-07T13:00:00+09:00"_s, 240,
                 day + u"T22:00:00+09:00"_s);
        periodOf(u"1300"_s, u"2026-07-07T09:00:00+09:00"_s, u"2026-07-07T11:00:00+09:00"_s, 120,
                 {});
        QVERIFY(m_store->writeValue(keys::wage(1), u"5000"_s));
    }

    void eachPeriodAsPaid() {
        const WageLedger ledger = readWageLedger(*m_store, open(), QDate::currentDate());
        QVERIFY2(ledger, qPrintable(ledger.error));
        QCOMPARE(ledger.periods.size(), 4);
        const QList<QStringList> rows = wageLedgerRows(ledger);
        QCOMPARE(rows.size(), 1 + 4 + 4); // 山田 and 佐藤 in each period, no empty slot
        QCOMPARE(rows[0][14], u"基本給"_s);
        const auto columns = [](const QStringList& row) {
            // code, name, sex, closed, days, minutes, overtime, late night,
            // wage, base, overtime premium, late-night premium, total, deductions
            return QStringList{row[0],  row[1],  row[2],  row[5],  row[6],  row[7],  row[8],
                               row[11], row[13], row[14], row[15], row[18], row[21], row[22]};
        };
        QCOMPARE(columns(rows[1]), (QStringList{u"001"_s, u"山田"_s, u"女"_s, u"済"_s, u"1"_s,
                                                u"600"_s, u"120"_s, u"0"_s, u"1000"_s, u"10000"_s,
                                                u"500"_s, u"0"_s, u"10500"_s, QString()}));
        QCOMPARE(columns(rows[2]), (QStringList{u"001"_s, u"山田"_s, u"女"_s, u"済"_s, u"1"_s,
                                                u"300"_s, u"0"_s, u"60"_s, u"1100"_s, u"5500"_s,
                                                u"0"_s, u"275"_s, u"5775"_s, QString()}));
        QCOMPARE(columns(rows[3]).mid(8, 2), (QStringList{u"1200"_s, u"4800"_s}));
        // The open period as computed today, at today's wage, marked.
        QCOMPARE(columns(rows[4]).mid(3, 1), QStringList{u"未"_s});
        QCOMPARE(columns(rows[4]).mid(8, 2), (QStringList{u"5000"_s, u"10000"_s}));
        QCOMPARE(rows[5].mid(0, 2), (QStringList{QString(), u"佐藤"_s}));
        QCOMPARE(rows[5][7], u"0"_s);
    }

    // The pages: one per employee here, each headed and numbered.
    void pagesForPeople() {
        const WageLedger ledger = readWageLedger(*m_store, open(), QDate::currentDate());
        const QStringList lines = wageLedgerLines(ledger);
        const QList<QStringList> pages = [&] {
            QList<QStringList> split{{}};
            for (const QString& line : lines) {
                if (line == u"\f"_s)
                    split.append(QStringList());
                else
                    split.last().append(line);
            }
            return split;
        }();
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            QVERIFY2(pages[p][0].contains(u"賃金台帳"_s) &&
                         pages[p][0].contains(u"カフェ・ミナト"_s),
                     qPrintable(pages[p][0]));
            QVERIFY2(pages[p][0].contains(QString::number(p + 1) + u" / 2"_s),
                     qPrintable(pages[p][0]));
            QVERIFY(pages[p][1].startsWith(u"期間："_s));
            QVERIFY(pages[p].join(u'\n').contains(u"控除額"_s));
        }
        const QString first = pages[0].join(u'\n');
        QVERIFY2(first.contains(u"ヤマダ"_s) && first.contains(u"性別：女"_s), qPrintable(first));
        QVERIFY2(first.contains(u"10,500円"_s) && first.contains(u"10:00"_s), qPrintable(first));
        QVERIFY(first.contains(u"＊"_s)); // the open period
    }

    // A page too long for the paper goes on to the next, and every page's
    // number counts the pages as printed.
    void aLongPageContinues() {
        QStringList body;
        for (int n = 1; n <= 100; ++n)
            body << QString::number(n);
        const QStringList lines = numberedPages(
            {{u"表"_s, {u"見出し"_s}, {u"短い"_s}}, {u"表"_s, {u"見出し"_s}, body}}, 50);
        const QStringList pages = lines.join(u'\n').split(u"\n\f\n"_s);
        QCOMPARE(pages.size(), 4); // 1 + 100 lines at 48 a page
        for (int p = 0; p < 4; ++p) {
            const QStringList page = pages[p].split(u'\n');
            QVERIFY(page.size() <= 50);
            QCOMPARE(page[0], u"表　　（"_s + QString::number(p + 1) + u" / 4 ページ）"_s);
            QCOMPARE(page[1], u"見出し"_s);
        }
        QCOMPARE(pages[3].split(u'\n').last(), u"100"_s);
    }
};

QTEST_GUILESS_MAIN(WageLedgerTest)
#include "test_wageledger.moc"
