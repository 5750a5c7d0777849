#pragma once
// The interface of the head-office plugin, the one header the plugin stands
// on: a connection to the chain's PostgreSQL server that creates and upgrades
// its tables and takes a shop's changes in batches. The client library lives
// in the plugin, so that a shop without a head office starts without it; the
// program reaches it through HeadOfficeDriver alone.

#include "common/outboxrow.h"
#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <memory>

namespace quillo {

// Where the head office's server is and how the shop signs in. Read from the
// owner's settings file (headoffice/headofficesettings.h); the secrets in it
// go to the client library and nowhere else.
struct HeadOfficeSettings {
    QString host; // a name, an address, or the folder of the server's socket
    QString port; // empty: the client library's default
    QString database;
    QString user;
    QString sslMode;  // the client library's TLS modes: disable … verify-full
    QString password; // empty when a client certificate signs in
    QString sslCert;  // the client certificate and its key, files
    QString sslKey;
    QString sslRootCert; // the authority the server's certificate is checked against
};

// The version of the head office's tables, and the one this program writes.
struct ServerSchema : Result {
    int version = 0; // 0: no tables yet
    int programVersion = 0;
};

// The records of the chain's shops the head office gives out as the shops
// sent them, at each row's latest revision; nothing is computed again.
enum class HeadOfficeRecords {
    Shifts,    // one row per shift
    PaySheets, // one row per employee of each closed period's pay sheet
};

// Rows of text; the first names the columns (the head office's own names).
struct HeadOfficeTable : Result {
    QList<QStringList> rows;
};

// One connection to the head office. Used from one thread at a time; a
// failed call leaves the connection to be dropped and opened anew.
class HeadOfficeSession {
public:
    virtual ~HeadOfficeSession() = default;
    virtual ServerSchema schema() = 0;
    // Creates the tables, or upgrades them step by step to the program's
    // version, each step in one transaction. Tables of a newer program are
    // left alone and refused.
    virtual ServerSchema upgradeSchema() = 0;
    // The rows in one transaction; ok only once the server has committed
    // them. A row it already holds (same shop, table, id and revision) is
    // left as it stands, so a batch sent twice lands once.
    virtual Result send(const QString& shopId, const QList<OutboxRow>& rows) = 0;
    // The records of one shop (its id), or of every shop (an empty id), each
    // row with its shop's id first, in each shop's order. A shop the head
    // office has never heard from is refused.
    virtual HeadOfficeTable records(HeadOfficeRecords kind, const QString& shopId) = 0;
};

// The root object of the plugin.
class HeadOfficeDriver {
public:
    virtual ~HeadOfficeDriver() = default;
    struct Opened : Result {
        std::unique_ptr<HeadOfficeSession> session;
    };
    // Connects, waiting at most a few seconds for a server that does not answer.
    virtual Opened open(const HeadOfficeSettings& settings) = 0;
};

} // namespace quillo

#define QUILLO_HEAD_OFFICE_DRIVER_IID "org.quillo.HeadOfficeDriver/1.1"
Q_DECLARE_INTERFACE(quillo::HeadOfficeDriver, QUILLO_HEAD_OFFICE_DRIVER_IID)
