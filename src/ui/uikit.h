#pragma once
// The look shared by all screens: positions and sizes in twips (15 twips are
// one pixel at 96 dpi), the named colours, the window kinds, the Japanese
// Gothic font and the input hints of text boxes.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QPainter;
class QStyle;

namespace quillo::ui {

inline constexpr int kTwipsPerPixel = 15;
// The application's style: the platform's Fusion, painting the same colours
// with one palette so that what it caches is found again on a rebuilt screen.
QStyle* createApplicationStyle();

int px(int twips);

// Every screen keeps its geometry in one table in its own file: a `Layout`
// struct with the client area and one field per control, named after the
// control, filled once as `constexpr Layout kLayout` with designated
// initialisers. Controls repeated down the slots or switches are one
// `TwipsColumn` per column and one `TwipsRows` per kind, placed with cell(). A
// screen built in variants (the two password prompts) has one such table per
// variant. Captions, colours and fonts stay with the code that makes each
// control.

// Left, top, width and height in twips.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};
void place(QWidget* widget, const Twips& at);

struct TwipsColumn {
    int left;
    int width;
};
// The first row's top, the distance from one row's top to the next, and the
// height of every row.
struct TwipsRows {
    int top;
    int step;
    int height;
};
// The control of a column in the row-th row, counted from 0.
constexpr Twips cell(const TwipsColumn& column, const TwipsRows& rows, int row) {
    return {column.left, rows.top + rows.step * row, column.width, rows.height};
}

// The object name of a numbered control, such as "Command3" or "Label11".
QByteArray controlName(const char* kind, int number);

namespace colour {
inline const QColor grey{128, 128, 128};
inline const QColor lightGrey{192, 192, 192};
inline const QColor white{255, 255, 255};
inline const QColor red{255, 0, 0};
inline const QColor green{0, 255, 0};
inline const QColor blue{0, 0, 255};
inline const QColor yellow{255, 255, 0};
inline const QColor darkBlue{0, 0, 192};
inline const QColor lightRed{255, 192, 192};
inline const QColor lightGreen{192, 255, 192};
inline const QColor midGreen{128, 255, 128};
inline const QColor lightCyan{192, 255, 255};
inline const QColor cyan{128, 255, 255};
inline const QColor lilac{128, 128, 255};
} // namespace colour

// Background of a label, frame or window, or the face of a button. A push
// button's face is flat in exactly this colour, framed in the usual dark line.
void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
QColor background(const QWidget* widget);
QColor textColour(const QWidget* widget);

// The Japanese proportional Gothic the screens name; it is mapped onto IPA P
// Gothic by installFontSubstitutions().
QFont gothicFont(double pointSize, bool bold);
void installFontSubstitutions();
// Loads the system's font configuration, which the first font, and
// installFontSubstitutions(), would otherwise load: some milliseconds of
// reading. It is the font matching library's own, for the whole process and
// safe to load on any thread, so the start loads it while the application
// object connects to the display.
void loadFontConfiguration();
// The typeface of the printed summary, on paper and in PDF files: the
// screens' Gothic, whose narrow digits keep every line on the width of the
// paper.
QString printFontFamily();

// A fixed-size window of the given client area, grey, with a single border,
// the given caption and no title-bar buttons; it is centred when shown. The
// window manager is told that it may move the window and show its caption,
// but not minimise, maximise or close it, and a close is refused all the same.
void setupFixedWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips);
// Same look with a border the user can drag (the password prompts).
void setupResizableWindow(QWidget* window, const QString& caption, int widthTwips, int heightTwips);
// The part of the primary screen windows may take (empty without a screen).
QRect screenArea();
void centreOnScreen(QWidget* window);
// Puts a window whose native window is not made yet where centreOnScreen puts
// it once shown, so that its show maps it in place and it is never moved while
// mapped.
void placeAhead(QWidget* window);
// Does ahead, for a window built but not yet shown, the work its show would
// otherwise do while the user waits: its window system window (made, not
// mapped), and one drawing into its own backing store, which styles the
// widgets, hands them the geometry they were given and allocates and touches
// the window's shared pixel buffer (the buffer alone is most of a large
// window's first paint), and the widgets' accessibility interfaces, which the
// platform otherwise makes at a load's first new text for each. Nothing drawn
// here reaches the screen: a show repaints the whole window before its first
// flush.
void prepareAhead(QWidget* window);
// Tells the window manager that the window offers no minimise, maximise or
// close button, only a title bar with its caption (done by the two set-ups
// above; message boxes take it too, since a minimised modal box would leave
// the screen behind it unusable).
void fixFrame(QWidget* window);
// Minimises a window set up above at its own request (a button of its own);
// once it is shown again, the window manager offers no minimising as before.
void minimise(QWidget* window);

// Labels and buttons show their text as it stands: a stored name such as
// "<b>山田" is no markup and "&山田" marks no shortcut key.
QLabel* addLabel(QWidget* parent, const char* objectName, const QString& text, const Twips& at);
QPushButton* addButton(QWidget* parent, const char* objectName, const QString& text,
                       const Twips& at);
void setCaption(QAbstractButton* button, const QString& text);
// A caption that fits the button: elided at its end when it is too long for
// the room inside the button's margins (never cut at both ends).
QString fittedCaption(const QPushButton* button, const QString& text);
QLineEdit* addLineEdit(QWidget* parent, const char* objectName, const Twips& at);
// A radio button; in a group it takes the next id, so that a group's ids
// follow the order its options were added in.
QRadioButton* addOption(QWidget* parent, const char* objectName, const QString& text,
                        const Twips& at, QButtonGroup* group = nullptr);

// A label with a single-line border in the usual dark colour, whatever its
// text colour, its background filled.
void setBordered(QLabel* label, const QColor& background);
QLabel* addBorderedLabel(QWidget* parent, const char* objectName, const QString& text,
                         const Twips& at, const QColor& background);
// Paints, in the widget's painter, what such a label of the given place,
// fill, text and alignment paints (ui/cellgrid.h draws its cells so).
void drawBorderedCell(QPainter* painter, const QWidget* widget, const QRect& r, const QColor& fill,
                      const QString& text, Qt::Alignment alignment);

// Input hints. Names take Japanese input; amounts prefer Latin digits but
// accept any text, since amounts are stored as typed; passwords echo "*" and
// keep the input method off.
void setNameInput(QLineEdit* edit);
void setAmountInput(QLineEdit* edit);
// The box's text is selected whenever the box takes the focus, so that what
// the owner types replaces it.
void selectAllOnFocus(QLineEdit* edit);
void setPasswordInput(QLineEdit* edit);

// A rectangle outline in a colour and line width, drawn behind its siblings
// (the coloured frame lines around groups of controls).
class FrameLine : public QWidget {
public:
    FrameLine(QWidget* parent, const char* objectName, const QColor& colour, int lineWidth,
              const Twips& at);
    QColor colour() const { return m_colour; }
    int lineWidth() const { return m_lineWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    int m_lineWidth;
};

} // namespace quillo::ui
