#pragma once
// Parts that the forms share: their buttons, the row that holds them, the length limit of a box.
//
// The row is a plain box layout, not a QDialogButtonBox: the latter orders and places buttons by
// the platform's convention (Help to the far left, OK after Cancel on some desktops), and the
// forms keep the order and places they always had.
#include <QIcon>
#include <QString>
#include <QStyle>
#include <initializer_list>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {

// Records may hold long fields (the hit points of a large group); a line edit's default limit
// (32767 characters) would cut them.
inline constexpr int MaxLineEditLength = 1 << 20;
// Gives the edit the MaxLineEditLength limit.
void ApplyTextLimit(QLineEdit& edit);

// The style's standard picture, read from the style when first drawn; until then it reports
// itself not null, so it suits the pictures every style has.
QIcon StandardIcon(QStyle::StandardPixmap which);

enum class ButtonIcon { None, Ok, Cancel, Abort, Help };

// A button of a form's button row, with its object name and its caption (accelerator included).
QPushButton* MakeFormButton(QWidget* parent, const char* objectName, const QString& caption,
    ButtonIcon icon = ButtonIcon::None, int minimumWidth = 90);

enum class ButtonPlace {
    Right, // a row pushed to the right
    BottomRight, // the same, buttons on its bottom edge when the row is taller (beside a group box)
    Centre, // a row centred
    Top, // a column at the top, beside the form's body
};
// The spacing that the style and the enclosing layout give.
inline constexpr int StyleSpacing = -1;

// The buttons in the order given; the caller adds the layout where the row goes.
QBoxLayout* ButtonRow(
    std::initializer_list<QPushButton*> buttons, ButtonPlace place = ButtonPlace::Right, int spacing = 8);

// Two panels side by side (of a status bar): `yielding` is `designed` pixels wide while `whole`
// has room for its text, and gives up to `designed - least` pixels of it when the text would be
// cut (a large font, long totals). Followed on every resize and change of the text.
void ShareRoomWithText(QWidget& yielding, int designed, int least, QWidget& whole);

} // namespace platform
