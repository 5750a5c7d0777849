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
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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
void checkLedger(const SettingsStore& store, const QDir& logDir, MessageService& messages) {
    Result read;
    const BooksReport report = checkBooks(store, logDir, read);
    if (!read) {
        messages.notice(read.error, NoticeIcon::Warning);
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
    messages.notice(parts.join(u"\n\n"_s), NoticeIcon::Warning);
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

} // namespace

int programMain(int argc, char** argv, const std::function<void(StartupOptions&)>& adjust) {
    // Answered before anything starts: no display, no store, no lock.
    keepFilesPrivate(); // before anything makes a file
    if (const std::optional<int> code = runCommand(argc, argv))
        return *code;
    prepareBrowserEngine(); // before the application object
    QApplication app(argc, argv);
    prepareApplication(app);
    StartupOptions options;
    options.storePath = defaultStorePath();
    // The attendance logs are named by the employees and live in the working
    // directory; the launchers start the program in a folder of their own.
    options.logDir = QDir::currentPath();
    if (adjust)
        adjust(options);
    BoxMessageService messages;
    return runQuillo(app, options, messages);
}

int runQuillo(QApplication& app, const StartupOptions& options, MessageService& messages) {
    // One running copy only, decided before the store is touched. The lock
    // file lives beside the store; a killed copy's lock went with its
    // process. So the store's folder is made here, the one place that makes
    // it.
    if (const QString problem = storeOwnerProblem(options.storePath); !problem.isEmpty()) {
        messages.notice(problem, NoticeIcon::Warning);
        return 1;
    }
    const QString folder = QFileInfo(options.storePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        messages.notice(u"設定データのフォルダを作れません（"_s + folder + u"）"_s,
                        NoticeIcon::Warning);
        return 1;
    }
    const SingleCopyLock lock(options.storePath + u".lock"_s);
    if (lock.outcome() != SingleCopyLock::Outcome::Taken) {
        if (lock.outcome() == SingleCopyLock::Outcome::HeldByAnother) {
            messages.notice(u"重複起動はできません"_s, NoticeIcon::Warning);
        } else {
            messages.notice(u"起動用のロックファイルを作れません（"_s + options.storePath +
                                u".lock）"_s,
                            NoticeIcon::Warning);
        }
        return 1;
    }

    auto opened = SettingsStore::open(options.storePath);
    if (!opened.store) {
        messages.notice(opened.error, NoticeIcon::Warning);
        return 1;
    }
    tightenOlderFiles(*opened.store, options.storePath, QDir(options.logDir));
    if (!opened.keptAside.isEmpty()) {
        messages.notice(u"設定データ "_s + options.storePath + u" が壊れていたため、"_s +
                            opened.keptAside +
                            u" に移して新しく始めます。元の設定は移したファイルに残っています。"_s,
                        NoticeIcon::Warning);
    }

    // Log records the store owes (a punch or an owner's correction cut off
    // from its log by a crash) are written before anything reads the logs.
    const QDir logDir(options.logDir);
    if (const Result delivered = deliverOwedLogRecords(*opened.store, logDir); !delivered)
        messages.notice(u"保存済みの打刻や修正を出退勤記録ファイルに書き込めませんでした。"
                        u"次に起動するときにもう一度書き込みます。\n"_s +
                            delivered.error,
                        NoticeIcon::Warning);
    checkLedger(*opened.store, logDir, messages);
    // A new shop starts with the law; a shop with its choices keeps them. A
    // store that cannot take them now is told at the first save.
    if (const Result law = lawForNewShop(*opened.store); !law)
        messages.notice(law.error, NoticeIcon::Warning);

    // The pages the checks read are not the start screen's: given back
    // before it is built, its memory does not come on top of theirs.
    opened.store->releaseUnusedMemory();

    // Before the screens, so that it goes after them: their last commit
    // still reaches the sender.
    ShopHeadOffice headOffice(pluginFolders());
    headOffice.start(*opened.store, headOfficeSettingsPath(), messages);

    SystemClock clock;
    ScreenHost host(&createScreen, &screenBuiltAhead);
    PrintPluginLoader printer(pluginFolders());
    ScreenContext context{
        .store = *opened.store,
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

} // namespace quillo
