#pragma once
// A real PostgreSQL server of the test's own: initdb and pg_ctl in a
// temporary folder, reached only through a socket in that folder. When the
// server's programs are missing (or cannot run), start() says why and the
// test skips.

#include "headoffice/headofficeservice.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Makes the cluster and its database and starts the server; false with
    // the reason when it cannot.
    bool start(QString& why);
    // Starts the server again after stop().
    bool restart();
    // "fast" ends every session and rolls back what is not committed;
    // "immediate" stops at once, as a crash does.
    bool stop(const QString& mode = QStringLiteral("fast"));
    bool running() const { return m_running; }

    // The settings a shop would have in its file to reach this server.
    quillo::HeadOfficeSettings settings() const;

    // The rows of a query, each as its columns' texts; fails the test's
    // expectations (empty list and a warning) on an error.
    QList<QStringList> query(const QString& sql) const;
    // One value: the first column of the first row.
    QString value(const QString& sql) const;
    // A statement without rows; false on an error.
    bool run(const QString& sql) const;

private:
    bool runTool(const QString& tool, const QStringList& arguments,
                 QString* output = nullptr) const;

    QTemporaryDir m_dir;
    QString m_binDir;
    QString m_runAs; // the system user the server runs as when the test runs as root
    bool m_running = false;
};
