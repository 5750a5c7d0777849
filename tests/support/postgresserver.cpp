/*
 * Runs a private PostgreSQL server for a test: start creates a cluster in a temporary folder with
 * initdb, brings the server up through pg_ctl and adds the headoffice database. runTool runs both
 * programs, as another user when the test is root. SQL goes through libpq, over the socket in the
 * same folder, with a new connection for each query or run. restart and stop keep m_running, which
 * tells the destructor whether a server is left to shut down.
 */
#include "postgresserver.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Debian keeps the server's programs under one folder per major version.
QString serverBinDir() {
    QDir versions(u"/usr/lib/postgresql"_s);
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Newest version first, compared as numbers: as text, 9 would sort above 16. A folder name
    // that is no number counts as 0 and goes last.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : found) {
        const QString bin = versions.filePath(version + u"/bin"_s);
        if (QFile::exists(bin + u"/initdb"_s) && QFile::exists(bin + u"/pg_ctl"_s))
            return bin;
    }
    return {};
}

} // namespace

PostgresServer::PostgresServer() : m_binDir(serverBinDir()) {}

PostgresServer::~PostgresServer() {
    // Immediate mode skips the orderly shutdown, which is fine for data that is thrown away.
    if (m_running)
        stop(u"immediate"_s);
}

// Waits up to 60 seconds and counts as success only a normal exit with code 0. Both output
// channels are merged, so output holds the error text too, and it is filled on failure as well.
bool PostgresServer::runTool(const QString& tool, const QStringList& arguments,
                             QString* output) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = m_binDir + u"/"_s + tool;
    if (m_runAs.isEmpty())
        process.start(program, arguments);
    else
        process.start(u"runuser"_s, QStringList{u"-u"_s, m_runAs, u"--"_s, program} + arguments);
    const bool finished = process.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = text;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << tool << "failed:" << text;
        return false;
    }
    return true;
}

bool PostgresServer::start(QString& why) {
    if (m_binDir.isEmpty()) {
        why = u"no PostgreSQL server programs (initdb, pg_ctl) under /usr/lib/postgresql; "
              u"install the postgresql package"_s;
        return false;
    }
    if (!m_dir.isValid()) {
        why = u"no temporary folder"_s;
        return false;
    }
    // The server refuses to run as root: then it runs as the system's
    // postgres user (or nobody), which must reach and own its folders.
    if (::geteuid() == 0) {
        // postgres is preferred; nobody is tried only when the system has no such user.
        for (const char* user : {"postgres", "nobody"}) {
            if (const passwd* entry = ::getpwnam(user)) {
                m_runAs = QString::fromLatin1(user);
                // A temporary folder is open to its owner alone; the execute bits let others pass
                // through to the socket without listing the folder.
                QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ExeGroup |
                                                        QFile::ExeOther);
                if (::chown(qPrintable(m_dir.path()), entry->pw_uid, entry->pw_gid) != 0) {
                    why = u"cannot give the temporary folder to "_s + m_runAs;
                    return false;
                }
                break;
            }
        }
        if (m_runAs.isEmpty()) {
            why = u"running as root with no postgres or nobody user to run the server as"_s;
            return false;
        }
    }
    QString output;
    // Creates the quillo superuser and trusts local connections, which is why neither settings nor
    // connectTo gives a password.
    if (!runTool(u"initdb"_s,
                 {u"-D"_s, m_dir.filePath(u"data"_s), u"-U"_s, u"quillo"_s, u"-A"_s, u"trust"_s,
                  u"-E"_s, u"UTF8"_s, u"--no-sync"_s, u"--no-instructions"_s},
                 &output)) {
        why = u"initdb failed: "_s + output;
        return false;
    }
    if (!restart()) {
        why = u"the server did not start; see "_s + m_dir.filePath(u"server.log"_s);
        return false;
    }
    // Needs the running server, so it comes after restart.
    if (!run(u"CREATE DATABASE headoffice"_s)) {
        why = u"cannot create the test database"_s;
        return false;
    }
    return true;
}

