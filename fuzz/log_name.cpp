// AttendanceLog's name check on any name. A name it accepts is a file of its
// own in the log folder: touch() creates exactly that entry there and nothing
// anywhere else. A name it refuses creates nothing at all.

#include "fuzzcheck.h"

#include "clock/attendancelog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using quillo::fuzz::require;

namespace {

constexpr QDir::Filters kEverything =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

struct Places {
    QTemporaryDir folder;    // the log folder
    QTemporaryDir elsewhere; // the working directory, where no log belongs
    Places() { QDir::setCurrent(elsewhere.path()); }
};

// Leaves the folder empty for the next input, whatever happened. Paths are
// joined by hand: QDir::filePath would take a name starting with ':' for a
// resource path and return it unchanged.
void emptied(const QDir& dir, const QStringList& entries) {
    for (const QString& entry : entries)
        QFile::remove(dir.absolutePath() + u'/' + entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Places places;
    const QString name = quillo::fuzz::textOf(data, size);
    const QDir folder(places.folder.path());
    const QDir elsewhere(places.elsewhere.path());

    quillo::AttendanceLog log(folder, name);
    const bool accepted = log.nameProblem().isEmpty();
    const auto created = log.touch();
    const QStringList inFolder = folder.entryList(kEverything);
    const QStringList outside = elsewhere.entryList(kEverything);

    emptied(folder, inFolder);
    emptied(elsewhere, outside);

    require(outside.isEmpty(), "no log is created outside the log folder", name);
    require(accepted || !created.ok, "a refused name is not created", name);
    if (accepted) {
        require(created.ok, "an accepted name can be created", created.error);
        require(inFolder == QStringList{name}, "an accepted name is exactly one file in the folder",
                name);
    } else {
        require(inFolder.isEmpty(), "a refused name creates nothing", name);
    }
    return 0;
}
