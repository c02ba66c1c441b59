// The tool bar pictures are drawn, not loaded: no image files to ship, and every size is sharp.
// Each picture is drawn on a 32 by 32 grid and rendered at each size the icon offers, when asked.
#include "sheet/ToolIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// One palette for every picture: a dark outline, paper, and three muted colours.
const QColor Outline(0x2b, 0x34, 0x40);
const QColor Paper(0xf6, 0xf1, 0xe4);
const QColor PaperShade(0xdd, 0xd5, 0xc0);
const QColor Blue(0x4f, 0x74, 0x9c);
const QColor BlueLight(0xa9, 0xc2, 0xdb);
const QColor Brick(0xb0, 0x4a, 0x3a);
const QColor BrickDark(0x86, 0x33, 0x28);
const QColor Ochre(0xd8, 0xa5, 0x48);
const QColor OchreDark(0xb7, 0x84, 0x2e);

constexpr qreal LineWidth = 1.5;

using DrawFunction = void (*)(QPainter&);

QPen OutlinePen(qreal width = LineWidth) { return QPen(Outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Shape(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    p.setPen(OutlinePen());
    p.setBrush(fill);
    p.drawPath(path);
}

void Polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& fill)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    Shape(p, path, fill);
}

void Stroke(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

// A sheet of paper with its top right corner folded over.
void Page(QPainter& p, qreal left, qreal top, qreal right, qreal bottom, qreal fold)
{
    Polygon(p, {{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}}, Paper);
    Polygon(p, {{right - fold, top}, {right - fold, top + fold}, {right, top + fold}}, PaperShade);
}

void TextLines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step)
{
    for (int i = 0; i < count; ++i) {
        const qreal y = top + i * step;
        const qreal end = (i == count - 1) ? left + (right - left) * 0.6 : right;
        Stroke(p, {left, y}, {end, y}, Blue, 1.4);
    }
}

void DrawNouveau(QPainter& p)
{
    Page(p, 8, 3, 26, 29, 7);
    // A small spark in the corner: the page is new.
    QPainterPath spark;
    const QPointF c(8, 8);
    const qreal r = 6;
    spark.moveTo(c + QPointF(0, -r));
    spark.quadTo(c, c + QPointF(r, 0));
    spark.quadTo(c, c + QPointF(0, r));
    spark.quadTo(c, c + QPointF(-r, 0));
    spark.quadTo(c, c + QPointF(0, -r));
    p.setPen(QPen(Outline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Ochre);
    p.drawPath(spark);
}

void DrawOuvrir(QPainter& p)
{
    // Back of the folder with its tab.
    Polygon(p, {{3, 7}, {11, 7}, {13.5, 10}, {26, 10}, {26, 26}, {3, 26}}, OchreDark);
    // A sheet standing in it.
    Polygon(p, {{7, 12.5}, {23, 12.5}, {23, 20}, {7, 20}}, Paper);
    // Front flap, opened towards the viewer.
    Polygon(p, {{3, 26}, {7.5, 15.5}, {30, 15.5}, {25.5, 26}}, Ochre);
}

void DrawSauver(QPainter& p)
{
    QPainterPath body;
    body.moveTo(5, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(5, 28);
    body.closeSubpath();
    Shape(p, body, Blue);
    // Metal shutter with its window.
    Polygon(p, {{10, 4}, {22, 4}, {22, 12}, {10, 12}}, PaperShade);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawRect(QRectF(17.5, 5.5, 2.5, 5));
    // Label.
    Polygon(p, {{8.5, 16}, {24.5, 16}, {24.5, 28}, {8.5, 28}}, Paper);
    Stroke(p, {11, 20}, {22, 20}, Brick, 1.4);
    Stroke(p, {11, 24}, {19, 24}, Blue, 1.4);
}

void DrawQuitter(QPainter& p)
{
    // Door frame, dark inside: the door stands open.
    Polygon(p, {{4, 3}, {19, 3}, {19, 29}, {4, 29}}, Outline);
    // The door leaf, swung towards the viewer.
    Polygon(p, {{4, 3}, {13, 6}, {13, 31}, {4, 29}}, Brick);
    p.setPen(Qt::NoPen);
    p.setBrush(Ochre);
    p.drawEllipse(QPointF(11, 18), 1.3, 1.3);
    // Arrow on the way out.
    QPainterPath arrow;
    arrow.moveTo(15, 14);
    arrow.lineTo(23, 14);
    arrow.lineTo(23, 9.5);
    arrow.lineTo(30, 17);
    arrow.lineTo(23, 24.5);
    arrow.lineTo(23, 20);
    arrow.lineTo(15, 20);
    arrow.closeSubpath();
    Shape(p, arrow, Blue);
}

void DrawImprimer(QPainter& p)
{
    // Paper going in at the back.
    Polygon(p, {{9, 3}, {23, 3}, {23, 13}, {9, 13}}, Paper);
    // Body.
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 11, 26, 13), 2.5, 2.5);
    Shape(p, body, Blue);
    p.setPen(Qt::NoPen);
    p.setBrush(Ochre);
    p.drawEllipse(QPointF(24.5, 15), 1.4, 1.4);
    // Printed page coming out at the front.
    Polygon(p, {{8, 19}, {24, 19}, {24, 29.5}, {8, 29.5}}, Paper);
    Stroke(p, {11, 23}, {21, 23}, Brick, 1.3);
    Stroke(p, {11, 26.3}, {18, 26.3}, Blue, 1.3);
    // Slot.
    Stroke(p, {7, 19}, {25, 19}, Outline, 1.8);
}

