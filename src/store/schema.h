#pragma once
// Which version of the tables a store file holds, and the ladder of steps
// that brings an older file up to this program's version. The file's
// version is its PRAGMA user_version; files from before versions were kept
// say 0, and their tables tell which they are (see fileVersion).
//
//   1  the settings table only (the oldest stores)
//   2  the first ledger: periods, shifts, corrections, and one opening
//      balance per slot for the totals the keys held
//   3  ready for a database shared by several shops: the shop's id, a
//      revision and the moment of the last change on each shift, every moment
//      also as a UTC instant, periods and trail entries numbered in order
//   4  the attendance-log records the store owes (log_outbox)
//   5  the periods' pay sheets, written at each reset from then on (a period
//      closed before has none)
//   6  the employees' details: code, reading, sex, hire date, scheduled days
//      and hours, student, the recorder's language (store/employees.h)
//   7  the outbox of the changes for the head office (store/outbox.h): its
//      tables, and the triggers on periods, shifts, corrections and pay
//      sheets that queue each change once the shop has a head office
//   8  the employees' correction requests (store/requests.h)
//   9  paid leave: the days taken and the owner's grants, with their trail
//      (store/leavebook.h)
//  10  the head office receives paid leave (the outbox's triggers on both tables)
//
// Each step runs in a transaction of its own and sets the version in it, so
// a step that fails leaves the file at the version before it, as it was.
// How to add a step: see docs/architecture.md.

#include "store/storefile.h"

namespace quillo::schema {

// The version this program reads and writes.
inline constexpr int kVersion = 12;

// The file's version, or the read's failure.
struct Version : Result {
    int version = 0;
};
Version fileVersion(StoreFile& file);

// Brings the file up to kVersion, step by step; now is the moment the steps
// record (the first period's opening). A file of a newer version is refused
// and left as it is.
Result upgrade(StoreFile& file, const QString& now);

} // namespace quillo::schema
