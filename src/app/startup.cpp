#include "startup.h"

#include "app/commandline.h"
#include "app/headofficeplugin.h"
#include "app/screens.h"
#include "browser/browserenvironment.h"
#include "browser/homepageopener.h"
#include "clock/attendancelog.h"
#include "clock/books.h"
#include "clock/ledgercheck.h"
#include "common/clock.h"
#include "common/datetimetext.h"
#include "common/durablefile.h"
#include "common/textconv.h"
#include "headoffice/headofficesettings.h"
#include "payroll/printpluginloader.h"
#include "store/backups.h"
#include "store/keys.h"
#include "store/labouroptions.h"
#include "store/ledger.h"
#include "store/settingsstore.h"
#include "ui/messageservice.h"
#include "ui/pluginloader.h"
#include "ui/screenhost.h"
#include "ui/uikit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <cerrno>
#include <clocale>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

QString slotWho(int slot, const QString& name) {
    return QString::number(slot) + u"番目の欄"_s +
           (name.isEmpty() ? QString() : u"（"_s + name + u"）"_s);
}

// Told, never mended: which of the two figures is right only the owner can
// say, from the attendance logs. The shop opens all the same.
void checkLedger(const SettingsStore& store, const QDir& logDir, QStringList& warnings) {
    Result read;
    const BooksReport report = checkBooks(store, logDir, read);
    if (!read) {
        warnings.append(read.error);
        return;
    }
    if (report.isClean())
        return;
    QStringList parts;
    if (!report.totals.isEmpty()) {
        QString text =
            u"期間の合計と勤務記録が一致しない従業員がいます。どちらも書き換えていません。"
            u"出退勤記録を確かめて、オーナーが直してください。"_s;
        for (const LedgerMismatch& m : report.totals)
            text += u"\n"_s + slotWho(m.slot, m.name) + u"：合計 "_s + numberToText(m.keyMinutes) +
                    u"分・"_s + numberToText(m.keyDays) + u"日、勤務記録 "_s +
                    numberToText(m.ledgerMinutes) + u"分・"_s + numberToText(m.ledgerDays) +
                    u"日"_s;
        parts.append(text);
    }
    if (!report.openShifts.isEmpty()) {
        QString text = u"出勤中の時刻と勤務記録の未退勤の勤務が一致しない従業員がいます。"
                       u"どちらも書き換えていません。"_s;
        const auto shown = [](const QString& value) { return value.isEmpty() ? u"なし"_s : value; };
        for (const OpenShiftMismatch& m : report.openShifts)
            text += u"\n"_s + slotWho(m.slot, m.name) + u"：出勤中の時刻 "_s + shown(m.keyText) +
                    u"、勤務記録の未退勤 "_s + (m.ledgerOpen ? shown(m.ledgerText) : u"なし"_s);
        parts.append(text);
    }
    if (!report.unreadable.isEmpty()) {
        QString text = u"勤務記録に読み取れない日時があります。一覧では空欄になり、"
                       u"その勤務の時間は集計に含まれたままです。"_s;
        for (const UnreadableMoment& m : report.unreadable)
            text += u"\n"_s + slotWho(m.slot, m.name) + u"："_s + Ledger::trailCaption(m.column) +
                    u"「"_s + m.value + u"」"_s;
        parts.append(text);
    }
    if (!report.unbooked.isEmpty()) {
        QString text =
            u"出退勤記録ファイルの最後の打刻が勤務記録にありません。"
            u"打刻の途中で止まったのかもしれません。勤務記録の画面で確かめてください。"_s;
        for (const UnbookedPunch& m : report.unbooked)
            text += u"\n"_s + slotWho(m.slot, m.name) + u"："_s +
                    (m.punch.kind == PunchRecord::Kind::ClockIn
                         ? QString(u"出勤 "_s + shortDateText(m.punch.date) + u" "_s + m.punch.time)
                         : QString(u"退勤 "_s + m.punch.time));
        parts.append(text);
    }
    warnings.append(parts.join(u"\n\n"_s));
}

QString userName(uid_t uid) {
    const passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : u"uid "_s + QString::number(uid);
}

// Brings a file or folder the program made to the mode it now makes them with,
// when it is this user's own; a missing one is simply not there yet.
void tighten(const QString& path, unsigned mode) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && info.st_uid == ::geteuid() &&
        (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && (info.st_mode & 0777) != mode)
        ::chmod(name.constData(), mode);
}