void DrawApercu(QPainter& p)
{
    Page(p, 4, 2, 21, 27, 6);
    TextLines(p, 7, 17, 10, 4, 3.5);
    // Magnifying glass over the page.
    Stroke(p, {22, 22}, {29, 29}, Outline, 5.0);
    Stroke(p, {22.5, 22.5}, {28.5, 28.5}, Brick, 2.6);
    p.setPen(OutlinePen(1.8));
    QColor glass = BlueLight;
    glass.setAlpha(200);
    p.setBrush(glass);
    p.drawEllipse(QPointF(18, 18), 6.5, 6.5);
    p.setPen(QPen(Paper, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(13.5, 13.5, 9, 9), 100 * 16, 70 * 16);
}

void DrawChoisir(QPainter& p)
{
    Polygon(p, {{4, 3}, {24, 3}, {24, 29}, {4, 29}}, Paper);
    // Rows of the list, the chosen one highlighted.
    p.setPen(Qt::NoPen);
    p.setBrush(Ochre);
    p.drawRect(QRectF(5, 13, 18, 6));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 8 + i * 6.5;
        p.setPen(Qt::NoPen);
        p.setBrush(i == 1 ? BrickDark : Blue);
        p.drawEllipse(QPointF(8, y), 1.4, 1.4);
        Stroke(p, {11.5, y}, {i == 3 ? 17.0 : 21.0, y}, i == 1 ? Outline : Blue, 1.4);
    }
    // Check mark on the chosen row.
    QPainterPath check;
    check.moveTo(17, 18);
    check.lineTo(21.5, 23);
    check.lineTo(30, 10);
    p.setPen(QPen(Outline, 5.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
    p.setPen(QPen(Brick, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(check);
}

// A die seen from above, centred on c, turned by angle degrees, with the pips of value.
void Die(QPainter& p, QPointF c, qreal angle, int value, const QColor& face, const QColor& pip)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath body;
    body.addRoundedRect(QRectF(-7, -7, 14, 14), 3, 3);
    Shape(p, body, face);
    const qreal d = 3.7;
    QList<QPointF> pips;
    if (value % 2 == 1) pips << QPointF(0, 0);
    if (value >= 2) pips << QPointF(-d, -d) << QPointF(d, d);
    if (value >= 4) pips << QPointF(d, -d) << QPointF(-d, d);
    if (value == 6) pips << QPointF(-d, 0) << QPointF(d, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(pip);
    for (const QPointF& at : pips) p.drawEllipse(at, 1.6, 1.6);
    p.restore();
}

void DrawQuelor(QPainter& p)
{
    Die(p, {10, 10.5}, -14, 3, Brick, Paper);
    Die(p, {21.5, 21}, 11, 5, Paper, Outline);
}

// A twenty-sided die seen from a vertex, centred on c, of radius r: the front face and its
// neighbours inside the outline. Gives the front face (top, right, left).
QPolygonF TwentySidedDie(QPainter& p, QPointF c, qreal r, qreal facetWidth, qreal rimWidth)
{
    QPointF hex[6];
    for (int i = 0; i < 6; ++i) {
        const qreal a = (-90 + 60 * i) * M_PI / 180.0;
        hex[i] = c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    const qreal t = r * (8.8 / 14.5);
    const QPointF top = c + QPointF(0, -t * 0.78);
    const QPointF left = c + QPointF(-t * 0.9, t * 0.52);
    const QPointF right = c + QPointF(t * 0.9, t * 0.52);

    p.setPen(OutlinePen(facetWidth));
    auto facet = [&](std::initializer_list<QPointF> points, const QColor& fill) {
        p.setBrush(fill);
        p.drawPolygon(QPolygonF(QList<QPointF>(points)));
    };
    facet({hex[0], hex[1], right, top}, Brick);
    facet({hex[0], top, left, hex[5]}, Brick.lighter(112));
    facet({hex[1], hex[2], right}, BrickDark);
    facet({hex[5], left, hex[4]}, Brick);
    facet({hex[2], hex[3], left, right}, BrickDark);
    facet({hex[3], hex[4], left}, BrickDark.darker(115));
    facet({top, right, left}, Ochre);

    p.setPen(OutlinePen(rimWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(hex, 6);
    return QPolygonF({top, right, left});
}

// The window's picture: a twenty-sided die.
void DrawApp(QPainter& p)
{
    const QPolygonF face = TwentySidedDie(p, {16, 16.5}, 14.5, 1.3, 1.8);

    // "20" on the front face, only where there is room for it.
    if (p.device()->width() >= 48) {
        const QPointF top = face[0], right = face[1], left = face[2];
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(7);
        p.setFont(font);
        p.setPen(Outline);
        p.drawText(QRectF(left.x(), top.y() + 3.5, right.x() - left.x(), left.y() - top.y() - 3.5), Qt::AlignCenter,
            QStringLiteral("20"));
    }
}

// A sheet file's picture: a written page, its title in red as on a ready card, and the die of
// the window in its corner.
void DrawDocument(QPainter& p)
{
    Page(p, 4, 2, 23, 30, 6);
    Stroke(p, {7, 8.5}, {14, 8.5}, Brick, 2.0);
    TextLines(p, 7, 19, 13, 3, 3.5);
    TwentySidedDie(p, {23, 23.5}, 7.5, 1.0, 1.4);
}

QPixmap Render(DrawFunction draw, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 32.0, size / 32.0);
    draw(painter);
    painter.end();
    return pixmap;
}

// Renders a size only when it is first asked for: most sizes are never shown, and drawing all
// of them at start cost more than the rest of the window.
class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(DrawFunction draw, std::initializer_list<int> sizes)
        : draw_(draw)
        , sizes_(sizes)
    {
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("quelor-drawn"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> list;
        for (int size : sizes_) list.append(QSize(size, size));
        return list;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = BestSize(size);
        return side <= std::min(size.width(), size.height()) ? QSize(side, side)
                                                             : QSize(side, side).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = BestSize(size);
        QPixmap drawn = Rendered(side);
        if (side > std::min(size.width(), size.height()))
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active) return drawn;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint((rect.width() - picture.width()) / 2, (rect.height() - picture.height()) / 2),
                picture.size()),
            picture);
    }

private:
    // The smallest size that covers the request, else the largest.
    int BestSize(const QSize& size) const
    {
        const int wanted = std::min(size.width(), size.height());
        for (int side : sizes_)
            if (side >= wanted) return side;
        return sizes_.back();
    }

    const QPixmap& Rendered(int side)
    {
        auto found = rendered_.find(side);
        if (found == rendered_.end()) found = rendered_.emplace(side, Render(draw_, side)).first;
        return found->second;
    }

    DrawFunction draw_;
    std::vector<int> sizes_;
    std::map<int, QPixmap> rendered_;
};

QIcon MakeIcon(DrawFunction draw, std::initializer_list<int> sizes) { return QIcon(new DrawnIconEngine(draw, sizes)); }

} // namespace

QIcon ToolIcon(const QString& name)
{
    static const struct {
        const char* name;
        DrawFunction draw;
    } pictures[] = {
        {"nouveau", DrawNouveau},
        {"ouvrir", DrawOuvrir},
        {"sauver", DrawSauver},
        {"quitter", DrawQuitter},
        {"imprimer", DrawImprimer},
        {"apercu", DrawApercu},
        {"choisir", DrawChoisir},
        {"quelor", DrawQuelor},
    };
    for (const auto& picture : pictures)
        if (name == QLatin1String(picture.name))
            // 28 is the tool buttons' icon size; 56 and 64 serve high-resolution screens.
            return MakeIcon(picture.draw, {16, 24, 28, 32, 48, 56, 64});
    return QIcon();
}

QIcon AppIcon() { return MakeIcon(DrawApp, {16, 24, 32, 48, 64, 128, 256}); }

QIcon DocumentIcon() { return MakeIcon(DrawDocument, {16, 24, 32, 48, 64, 128, 256}); }
