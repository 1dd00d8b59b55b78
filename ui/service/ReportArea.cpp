/*
 * Keeps a list of text lines and paints them all again on each paint event. Changing the list only
 * asks for a repaint, and piece positions are worked out from the current font when they are
 * needed, so nothing measured is stored.
 */
#include "ui/service/ReportArea.h"

#include <QFontMetrics>
#include <QPainter>

namespace moltrax {

namespace {

constexpr int zoneColumns = 14;

} // namespace

ReportArea::ReportArea(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    // It takes the keyboard focus like the other controls, first of all when the window opens.
    setFocusPolicy(Qt::StrongFocus);
}

void ReportArea::clear()
{
    drawn.clear();
    update();
}

void ReportArea::drawLine(const QList<Piece> &pieces)
{
    drawn.append(pieces);
    update();
}

QStringList ReportArea::lines() const
{
    QStringList texts;
    for (const QList<Piece> &line : drawn) {
        QString text;
        for (const Piece &piece : line)
            text += (piece.nextZone ? QStringLiteral("\t") : QString()) + piece.text;
        texts << text;
    }
    return texts;
}

int ReportArea::zoneWidth() const
{
    return zoneColumns * QFontMetrics(font()).averageCharWidth();
}

QList<int> ReportArea::pieceLefts(qsizetype line) const
{
    QList<int> lefts;
    // A line number out of range gives an empty list instead of an error.
    if (line < 0 || line >= drawn.size())
        return lefts;
    const QFontMetrics metrics(font());
    const int zone = zoneWidth();
    int x = 0;
    for (const Piece &piece : drawn[line]) {
        // With zones 84 pixels wide, a piece at 0 moves to 84, one at 84 to 168 and one at 100
        // also to 168: it moves on even from an exact zone start. A zone width of 0 would divide
        // by zero.
        if (piece.nextZone && zone > 0)
            x = (x / zone + 1) * zone;
        lefts << x;
        x += metrics.horizontalAdvance(piece.text);
    }
    return lefts;
}

void ReportArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = area.top();
    for (qsizetype line = 0; line < drawn.size(); ++line) {
        const QList<int> lefts = pieceLefts(line);
        // drawText takes the baseline, hence the ascent added to the line's top.
        for (qsizetype i = 0; i < lefts.size(); ++i)
            painter.drawText(area.left() + lefts[i], top + metrics.ascent(), drawn[line][i].text);
        top += metrics.height();
    }
}

} // namespace moltrax