bool PostgresServer::restart() {
    // Only the socket in the test's folder, no TCP port: tests run side by side.
    const QString options = u"-k "_s + m_dir.path() + u" -c listen_addresses= -F"_s;
    // With -w pg_ctl returns once the server accepts connections, so callers can connect straight
    // away. The -F in the options turns off fsync: faster, and a crash of the machine would cost
    // only test data.
    m_running = runTool(u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-l"_s,
                                      m_dir.filePath(u"server.log"_s), u"-o"_s, options, u"-w"_s,
                                      u"-t"_s, u"60"_s, u"start"_s});
    return m_running;
}

bool PostgresServer::stop(const QString& mode) {
    const bool stopped = runTool(
        u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-m"_s, mode, u"-w"_s, u"stop"_s});
    // After a failed stop m_running stays true, so the destructor tries again in immediate mode.
    if (stopped)
        m_running = false;
    return stopped;
}

quillo::HeadOfficeSettings PostgresServer::settings() const {
    quillo::HeadOfficeSettings settings;
    // libpq takes a host that begins with a slash as the folder of a Unix socket, not as a machine
    // name.
    settings.host = m_dir.path();
    settings.database = u"headoffice"_s;
    settings.user = u"quillo"_s;
    settings.sslMode = u"disable"_s;
    return settings;
}

namespace {

PGconn* connectTo(const QString& socketDir, const char* database) {
    const QByteArray host = socketDir.toUtf8();
    const char* keys[] = {"host", "dbname", "user", nullptr};
    const char* values[] = {host.constData(), database, "quillo", nullptr};
    PGconn* connection = PQconnectdbParams(keys, values, 0);
    // Drops the server's notices, which libpq would otherwise print to stderr; errors still reach
    // the caller through the result.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
}

} // namespace

// Returns every value as text. No rows and a failure both give an empty list, the failure with a
// warning; a statement that returns no result set, such as an UPDATE without RETURNING, counts as
// a failure here and belongs in run.
QList<QStringList> PostgresServer::query(const QString& sql) const {
    QList<QStringList> rows;
    PGconn* connection = connectTo(m_dir.path(), "headoffice");
    if (PQstatus(connection) != CONNECTION_OK) {
        qWarning().noquote() << "cannot connect:" << PQerrorMessage(connection);
        PQfinish(connection);
        return rows;
    }
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int row = 0; row < PQntuples(result); ++row) {
            QStringList columns;
            // libpq gives an empty string for SQL NULL, so NULL and empty text look the same in
            // the list.
            for (int column = 0; column < PQnfields(result); ++column)
                columns << QString::fromUtf8(PQgetvalue(result, row, column));
            rows << columns;
        }
    } else {
        qWarning().noquote() << sql << "failed:" << PQresultErrorMessage(result);
    }
    PQclear(result);
    PQfinish(connection);
    return rows;
}

QString PostgresServer::value(const QString& sql) const {
    const QList<QStringList> rows = query(sql);
    return rows.isEmpty() || rows[0].isEmpty() ? QString() : rows[0][0];
}

// Since the connection closes at the end, temporary tables, session settings and open transactions
// do not last into the next call; statements that need them go into one sql string.
bool PostgresServer::run(const QString& sql) const {
    // The database itself is made from the maintenance database.
    const bool making = sql.startsWith(u"CREATE DATABASE"_s);
    // headoffice does not exist yet when it is being created, so that statement connects to
    // postgres, which initdb makes. The match is on the exact start of the text: lower case or a
    // leading space would pick headoffice.
    PGconn* connection = connectTo(m_dir.path(), making ? "postgres" : "headoffice");
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        ok =
            PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!ok)
            qWarning().noquote() << sql << "failed:" << PQresultErrorMessage(result);
        // The error text belongs to the result, so it is logged before this.
        PQclear(result);
    } else {
        qWarning().noquote() << "cannot connect:" << PQerrorMessage(connection);
    }
    PQfinish(connection);
    return ok;
}
