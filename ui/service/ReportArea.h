#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

namespace moltrax {

// A drawing area that keeps what was drawn on it, so a covered window shows it again. Text goes in lines from
// the top left; the pieces of a line follow each other directly or start at the next print zone, zones starting
// every 14 columns from the left edge, a column being the average character width of the area's font.
class ReportArea final : public QFrame {
    Q_OBJECT
public:
    struct Piece {
        QString text;
        bool nextZone = false; // moves to the start of the next print zone before the text
    };

    explicit ReportArea(QWidget *parent = nullptr);

    // Empties the area; the drawing position goes back to the top left.
    void clear();
    // Draws the pieces from the drawing position, then moves it to the left edge one line lower. No pieces
    // only move it one line lower.
    void drawLine(const QList<Piece> &pieces);

    // The text of every line drawn, a zone break shown as a tab.
    QStringList lines() const;
    // Where each piece of the line starts, in pixels from the left edge.
    QList<int> pieceLefts(qsizetype line) const;
    // The width of one print zone, in pixels.
    int zoneWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QList<Piece>> drawn;
};

} // namespace moltrax
