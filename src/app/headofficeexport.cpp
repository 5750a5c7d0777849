/*
 * Fetches shifts or pay sheets from the head office's database and gives them as CSV bytes.
 * headOfficeExport goes from the kind to the settings, the plugin, a session, the schema check and
 * the records, and the first step that fails gives back its Result with no bytes. One table pairs
 * the kind names with the records to ask for, and headOfficeKinds reads its names from it, so both
 * agree on what can be exported.
 */
#include "headofficeexport.h"

#include "app/headofficeplugin.h"
#include "headoffice/headofficesettings.h"
#include "headoffice/sender.h"
#include "payroll/csvexport.h"
#include "ui/pluginloader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quillo {
namespace {

struct FromHeadOffice {
    QString kind; // the export kind's name
    HeadOfficeRecords records;
};

// The shifts as last sent, and the pay sheets of the closed periods, which
// hold the wage ledger's figures of each shop's employees.
const QList<FromHeadOffice>& fromHeadOffice() {
    static const QList<FromHeadOffice> all{
        {u"shifts"_s, HeadOfficeRecords::Shifts},
        {u"wages"_s, HeadOfficeRecords::PaySheets},
    };
    return all;
}

} // namespace

QStringList headOfficeKinds() {
    QStringList names;
    for (const FromHeadOffice& each : fromHeadOffice())
        names << each.kind;
    return names;
}

Document headOfficeExport(const QString& kind, const QString& shopId) {
    const auto found =
        std::find_if(fromHeadOffice().cbegin(), fromHeadOffice().cend(),
                     [&kind](const FromHeadOffice& each) { return each.kind == kind; });
    if (found == fromHeadOffice().cend())
        return {Result::failed(Failure::Usage, kind + u" は本社からは書き出せません"_s), {}};
    const HeadOfficeSettingsRead read = readHeadOfficeSettings(headOfficeSettingsPath());
    if (!read)
        return {read, {}};
    if (!read.settings)
        return {headOfficeNotSet(), {}};
    // Outlives the session opened from its driver, as locals are destroyed in reverse order.
    HeadOfficePlugin plugin(pluginFolders());
    HeadOfficeDriver* driver = plugin.driver();
    if (!driver)
        return {Result::failed(Failure::Other, plugin.notLoaded()), {}};
    HeadOfficeDriver::Opened opened = driver->open(*read.settings);
    if (!opened)
        return {opened, {}};
    // Asked before the records, so that a schema sameSchemaVersion turns down is never queried for
    // rows.
    if (const Result same = sameSchemaVersion(opened.session->schema()); !same)
        return {same, {}};
    const HeadOfficeTable table = opened.session->records(found->records, shopId);
    if (!table)
        return {table, {}};
    Document made;
    made.bytes = csvBytes(table.rows);
    return made;
}

} // namespace quillo
