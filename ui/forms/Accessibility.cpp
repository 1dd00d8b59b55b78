#include "ui/forms/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>

namespace moltrax {

namespace {

// Controls whose name comes from a label next to them.
bool takesLabel(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
        qobject_cast<const QTextEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
        return true;
    // A check box or option button without a caption of its own (a tick beside a printed job name).
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    return button && button->text().isEmpty() && button->isCheckable();
}

bool isCaption(const QLabel *label)
{
    return !label->text().trimmed().isEmpty() && label->pixmap().isNull() && !label->buddy();
}

QRect placeIn(const QWidget *window, const QWidget *w)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The caption label nearest to the control's left on its row; failing that, the nearest just above it. None
// further away than a few lines: a heading far above names nothing.
// The inner parts of a combo box (its line edit, its list) are spoken through the box itself.
bool insideComboBox(const QWidget *w)
{
    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox *>(up))
            return true;
    return false;
}

QLabel *labelFor(QWidget *window, const QWidget *box, const QList<QLabel *> &labels)
{
    const QRect b = placeIn(window, box);
    QLabel *beside = nullptr, *above = nullptr;
    int besideDistance = 160, aboveDistance = 160;
    for (QLabel *label : labels) {
        if (!isCaption(label) || label->window() != box->window())
            continue;
        const QRect l = placeIn(window, label);
        const bool sameRow = l.top() < b.bottom() && l.bottom() > b.top();
        const bool sameColumn = l.left() < b.right() && l.right() > b.left();
        // A caption may run a little into its box; it stands beside it while most of it lies to the left.
        const int gap = std::max(0, b.left() - l.right());
        if (sameRow && l.center().x() < b.left() && gap < besideDistance) {
            beside = label;
            besideDistance = gap;
        } else if (sameColumn && l.bottom() <= b.top() + 4 && b.top() - l.bottom() < aboveDistance) {
            above = label;
            aboveDistance = b.top() - l.bottom();
        }
    }
    return beside ? beside : above;
}

} // namespace

QString spokenName(const QString &caption)
{
    QString text = caption;
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    text = text.trimmed();
    if (text == text.toUpper() && text != text.toLower()) {
        text = text.toLower();
        bool wordStart = true;
        for (QChar &c : text) {
            if (wordStart && c.isLetter())
                c = c.toUpper();
            wordStart = !c.isLetterOrNumber() && c != QLatin1Char('\'');
        }
    }
    return text;
}

void nameControls(QWidget *window)
{
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->accessibleName().isEmpty() || insideComboBox(w))
            continue;
        if (takesLabel(w)) {
            if (QLabel *label = labelFor(window, w, labels)) {
                label->setBuddy(w);
                w->setAccessibleName(spokenName(label->text()));
                continue;
            }
        }
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            w->setAccessibleName(spokenName(button->text()));
        else if (!w->toolTip().isEmpty())
            w->setAccessibleName(w->toolTip());
    }
}

} // namespace moltrax