void tightenFolder(const QString& folder) {
    tighten(folder, durable::kPrivateFolderMode);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        tighten(folder + u'/' + name, durable::kPrivateFileMode);
}

// Older installations made the store, backups, logs and archive readable by
// every account on the computer; they are made the shop's own at each start.
// Only the program's own files: the store and its companions, the backup and
// archive folders, and the logs of the names on the roster.
void tightenOlderFiles(const SettingsStore& store, const QString& storePath, const QDir& logDir) {
    tighten(QFileInfo(storePath).absolutePath(), durable::kPrivateFolderMode);
    for (const QString& companion : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s, u".lock"_s})
        tighten(storePath + companion, durable::kPrivateFileMode);
    tightenFolder(backups::folderFor(storePath));
    tightenFolder(AttendanceLog::archiveFolder(logDir));
    const SettingsStore::Snapshot names(store);
    for (int slot = 1; slot <= keys::kSlotCount; ++slot) {
        Result read;
        const AttendanceLog log(logDir, store.readValue(keys::name(slot), read));
        if (read && log.nameProblem().isEmpty())
            tighten(log.filePath(), durable::kPrivateFileMode);
    }
}

// The one running copy's hold on the lock file beside the store. The
// system's own lock goes with the process, so a copy that was killed never
// blocks the next start, and taking it needs no write to wait for.
class SingleCopyLock {
public:
    enum class Outcome { Taken, HeldByAnother, CannotMake };

    explicit SingleCopyLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, durable::kPrivateFileMode);
        if (m_fd < 0) {
            m_outcome = Outcome::CannotMake;
            return;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            m_outcome = errno == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::CannotMake;
            return;
        }
        // Which process holds it, for a person looking; nothing reads it, and
        // the lock holds whether the note is written or not. Written over the
        // last copy's note and then cut to its own length: emptying the file
        // first gives its block back and takes a new one, at ten times the
        // cost of the write.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        [[maybe_unused]] const bool noted =
            ::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0) == pid.size() &&
            ::ftruncate(m_fd, pid.size()) == 0;
        m_outcome = Outcome::Taken;
    }
    ~SingleCopyLock() {
        // The file stays: taking it away could let a copy that opened it
        // just now lock a file no later copy would see.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    Outcome outcome() const { return m_outcome; }

private:
    int m_fd = -1;
    Outcome m_outcome = Outcome::CannotMake;
};

} // namespace

void keepFilesPrivate() {
    ::umask(0077);
}

QString storeOwnerProblem(const QString& storePath) {
    struct stat info {};
    if (::stat(QFile::encodeName(storePath).constData(), &info) != 0 &&
        ::stat(QFile::encodeName(QFileInfo(storePath).absolutePath()).constData(), &info) != 0)
        return {}; // a first start: all it makes is this user's
    if (info.st_uid == ::geteuid())
        return {};
    const QString owner = userName(info.st_uid);
    return u"設定データ（"_s + storePath + u"）の持ち主は "_s + owner + u" ですが、"_s +
           userName(::geteuid()) +
           u" として起動しています。このまま作るファイルは持ち主から使えなくなるため、"
           u"何もせずに終わります。"_s +
           owner + u" として起動してください。"_s;
}

QString defaultStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/quillo/quillo.db"_s;
}

void prepareApplication(QApplication& app) {
    // No display name: the window manager would add it to every caption and
    // cut the screens' own captions short. Notices carry the title themselves.
    app.setApplicationName(u"quillo"_s);
    // The program ends only where a screen ends it, never because the last
    // visible window (a message box between two screens) went away.
    app.setQuitOnLastWindowClosed(false);
    // Fusion paints buttons and check boxes in their palette colours, which the
    // switch panel and the coloured buttons rely on.
    app.setStyle(ui::createApplicationStyle());
    ui::installFontSubstitutions();
    // The screens are laid out for a 9-point Japanese Gothic; a larger desktop
    // default would cut their longer texts off.
    app.setFont(ui::gothicFont(9.0, false));
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), u"qtbase"_s, u"_"_s,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

namespace {

QString chooseFolderWithDialog(QWidget* parent, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title);
}

// What the store's part of the start leaves for the rest: the one copy's
// lock and the store, opened and checked, or no store when the start is
// refused; and what it has to tell, in the order it found it.
struct StoreStart {
    std::unique_ptr<SingleCopyLock> lock;
    std::unique_ptr<SettingsStore> store;
    QStringList warnings;
};

