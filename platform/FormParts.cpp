#include "platform/FormParts.h"

#include "platform/Form.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QIconEngine>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace platform {

namespace {

// The style's picture, fetched when the button is first painted: the style reads several image
// files for each one, a cost better paid when the dialog opens than when the program starts.
class StandardIconEngine : public QIconEngine {
public:
    explicit StandardIconEngine(QStyle::StandardPixmap which)
        : which_(which)
    {
    }

    QIconEngine* clone() const override { return new StandardIconEngine(*this); }
    // Asked when the button is laid out: OK, Cancel and Help are drawn by every style.
    bool isNull() override { return loaded_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("quelor-standard"); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon& Icon()
    {
        if (!loaded_) icon_ = QApplication::style()->standardIcon(which_);
        loaded_ = true;
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool loaded_ = false;
};

} // namespace

QIcon StandardIcon(QStyle::StandardPixmap which) { return QIcon(new StandardIconEngine(which)); }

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
    // Some styles have no Abort picture: asked at once, so that the button leaves no room for one.
    if (icon == ButtonIcon::Abort)
        button->setIcon(QApplication::style()->standardIcon(pixmap));
    else if (icon != ButtonIcon::None)
        button->setIcon(StandardIcon(pixmap));
    // The help button is what F1 presses in its form.
    if (icon == ButtonIcon::Help && parent)
        if (auto* form = qobject_cast<Form*>(parent->window())) form->setHelpButton(button);
    button->setMinimumWidth(minimumWidth);
    return button;
}

namespace {

class RoomSharing : public QObject {
public:
    RoomSharing(QWidget& yielding, int designed, int least, QWidget& whole)
        : QObject(&yielding)
        , yielding_(yielding)
        , whole_(whole)
        , designed_(designed)
        , least_(std::min(least, designed))
    {
        yielding.setFixedWidth(designed);
        if (QWidget* parent = whole.parentWidget()) parent->installEventFilter(this);
    }

protected:
    // After the parent's layout has placed both (it runs before the filters): what they share
    // is the sum of their widths.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            const int shared = yielding_.width() + whole_.width();
            const int width = std::clamp(shared - whole_.sizeHint().width(), least_, designed_);
            if (width != yielding_.width()) yielding_.setFixedWidth(width);
        }
        return false;
    }

private:
    QWidget& yielding_;
    QWidget& whole_;
    int designed_, least_;
};

} // namespace

void ShareRoomWithText(QWidget& yielding, int designed, int least, QWidget& whole)
{
    new RoomSharing(yielding, designed, least, whole);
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
