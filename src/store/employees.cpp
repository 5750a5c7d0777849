#include "employees.h"

#include "store/storefile.h"

#include <sqlite3.h>

namespace quillo {
namespace {

const char* const kLanguage = "SELECT language FROM employees WHERE slot = :slot";
const char* const kSetLanguage = "INSERT INTO employees (slot, language) VALUES (:slot, :language)"
                                 " ON CONFLICT (slot) DO UPDATE SET language = excluded.language";

} // namespace

QString EmployeeBook::language(int slot, Result& status) const {
    if (const int injected = m_file.injected(StoreOperation::Read); injected != SQLITE_OK) {
        if (status.ok)
            status = m_file.readFailure(injected);
        return {};
    }
    sqlite::Statement& query = m_file.statement(kLanguage);
    QString code;
    int step = SQLITE_ERROR;
    if (query.valid() && query.bind(query.parameterIndex(":slot"), qint64(slot))) {
        step = query.step();
        if (step == SQLITE_ROW)
            code = query.columnText(0);
    }
    query.reset();
    if (step != SQLITE_ROW && step != SQLITE_DONE && status.ok)
        status = m_file.readFailure();
    return code;
}

void EmployeeBook::setLanguage(SettingsStore::Batch& batch, int slot, const QString& code) {
    batch.apply([this, slot, code]() -> Result {
        if (const int injected = m_file.injected(StoreOperation::Write); injected != SQLITE_OK)
            return m_file.writeFailure(injected);
        sqlite::Statement& write = m_file.statement(kSetLanguage);
        if (!write.valid() || !write.bind(write.parameterIndex(":slot"), qint64(slot)) ||
            !write.bind(write.parameterIndex(":language"), code))
            return m_file.writeFailure();
        return m_file.run(write);
    });
}

} // namespace quillo
