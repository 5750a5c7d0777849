#pragma once
// The root object of the head-office plugin: sessions with the chain's
// PostgreSQL server through libpq, every statement with data prepared.

#include "headoffice/headofficeservice.h"

#include <QObject>

namespace quillo {

class PostgresDriver final : public QObject, public HeadOfficeDriver {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUILLO_HEAD_OFFICE_DRIVER_IID)
    Q_INTERFACES(quillo::HeadOfficeDriver)
public:
    Opened open(const HeadOfficeSettings& settings) override;
};

} // namespace quillo
