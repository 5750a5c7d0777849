#pragma once
// The sender at work beside the program: a thread of its own with its own
// connection to the store file, so that neither a slow server nor a line that
// is down ever holds up a punch. It sends at start, soon after each commit,
// and every few minutes; after a failure it waits longer each time (see
// retryDelaySeconds) before it tries again.

#include "headoffice/headofficeservice.h"

#include <QObject>

class QThread;

namespace quillo {

class SenderWorker;

class HeadOfficeLink : public QObject {
    Q_OBJECT
public:
    // The driver outlives the link: the plugin is never unloaded.
    HeadOfficeLink(QString storePath, HeadOfficeDriver& driver, HeadOfficeSettings settings,
                   QString shopId);
    // Stops the thread, waiting at most a moment: a round that is still
    // connecting is left to end with the process, since its rows stay queued
    // until the server has committed them.
    ~HeadOfficeLink() override;

    // The first round: the outbox enabled (the shop's past queued once), then sent.
    void start();
    // A change was committed: a round soon, unless a failure is being waited out.
    void changed();

signals:
    // After every round, from the sender's thread.
    void roundDone(qint64 sent, bool ok, const QString& error);

private:
    QThread* m_thread;
    SenderWorker* m_worker;
};

} // namespace quillo
