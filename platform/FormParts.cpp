#include "platform/FormParts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace platform {

void ApplyTextLimit(QLineEdit& edit) { edit.setMaxLength(MaxLineEditLength); }

QPushButton* MakeFormButton(
    QWidget* parent, const char* objectName, const QString& caption, ButtonIcon icon, int minimumWidth)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    QStyle::StandardPixmap pixmap{};
    switch (icon) {
    case ButtonIcon::None:
        break;
    case ButtonIcon::Ok:
        pixmap = QStyle::SP_DialogOkButton;
        break;
    case ButtonIcon::Cancel:
        pixmap = QStyle::SP_DialogCancelButton;
        break;
    case ButtonIcon::Abort:
        pixmap = QStyle::SP_DialogAbortButton;
        break;
    case ButtonIcon::Help:
        pixmap = QStyle::SP_DialogHelpButton;
        break;
    }
    if (icon != ButtonIcon::None) button->setIcon(button->style()->standardIcon(pixmap));
    button->setMinimumWidth(minimumWidth);
    return button;
}

QBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons, ButtonPlace place, int spacing)
{
    auto* row = new QBoxLayout(place == ButtonPlace::Top ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (spacing != StyleSpacing) row->setSpacing(spacing);
    if (place != ButtonPlace::Top) row->addStretch(1);
    for (QPushButton* b : buttons) {
        row->addWidget(b, 0, place == ButtonPlace::BottomRight ? Qt::AlignBottom : Qt::Alignment());
    }
    if (place == ButtonPlace::Centre || place == ButtonPlace::Top) row->addStretch(1);
    return row;
}

} // namespace platform
