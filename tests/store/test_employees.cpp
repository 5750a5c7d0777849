// The employees' details in the store: a slot with no row reads as none,
// a language set lands with its batch and replaces the one before, and a
// batch that fails leaves the row as it was.

#include "store/employees.h"
#include "store/keys.h"
#include "store/settingsstore.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace quillo;

class EmployeesTest : public QObject {
    Q_OBJECT
private slots:
    void languageBySlot() {
        QTemporaryDir dir;
        auto opened = SettingsStore::open(dir.filePath(u"quillo.db"_s));
        QVERIFY2(opened.store, qPrintable(opened.error));
        SettingsStore& store = *opened.store;
        Result read;
        QCOMPARE(store.employees().language(3, read), QString());
        QVERIFY(read);

        const auto set = [&store](int slot, const QString& code) {
            SettingsStore::Batch batch(store);
            store.employees().setLanguage(batch, slot, code);
            return batch.commit();
        };
        QVERIFY(set(3, u"vi"_s));
        QVERIFY(set(3, u"ne"_s));
        QVERIFY(set(4, u"en"_s));
        QCOMPARE(store.employees().language(3, read), u"ne"_s);
        QCOMPARE(store.employees().language(4, read), u"en"_s);

        store.setFaultHook([](SettingsStore::Operation op) {
            return op == SettingsStore::Operation::Commit ? SQLITE_FULL : SQLITE_OK;
        });
        QVERIFY(!set(3, u"zh-CN"_s));
        store.setFaultHook({});
        QCOMPARE(store.employees().language(3, read), u"ne"_s);
        QVERIFY(read);
    }
};

QTEST_GUILESS_MAIN(EmployeesTest)
#include "test_employees.moc"
