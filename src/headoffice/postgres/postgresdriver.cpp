#include "postgresdriver.h"

#include "serverschema.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSet>
#include <libpq-fe.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// Taken for every schema step, so that two shops running init at once take
// turns; the number is ours alone.
const char* const kSchemaLock = "SELECT pg_advisory_xact_lock(7340147)";
const char* const kHasSchemaTable = "SELECT to_regclass('quillo_schema') IS NOT NULL";
const char* const kMakeSchemaTable = "CREATE TABLE IF NOT EXISTS quillo_schema ("
                                     " version integer NOT NULL)";
const char* const kReadVersion = "SELECT version FROM quillo_schema";
const char* const kFirstVersion = "INSERT INTO quillo_schema (version) SELECT 0"
                                  " WHERE NOT EXISTS (SELECT 1 FROM quillo_schema)";

// Every statement that carries data, prepared once per session under its
// name; the values go as parameters, never into the text.
struct Prepared {
    const char* name;
    const char* sql;
};
const Prepared kWriteVersion{"quillo_write_version",
                             "UPDATE quillo_schema SET version = $1::integer"};
const Prepared kShopSeen{"quillo_shop_seen",
                         "INSERT INTO shops (shop_id) VALUES ($1::uuid)"
                         " ON CONFLICT (shop_id) DO UPDATE SET last_seen = now()"};
const Prepared kInsertRow{
    "quillo_insert_row",
    "INSERT INTO shop_rows (shop_id, table_name, row_id, revision, seq, payload, queued_at)"
    " VALUES ($1::uuid, $2, $3, $4::bigint, $5::bigint, $6::jsonb, $7::timestamptz)"
    " ON CONFLICT DO NOTHING"};
const Prepared kShopSent{"quillo_shop_sent",
                         "UPDATE shops SET last_seq = greatest(last_seq, $2::bigint),"
                         " last_seen = now() WHERE shop_id = $1::uuid"};

// The records given out, each shop's or every shop's: $1 is the shop's id,
// or null for all of them. The columns are the views' own, yes-no ones as
// 1 and 0.
const Prepared kShopKnown{"quillo_shop_known", "SELECT 1 FROM shops WHERE shop_id = $1::uuid"};
const Prepared kShiftRecords{
    "quillo_shift_records",
    "SELECT shop_id, shift_id, revision, period_id, slot, name, kind, clock_in, clock_out,"
    " rounded_in, rounded_out, unit_in, unit_out,"
    // The shop's minutes and days are kept as real numbers; written as the
    // shop writes them, 465 and not 465.0.
    " trim_scale(minutes) AS minutes, trim_scale(days) AS days, open::integer AS open,"
    " over_long::integer AS over_long, corrected::integer AS corrected,"
    " withdrawn::integer AS withdrawn"
    " FROM shifts WHERE $1::uuid IS NULL OR shop_id = $1::uuid"
    " ORDER BY shop_id, clock_in_utc NULLS FIRST, shift_id"};
// Every shop's sheets of a period beside the others', by the period's start.
const Prepared kPaySheetRecords{
    "quillo_pay_sheet_records",
    "SELECT shop_id, period_id, opened_at, closed_at, slot, name,"
    " labour_pay::integer AS labour_pay, days, hours, wage, pay, transport, total,"
    " worked_minutes, overtime_minutes, late_night_minutes, holiday_minutes, base_yen,"
    " overtime_yen, over_sixty_yen, late_night_yen, holiday_yen, premium_yen, pay_yen,"
    " transport_yen, total_yen,"
    // The paid leave rides in the sheet itself; a sheet kept before the shop
    // knew it has none, and its cells stay empty.
    " trim_scale((sheet->>'leave_half_days')::numeric / 2) AS leave_days,"
    " (sheet->>'leave_minutes')::integer AS leave_minutes,"
    " (sheet->>'leave_yen')::bigint AS leave_yen"
    " FROM pay_sheets WHERE $1::uuid IS NULL OR shop_id = $1::uuid"
    " ORDER BY opened_utc, shop_id, slot"};

// A result that frees itself.
struct PgResult {
    PGresult* result = nullptr;
    explicit PgResult(PGresult* r) : result(r) {}
    ~PgResult() { PQclear(result); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ExecStatusType status() const { return result ? PQresultStatus(result) : PGRES_FATAL_ERROR; }
};

class PostgresSession final : public HeadOfficeSession {
public:
    explicit PostgresSession(PGconn* connection) : m_connection(connection) {}
    ~PostgresSession() override { PQfinish(m_connection); }