// The lock, the store's open and the checks at start. None of it needs the
// display or a window, so it can run on a thread of its own while the
// application object connects to the display. It tells nothing itself, and
// makes no object that stays bound to its thread.
StoreStart startStore(const StartupOptions& options) {
    StoreStart start;
    // One running copy only, decided before the store is touched. The lock
    // file lives beside the store; a killed copy's lock went with its
    // process. So the store's folder is made here, the one place that makes
    // it.
    if (const QString problem = storeOwnerProblem(options.storePath); !problem.isEmpty()) {
        start.warnings.append(problem);
        return start;
    }
    const QString folder = QFileInfo(options.storePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        start.warnings.append(u"設定データのフォルダを作れません（"_s + folder + u"）"_s);
        return start;
    }
    start.lock = std::make_unique<SingleCopyLock>(options.storePath + u".lock"_s);
    if (start.lock->outcome() != SingleCopyLock::Outcome::Taken) {
        start.warnings.append(start.lock->outcome() == SingleCopyLock::Outcome::HeldByAnother
                                  ? u"重複起動はできません"_s
                                  : u"起動用のロックファイルを作れません（"_s + options.storePath +
                                        u".lock）"_s);
        return start;
    }

    auto opened = SettingsStore::open(options.storePath);
    if (!opened.store) {
        start.warnings.append(opened.error);
        return start;
    }
    SettingsStore& store = *opened.store;
    tightenOlderFiles(store, options.storePath, QDir(options.logDir));
    if (!opened.keptAside.isEmpty()) {
        start.warnings.append(
            u"設定データ "_s + options.storePath + u" が壊れていたため、"_s + opened.keptAside +
            u" に移して新しく始めます。元の設定は移したファイルに残っています。"_s);
    }

    // Log records the store owes (a punch or an owner's correction cut off
    // from its log by a crash) are written before anything reads the logs.
    const QDir logDir(options.logDir);
    if (const Result delivered = deliverOwedLogRecords(store, logDir); !delivered)
        start.warnings.append(u"保存済みの打刻や修正を出退勤記録ファイルに書き込めませんでした。"
                              u"次に起動するときにもう一度書き込みます。\n"_s +
                              delivered.error);
    checkLedger(store, logDir, start.warnings);
    // A new shop starts with the law; a shop with its choices keeps them. A
    // store that cannot take them now is told at the first save.
    if (const Result law = lawForNewShop(store); !law)
        start.warnings.append(law.error);

    // The pages the checks read are not the start screen's: given back
    // before it is built, its memory does not come on top of theirs.
    store.releaseUnusedMemory();
    start.store = std::move(opened.store);
    return start;
}

