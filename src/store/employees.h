#pragma once
// The employees' details kept beside the roster's keys, one row per slot:
// the language the time recorder speaks to the employee in. A slot with no
// row has the defaults (Japanese).

#include "store/settingsstore.h"

#include <QString>

namespace quillo {

class StoreFile;

class EmployeeBook {
public:
    explicit EmployeeBook(StoreFile& file) : m_file(file) {}
    EmployeeBook(const EmployeeBook&) = delete;
    EmployeeBook& operator=(const EmployeeBook&) = delete;

    // The slot's language code as stored (clock/punchlanguage's codes); empty
    // when the slot has none.
    QString language(int slot, Result& status) const;
    // Joins the batch: the slot's language, its row made when missing.
    void setLanguage(SettingsStore::Batch& batch, int slot, const QString& code);

private:
    StoreFile& m_file;
};

} // namespace quillo