    ServerSchema schema() override {
        ServerSchema schema;
        schema.programVersion = serverschema::programVersion();
        QString value;
        if (!query(kHasSchemaTable, value, schema))
            return schema;
        if (value == u"t"_s && !query(kReadVersion, value, schema))
            return schema;
        schema.version = value == u"f"_s ? 0 : value.toInt();
        return schema;
    }

    ServerSchema upgradeSchema() override {
        ServerSchema schema;
        schema.programVersion = serverschema::programVersion();
        // One transaction per step: a failed step leaves the tables at the
        // version before it, and the next init starts from there.
        for (;;) {
            if (!command("BEGIN", schema) || !command(kSchemaLock, schema) ||
                !command(kMakeSchemaTable, schema) || !command(kFirstVersion, schema))
                return rolledBack(schema);
            QString value;
            if (!query(kReadVersion, value, schema))
                return rolledBack(schema);
            schema.version = value.toInt();
            if (schema.version > schema.programVersion) {
                command("ROLLBACK", schema);
                return setFailure(
                    schema, u"本社のデータベースは新しい版（"_s + QString::number(schema.version) +
                                u"）の Quillo のものです。この版（"_s +
                                QString::number(schema.programVersion) + u"）では変えられません"_s);
            }
            if (schema.version == schema.programVersion)
                return commit(schema) ? schema : rolledBack(schema);
            const QByteArray next = QByteArray::number(schema.version + 1);
            if (!command(serverschema::steps().at(schema.version), schema) ||
                !execute(kWriteVersion, {next}, schema) || !commit(schema))
                return rolledBack(schema);
        }
    }

    Result send(const QString& shopId, const QList<OutboxRow>& rows) override {
        Result status;
        if (rows.isEmpty())
            return status;
        const QByteArray shop = shopId.toUtf8();
        if (!command("BEGIN", status) || !execute(kShopSeen, {shop}, status))
            return rolledBack(status);
        for (const OutboxRow& row : rows) {
            if (!execute(kInsertRow,
                         {shop, row.table.toUtf8(), row.rowId.toUtf8(),
                          QByteArray::number(row.revision), QByteArray::number(row.seq),
                          row.payload.toUtf8(), row.queuedAt.toUtf8()},
                         status))
                return rolledBack(status);
        }
        if (!execute(kShopSent, {shop, QByteArray::number(rows.constLast().seq)}, status) ||
            !commit(status))
            return rolledBack(status);
        return status;
    }

    HeadOfficeTable records(HeadOfficeRecords kind, const QString& shopId) override {
        HeadOfficeTable table;
        const QByteArray shop = shopId.toUtf8();
        if (!shopId.isEmpty()) {
            HeadOfficeTable known;
            if (!select(kShopKnown, shop.constData(), known, table))
                return table;
            if (known.rows.size() < 2)
                return setFailure(table, u"本社にはこの店舗（"_s + shopId +
                                             u"）から届いた記録がありません"_s);
        }
        const Prepared& statement =
            kind == HeadOfficeRecords::Shifts ? kShiftRecords : kPaySheetRecords;
        select(statement, shopId.isEmpty() ? nullptr : shop.constData(), table, table);
        return table;
    }

private:
    static QString reason(PGconn* connection, const PGresult* result = nullptr) {
        const char* text = result ? PQresultErrorMessage(result) : nullptr;
        if (!text || !*text)
            text = PQerrorMessage(connection);
        return QString::fromUtf8(text).trimmed();
    }

    template <class R> static R& setFailure(R& status, const QString& why) {
        status.ok = false;
        status.kind = Failure::Other;
        status.error = why;
        return status;
    }

    template <class R> R rolledBack(R& status) {
        if (PQtransactionStatus(m_connection) != PQTRANS_IDLE)
            PgResult(PQexec(m_connection, "ROLLBACK"));
        return status;
    }

    bool fail(Result& status, const PGresult* result = nullptr) {
        if (status.ok)
            setFailure(status, u"本社のデータベース："_s + reason(m_connection, result));
        return false;
    }

    // A fixed statement without data: the schema's steps, BEGIN and the like.
    bool command(const char* sql, Result& status) {
        const PgResult result(PQexec(m_connection, sql));
        if (result.status() == PGRES_COMMAND_OK || result.status() == PGRES_TUPLES_OK)
            return true;
        return fail(status, result.result);
    }

    bool query(const char* sql, QString& value, Result& status) {
        const PgResult result(PQexec(m_connection, sql));
        if (result.status() != PGRES_TUPLES_OK)
            return fail(status, result.result);
        value = PQntuples(result.result) > 0 ? QString::fromUtf8(PQgetvalue(result.result, 0, 0))
                                             : QString();
        return true;
    }

