#pragma once
// The owner password record kept in the store: a salted PBKDF2-HMAC-SHA-256
// hash written as "$pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
// The marker at the start tells a record from a password an older
// installation kept as plain text, which is still accepted until the next
// change. The empty text means no password.

#include <QString>

namespace quillo::password {

inline constexpr int kIterations = 600000;

// A fresh record of the password, hashed exactly as typed (UTF-8, no trimming,
// no case or width folding) with a new random 16-byte salt. Ends the program
// when the system has no randomness to give, rather than store a record with a
// guessable salt.
QString makeRecord(const QString& password, int iterations = kIterations);

// Whether the entry opens the stored record: an empty record only for an empty
// entry, a hash record by its own salt and count, a damaged hash record never,
// any other text (a plain value) only when typed exactly.
bool matches(const QString& entry, const QString& storedRecord);

// What the password change stores: the empty text for an empty entry (no
// password), else a fresh record.
QString recordForChange(const QString& newPassword);

} // namespace quillo::password
