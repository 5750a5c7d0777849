// Every screen's controls against its layout table: places and sizes in
// twips, captions and colours. One table per screen.

#include "support/layout.h"
#include "support/workspace.h"
#include "ui/uikit.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quillo;
using namespace quillo::test;
namespace colour = quillo::ui::colour;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Each screen adds a slot here that shows the screen from a workspace and
    // calls verifyClientSize() and verifyLayout() with its table.
};

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
