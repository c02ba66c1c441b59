#include "database/SearchBox.h"

#include "platform/FormParts.h"
#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

QLineEdit* MakeSearchBox(QWidget* parent, QLabel** label)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("EditRecherche"));
    box->setPlaceholderText(platform::Q("Nom ou partie du nom"));
    box->setClearButtonEnabled(true);
    FitPlaceholder(*box);
    platform::ApplyTextLimit(*box);
    *label = new QLabel(platform::Q("&Rechercher\u00a0:"), parent);
    (*label)->setObjectName(QStringLiteral("LabelRecherche"));
    (*label)->setBuddy(box);
    return box;
}

void FitPlaceholder(QLineEdit& box)
{
    // The box's hint is 17 "x" with its margins and frame; a pixel each side for the letters'
    // bearings.
    // The clear button's room is kept while the box is empty (the button fades in): a small
    // icon, its margins and the gap before it.
    const QFontMetrics metrics = box.fontMetrics();
    const int icon = box.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &box);
    const int clear = box.isClearButtonEnabled() ? icon + 6 + icon / 4 : 0;
    box.setMinimumWidth(box.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'))
        + metrics.horizontalAdvance(box.placeholderText()) + 2 + clear);
}

std::optional<std::string> SearchedText(const QLineEdit& box)
{
    const QString typed = box.text();
    std::string bytes = platform::FromQ(typed);
    if (platform::ToQ(bytes) != typed) return std::nullopt;
    return bytes;
}
