#pragma once
// `quillo export <kind> --from-headoffice`: the records of the chain's shops
// as the head office holds them, each shop's figures as the shop computed
// and sent them. Only the kinds whose rows the head office has are given;
// a kind that needs a shop's own computation (its pages, its payroll) is
// made in the shop.

#include "common/result.h"

#include <QStringList>

namespace quillo {

// The export kinds the head office gives, by name.
QStringList headOfficeKinds();

// The CSV of the kind's records of the shop (its id), or of every shop (an
// empty id), from the head office of the owner's settings file; every row
// carries its shop's id.
Document headOfficeExport(const QString& kind, const QString& shopId);

} // namespace quillo
