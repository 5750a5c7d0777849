#pragma once
// The owner's head-office settings: a small file of "key = value" lines,
// kept apart from the store (which is copied to USB sticks and backups) and
// readable by the program's user alone, since it may hold the password. No
// file, no head office: the shop runs on its own.

#include "common/result.h"
#include "headoffice/headofficeservice.h"

#include <optional>

namespace quillo {

// ${XDG_CONFIG_HOME:-~/.config}/quillo/headoffice.conf
QString headOfficeSettingsPath();

struct HeadOfficeSettingsRead : Result {
    std::optional<HeadOfficeSettings> settings; // set when ok and the file exists
};

// The settings in the file at path: not ok when the file cannot be read, is
// readable or writable by anyone but its owner, belongs to another user, or
// holds a line that is not a known key with a value. A missing file is ok
// with no settings. No error quotes a value of the file.
HeadOfficeSettingsRead readHeadOfficeSettings(const QString& path);

// The failure of a command that needs the head office when the file names none.
Result headOfficeNotSet();

// Where the shop sends, for the owner to check: server, database, user, TLS
// mode and how it signs in, never the password.
QString describeHeadOffice(const HeadOfficeSettings& settings);

} // namespace quillo