// The rest of the start, on the application's thread: what the store's part
// found is told first, and a refused start ends there, before any window.
int runStarted(QApplication& app, const StartupOptions& options, StoreStart started,
               MessageService& messages) {
    for (const QString& warning : std::as_const(started.warnings))
        messages.notice(warning, NoticeIcon::Warning);
    if (!started.store)
        return 1;
    SettingsStore& store = *started.store;
    const QDir logDir(options.logDir);

    // Before the screens, so that it goes after them: their last commit
    // still reaches the sender.
    ShopHeadOffice headOffice(pluginFolders());
    headOffice.start(store, headOfficeSettingsPath(), messages);

    SystemClock clock;
    ScreenHost host(&createScreen, &screenBuiltAhead);
    PrintPluginLoader printer(pluginFolders());
    ScreenContext context{
        .store = store,
        .clock = clock,
        .messages = messages,
        .host = host,
        .logDir = logDir,
        .openHomePage = homePageOpener(messages),
        .print = [&printer](const QStringList& lines, const QString& fontFamily) -> Result {
            return printer.print(lines, fontFamily);
        },
        .chooseFolder = &chooseFolderWithDialog,
        .pdfDocument =
            [&printer](const QStringList& lines, const QString& fontFamily) {
                return printer.pdfDocument(lines, fontFamily);
            }};
    host.setContext(&context);
    // exit() rather than quit(): quit() first asks every window to close, and
    // the screens refuse a close that does not come through the host.
    QObject::connect(
        &host, &ScreenHost::ended, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // Queued, so that the host awaits the screen's first paint by then.
    if (options.quitWhenShown) {
        QObject::connect(
            &host, &ScreenHost::shown, &app,
            [&host] { host.afterFirstPaint([] { QCoreApplication::exit(0); }); },
            Qt::QueuedConnection);
    }
    host.show(ScreenId::Start);
    if (host.hasEnded())
        return 0;
    return app.exec();
}

// The application object takes the desktop's start-up notice (set by a
// launcher that shows the program starting) out of the environment as it
// connects to the display, while the start's thread may be reading the
// environment: the font configuration and the text codecs read it without a
// lock. Taking a variable out moves every later one down a place under such
// a reader, so that one is put last first, and no other moves.
void putStartupNoticeLast() {
    const char* const name = "DESKTOP_STARTUP_ID";
    const QByteArray notice = qgetenv(name);
    if (notice.isNull())
        return;
    qunsetenv(name);
    qputenv(name, notice);
}

// The start's work that needs no display on a thread of its own, begun at
// once and taken with take(), which waits for it: the font configuration's
// load, then the store's part. Where no thread can be made, take() does the
// store's part itself, and the fonts load when first asked for.
class StartThread {
public:
    explicit StartThread(const StartupOptions& options) : m_options(options) {
        // A new thread is queued on the core of the thread that made it, and
        // may wait there for a time slice of that one while other cores idle;
        // so it starts on another core where there is one, and may go
        // anywhere once it runs.
        CPU_ZERO(&m_cores);
        pthread_attr_t attributes;
        ::pthread_attr_init(&attributes);
        if (::sched_getaffinity(0, sizeof m_cores, &m_cores) == 0) {
            cpu_set_t elsewhere = m_cores;
            CPU_CLR(::sched_getcpu(), &elsewhere);
            m_startsElsewhere =
                CPU_COUNT(&elsewhere) > 0 &&
                ::pthread_attr_setaffinity_np(&attributes, sizeof elsewhere, &elsewhere) == 0;
        }
        m_running = ::pthread_create(&m_thread, &attributes, &StartThread::run, this) == 0;
        ::pthread_attr_destroy(&attributes);
    }
    ~StartThread() {
        if (m_running)
            ::pthread_join(m_thread, nullptr);
    }
    StartThread(const StartThread&) = delete;
    StartThread& operator=(const StartThread&) = delete;

    // The join is what makes the thread's work, the store's connection and
    // the font configuration included, this thread's to use.
    StoreStart take() {
        if (m_running) {
            ::pthread_join(m_thread, nullptr);
            m_running = false;
        } else {
            m_started = startStore(m_options);
        }
        return std::move(m_started);
    }

private:
    static void* run(void* self) {
        auto* thread = static_cast<StartThread*>(self);
        if (thread->m_startsElsewhere)
            ::pthread_setaffinity_np(::pthread_self(), sizeof thread->m_cores, &thread->m_cores);
        ui::loadFontConfiguration();
        thread->m_started = startStore(thread->m_options);
        return nullptr;
    }

    const StartupOptions& m_options;
    cpu_set_t m_cores; // where this process may run
    bool m_startsElsewhere = false;
    pthread_t m_thread{};
    bool m_running = false;
    StoreStart m_started;
};

} // namespace

int programMain(int argc, char** argv, const std::function<void(StartupOptions&)>& adjust,
                MessageService* messages) {
    // Answered before anything starts: no display, no store, no lock.
    keepFilesPrivate(); // before anything makes a file
    if (const std::optional<int> code = runCommand(argc, argv))
        return *code;
    prepareBrowserEngine(); // before the application object and the start's thread
    StartupOptions options;
    options.storePath = defaultStorePath();
    // The attendance logs are named by the employees and live in the working
    // directory; the launchers start the program in a folder of their own.
    options.logDir = QDir::currentPath();
    if (adjust)
        adjust(options);
    // The C library's locale from the environment, as the application object
    // sets it again: the system's error texts the store's part may tell come
    // in the user's language, and the thread meets no change of locale.
    std::setlocale(LC_ALL, "");
    putStartupNoticeLast();
    // Neither the font configuration nor the store's part of the start takes
    // the display, and the application object's connection to it takes
    // neither, so the two overlap. The look is set up once both are done,
    // and what the store's part has to tell waits for the screens' look.
    StartThread startThread(options);
    QApplication app(argc, argv);
    StoreStart started = startThread.take();
    prepareApplication(app);
    BoxMessageService boxes;
    return runStarted(app, options, std::move(started), messages ? *messages : boxes);
}

int runQuillo(QApplication& app, const StartupOptions& options, MessageService& messages) {
    return runStarted(app, options, startStore(options), messages);
}

} // namespace quillo
