/*
 * Builds a test's surroundings around one store file and gives tests short ways to write, read and
 * await what the screens do with it. The constructor opens the store and ties it, the clock, the
 * messages and the host into one context. Values then go in through single writes or batches,
 * where a failure ends the test program, and logs are read after the host's pending work has run.
 */
#include "workspace.h"

#include "store/employees.h"

#include "app/screens.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quillo::test {
namespace {

// On the workspace's clock, so that its store's first period begins at the
// test's moment, not the wall clock's.
std::unique_ptr<SettingsStore> openOrDie(const QString& path, const Clock& clock) {
    auto opened = SettingsStore::open(path, clock);
    if (!opened.store)
        qFatal("cannot open the test store: %s", qPrintable(opened.error));
    return std::move(opened.store);
}

} // namespace

// The store is opened inside the context's initializer because it needs the clock, which is
// constructed after m_store; opening it in m_store's own initializer would use an unconstructed
// clock.
Workspace::Workspace()
    : host(&createScreen, &screenBuiltAhead),
      context{.store = *(m_store = openOrDie(m_dir.filePath(u"quillo.db"_s), clock)),
              .clock = clock,
              .messages = messages,
              .host = host,
              .logDir = QDir(m_dir.path()),
              .openHomePage = [this] { ++homePagesOpened; }} {
    host.setContext(&context);
}

// Deferred deletions run here while the store, clock and host still exist.
Workspace::~Workspace() {
    settle();
}

void Workspace::put(const StoreKey& key, const QString& value) {
    const auto status = m_store->writeValue(key, value);
    if (!status.ok)
        qFatal("test store write failed: %s", qPrintable(status.error));
}

QString Workspace::get(const StoreKey& key, const QString& defaultValue) const {
    return readOrDie(*m_store, key, defaultValue);
}

void Workspace::setLanguage(int slot, const QString& code) {
    Result read;
    // Starts from the stored details, so that only the language changes.
    EmployeeDetails details = m_store->employees().details(slot, read).value_or(EmployeeDetails{});
    details.language = code;
    QStringList names;
    for (int k = 1; k <= keys::kSlotCount; ++k)
        names.append(readOrDie(*m_store, keys::name(k)));
    SettingsStore::Batch batch(*m_store);
    m_store->employees().write(batch, {{slot, details}}, names, u"2026-04-01T09:00:00+09:00"_s);
    if (const auto status = batch.commit(); !read || !status.ok)
        qFatal("test store write failed: %s", qPrintable(read.error + status.error));
}

void Workspace::seedRoster(const QStringList& names) {
    // Slots past the list are cleared: with two names, slot 3 onwards gets an empty text.
    for (int slot = 1; slot <= keys::kSlotCount; ++slot)
        put(keys::name(slot), slot <= names.size() ? names[slot - 1] : QString());
    SettingsStore::Batch choices(*m_store);
    writeRounding(choices, RoundingUnit::ThirtyMinutes);
    writeBreak(choices, BreakChoice::None);
    if (const auto status = choices.commit(); !status.ok)
        qFatal("test store write failed: %s", qPrintable(status.error));
}

void Workspace::settle() {
    // processEvents() alone may leave deferred deletions waiting, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QByteArray Workspace::log(const QString& name) {
    finishHandOvers(host);
    return readBytes(logPath(name));
}

void finishHandOvers(ScreenHost& host) {
    // Gives up after 100 turns, so work that never ends cannot hang the test.
    for (int turn = 0; turn < 100 && host.hasWorkAfterPaint(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace quillo::test