    // COMMIT answers even for a transaction that had failed, then with the
    // tag ROLLBACK: only the tag COMMIT says the rows are in.
    bool commit(Result& status) {
        const PgResult result(PQexec(m_connection, "COMMIT"));
        if (result.status() == PGRES_COMMAND_OK &&
            qstrcmp(PQcmdStatus(result.result), "COMMIT") == 0)
            return true;
        if (result.status() == PGRES_COMMAND_OK)
            setFailure(status, u"本社のデータベースがこの変更を取り消しました"_s);
        return fail(status, result.result);
    }

    bool execute(const Prepared& statement, const QByteArrayList& values, Result& status) {
        if (!prepare(statement, status))
            return false;
        std::vector<const char*> pointers;
        pointers.reserve(size_t(values.size()));
        for (const QByteArray& value : values)
            pointers.push_back(value.constData());
        const PgResult result(PQexecPrepared(m_connection, statement.name, int(values.size()),
                                             pointers.data(), nullptr, nullptr, 0));
        if (result.status() == PGRES_COMMAND_OK || result.status() == PGRES_TUPLES_OK)
            return true;
        return fail(status, result.result);
    }

    bool prepare(const Prepared& statement, Result& status) {
        if (m_prepared.contains(statement.name))
            return true;
        const PgResult made(PQprepare(m_connection, statement.name, statement.sql, 0, nullptr));
        if (made.status() != PGRES_COMMAND_OK)
            return fail(status, made.result);
        m_prepared.insert(statement.name);
        return true;
    }

    // A statement of one parameter (null when value is) whose rows, the
    // column names first, go into table.
    bool select(const Prepared& statement, const char* value, HeadOfficeTable& table,
                Result& status) {
        if (!prepare(statement, status))
            return false;
        const PgResult result(
            PQexecPrepared(m_connection, statement.name, 1, &value, nullptr, nullptr, 0));
        if (result.status() != PGRES_TUPLES_OK)
            return fail(status, result.result);
        const int columns = PQnfields(result.result);
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names << QString::fromUtf8(PQfname(result.result, c));
        table.rows = {names};
        const int count = PQntuples(result.result);
        table.rows.reserve(count + 1);
        for (int r = 0; r < count; ++r) {
            QStringList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << QString::fromUtf8(PQgetvalue(result.result, r, c));
            table.rows << row;
        }
        return true;
    }

    PGconn* m_connection;
    QSet<QByteArray> m_prepared;
};

} // namespace

HeadOfficeDriver::Opened PostgresDriver::open(const HeadOfficeSettings& settings) {
    // Each setting is a parameter of its own, never pieced into a connection
    // string a value could add keys to.
    QByteArrayList keys;
    QByteArrayList values;
    const auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            keys << key;
            values << value.toUtf8();
        }
    };
    add("host", settings.host);
    add("port", settings.port);
    add("dbname", settings.database);
    add("user", settings.user);
    add("sslmode", settings.sslMode);
    add("password", settings.password);
    add("sslcert", settings.sslCert);
    add("sslkey", settings.sslKey);
    add("sslrootcert", settings.sslRootCert);
    add("application_name", u"quillo"_s);
    add("client_encoding", u"UTF8"_s);
    // A server that is down or a line that is cut is noticed within
    // seconds, not after the system's minutes-long TCP timeouts.
    add("connect_timeout", u"10"_s);
    add("keepalives_idle", u"30"_s);
    add("keepalives_interval", u"10"_s);
    add("keepalives_count", u"3"_s);
    add("tcp_user_timeout", u"30000"_s);
    add("options", u"-c statement_timeout=60000"_s);
    std::vector<const char*> keyPointers;
    std::vector<const char*> valuePointers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys[i].constData());
        valuePointers.push_back(values[i].constData());
    }
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);

    Opened opened;
    PGconn* connection = PQconnectdbParams(keyPointers.data(), valuePointers.data(), 0);
    if (!connection) {
        opened.ok = false;
        opened.kind = Failure::Other;
        opened.error = u"本社のデータベースにつながりません（メモリが足りません）"_s;
        return opened;
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        opened.ok = false;
        opened.kind = Failure::Other;
        opened.error = u"本社のデータベースにつながりません（"_s +
                       QString::fromUtf8(PQerrorMessage(connection)).trimmed() + u"）"_s;
        PQfinish(connection);
        return opened;
    }
    // The server's notices (a table that is there already) are not the
    // shop's business; libpq would print them on standard error.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    opened.session = std::make_unique<PostgresSession>(connection);
    return opened;
}

} // namespace quillo
