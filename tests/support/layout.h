#pragma once
// Checks a screen's controls against its layout table: place and size in
// twips, caption, and background colour.

#include "ui/uikit.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace quillo::test {

struct LayoutRow {
    QString objectName;
    ui::Twips at;           // left, top, width, height in twips
    QString text;           // caption or text; a null QString skips the check
    QColor background = {}; // an invalid colour skips the check
};

// Fails the running test on the first control that is missing or differs.
void verifyLayout(const QWidget* screen, const QList<LayoutRow>& rows);

// The client size of the window in twips.
void verifyClientSize(const QWidget* window, int widthTwips, int heightTwips);

} // namespace quillo::test
