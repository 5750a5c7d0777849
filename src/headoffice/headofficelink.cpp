#include "headofficelink.h"

#include "headoffice/sender.h"
#include "store/outbox.h"
#include "store/sqlite.h"

#include <QList>
#include <QThread>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

// The threads whose link went while they still waited on the server: kept
// (and so reachable) until the process ends them. Never destroyed, since one
// may still be running when the statics are.
QList<QThread*>& leftToTheEnd() {
    static auto* threads = new QList<QThread*>;
    return *threads;
}

} // namespace

class SenderWorker : public QObject {
    Q_OBJECT
public:
    SenderWorker(QString storePath, HeadOfficeDriver& driver, HeadOfficeSettings settings,
                 QString shopId)
        : m_storePath(std::move(storePath)), m_driver(driver), m_settings(std::move(settings)),
          m_shopId(std::move(shopId)) {}

    void begin() {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &SenderWorker::round);
        round();
    }

    void changed() {
        // Before the first round there is nothing to hurry; while a failure
        // is waited out, a punch does not bring the next attempt forward.
        // Punches in quick succession make one round, not one each.
        if (m_timer && m_failures == 0)
            m_timer->start(0);
    }

signals:
    void roundDone(qint64 sent, bool ok, const QString& error);

private:
    Result prepare() {
        if (m_sender)
            return {};
        // The program's own connection keeps its settings; this one waits
        // for its writes rather than failing beside them.
        if (!m_db.isOpen() &&
            (!m_db.open(m_storePath) || !m_db.exec("PRAGMA busy_timeout = 2000") ||
             !m_db.exec("PRAGMA synchronous = FULL"))) {
            const Result failed = Result::failed(Failure::StoreUnreadable,
                                                 u"設定データを開けません（"_s + m_storePath +
                                                     u"：" + m_db.errorText() + u"）"_s);
            m_db.close();
            return failed;
        }
        m_outbox = std::make_unique<Outbox>(m_db);
        if (Result enabled = m_outbox->enable(); !enabled)
            return enabled;
        m_sender = std::make_unique<OutboxSender>(*m_outbox, m_driver, m_settings, m_shopId);
        return {};
    }

    void round() {
        SendRound done;
        if (Result ready = prepare(); !ready)
            static_cast<Result&>(done) = ready;
        else
            done = m_sender->sendWaiting(QDateTime::currentDateTimeUtc());
        m_failures = done ? 0 : m_failures + 1;
        m_timer->start(retryDelaySeconds(m_failures) * 1000);
        emit roundDone(done.sent, done.ok, done.error);
    }

    QString m_storePath;
    HeadOfficeDriver& m_driver;
    HeadOfficeSettings m_settings;
    QString m_shopId;
    sqlite::Connection m_db;
    std::unique_ptr<Outbox> m_outbox;
    std::unique_ptr<OutboxSender> m_sender;
    QTimer* m_timer = nullptr;
    int m_failures = 0;
};

HeadOfficeLink::HeadOfficeLink(QString storePath, HeadOfficeDriver& driver,
                               HeadOfficeSettings settings, QString shopId)
    : m_thread(new QThread), m_worker(new SenderWorker(std::move(storePath), driver,
                                                       std::move(settings), std::move(shopId))) {
    m_thread->setObjectName(u"quillo-headoffice"_s);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SenderWorker::roundDone, this, &HeadOfficeLink::roundDone,
            Qt::DirectConnection);
}

HeadOfficeLink::~HeadOfficeLink() {
    if (!m_thread->isRunning()) {
        delete m_worker;
        delete m_thread;
        return;
    }
    disconnect(m_worker, nullptr, this, nullptr);
    m_thread->quit();
    if (m_thread->wait(1000)) {
        delete m_thread; // the worker went with the thread's end
        return;
    }
    // Still waiting on the server: the thread and its worker are left to
    // the process's end. Nothing is lost, the rows of that round stay queued.
    leftToTheEnd().append(m_thread);
}

void HeadOfficeLink::start() {
    m_thread->start();
    QMetaObject::invokeMethod(m_worker, &SenderWorker::begin, Qt::QueuedConnection);
}

void HeadOfficeLink::changed() {
    QMetaObject::invokeMethod(m_worker, &SenderWorker::changed, Qt::QueuedConnection);
}

} // namespace quillo

#include "headofficelink.moc"
