/*
 * Shows what an import of fill-ups would add, skip and leave out, and lets the rider accept or
 * cancel it. Everything on view comes from the one preview held in `shown`: the constructor builds
 * the widgets and fills them from it, and a change of date order replaces it through the `reread`
 * callback and fills them again. The dialog itself writes nothing to the log; its buttons only
 * accept or reject.
 */
#include "ui/fuel/FuelImportDialog.h"

#include "ui/forms/Controls.h"
#include "ui/forms/CutTextTips.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/ScreenFit.h"
#include "ui/platform/Text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace moltrax {

namespace {

const QColor black(0, 0, 0);
const QColor orange(255, 128, 0);

// A reading or a quantity with its unit: "12,150 mi".
QString withUnit(double value, auto unit)
{
    return numberText(value) + QLatin1Char(' ') + toQ(std::string(unitSymbol(unit)));
}

QTreeWidget *makeList(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    // Lets the view measure one row for all of them, which suits a long log; it needs every row to
    // be one line high, so showPreview takes the line breaks out of notes.
    list->setUniformRowHeights(true);
    list->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    return list;
}

} // namespace

// Takes over the preview and keeps `reread` for as long as the dialog lives, since each change of
// date order calls it. Whether the date question appears is settled here once, from the first
// preview; showPreview leaves its visibility alone.
FuelImportDialog::FuelImportDialog(const QString &bikeName, const QString &fileTitle, FuelImportPreview preview,
                                   Reread reread, QWidget *parent)
    : QDialog(parent), bikeName(bikeName), fileTitle(fileTitle), shown(std::move(preview)), reread(std::move(reread))
{
    setObjectName(QStringLiteral("dlgFuelImport"));
    setWindowTitle(QStringLiteral("Import Fill-Ups"));
    setAutoFillBackground(true);
    paint(this, QPalette::Window, black);
    const QColor labelColour = QGuiApplication::palette().color(QPalette::HighlightedText);
    const QFont labelFont = designFont(QStringLiteral("Times New Roman"), 9.75, true);
    // A label made without a colour gets an invalid QColor, which stands for the common label
    // colour.
    auto label = [&](const char *name, const QColor &colour = {}) {
        auto *made = new QLabel(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setFont(labelFont);
        made->setWordWrap(true);
        paint(made, QPalette::WindowText, colour.isValid() ? colour : labelColour);
        return made;
    };

    auto *layout = new QVBoxLayout(this);
    lblSummary = label("lblSummary", Qt::white);
    layout->addWidget(lblSummary);
    lstAdd = makeList(this, QStringLiteral("lstAdd"),
                      {QStringLiteral("Date"), QStringLiteral("Odometer"), QStringLiteral("Fuel"),
                       QStringLiteral("Cost"), QStringLiteral("Tank"), QStringLiteral("Missed before"),
                       QStringLiteral("Station"), QStringLiteral("Notes")});
    lstAdd->setAccessibleName(QStringLiteral("Fill-ups to add"));
    // Stretch 3 here against 1 for the unreadable rows shares spare height about three to one;
    // while that other list is hidden, this one gets it all.
    layout->addWidget(lstAdd, 3);
    lblDuplicates = label("lblDuplicates");
    layout->addWidget(lblDuplicates);
    lblUnreadable = label("lblUnreadable");
    layout->addWidget(lblUnreadable);
    lstUnreadable = makeList(this, QStringLiteral("lstUnreadable"), {QStringLiteral("Line"), QStringLiteral("Why")});
    lstUnreadable->setAccessibleName(QStringLiteral("Rows that cannot be read"));
    layout->addWidget(lstUnreadable, 1);

    lblDateNotice = label("lblDateNotice", orange);
    layout->addWidget(lblDateNotice);
    auto *orders = new QHBoxLayout;
    optMonthFirst = new QRadioButton(QStringLiteral("&Month first: 3/7 is March 7"), this);
    optMonthFirst->setObjectName(QStringLiteral("optMonthFirst"));
    optDayFirst = new QRadioButton(QStringLiteral("&Day first: 3/7 is 3 July"), this);
    optDayFirst->setObjectName(QStringLiteral("optDayFirst"));
    for (QRadioButton *option : {optMonthFirst, optDayFirst}) {
        option->setFont(labelFont);
        paint(option, QPalette::WindowText, labelColour);
        orders->addWidget(option);
        // Listens to clicked rather than toggled, because showPreview sets these buttons itself:
        // setChecked emits toggled but not clicked, so filling the dialog never starts another
        // reading.
        connect(option, &QRadioButton::clicked, this, &FuelImportDialog::optDateOrder_Click);
    }
    orders->addStretch();
    layout->addLayout(orders);
    // The question is asked only of a file that cannot tell; once asked it stays, so the rider can change back.
    const bool ask = !shown.dateNotice.empty();
    for (QWidget *part : std::initializer_list<QWidget *>{lblDateNotice, optMonthFirst, optDayFirst})
        part->setVisible(ask);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Import"), {}, labelFont);
    cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), {}, labelFont);
    cmdOK->setDefault(true);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    tipCutTextIn(this);
    // Comes after all the widgets are made, as it writes to every label, both lists and the two
    // date options.
    showPreview();
    // As large as the screen it opens on has room for: the lists take what is left.
    resize(760, 540);
    // The dialog is not shown yet, so the screen is taken from the parent it will open over, or
    // from the dialog itself when it has none.
    fitSizeToScreen(this, parent ? parent->screen() : screen());
}

// Brings every widget in line with `shown`. It runs again after each new reading, so both lists
// are emptied before they are filled.
void FuelImportDialog::showPreview()
{
    // One arg call with three texts fills all places in a single pass, so a file title or bike
    // name that contains "%3" appears as it is.
    lblSummary->setText(QStringLiteral("%1 fill-ups from %2 will be added to %3.")
                            .arg(wholeText(shown.toAdd.size()), fileTitle, bikeName));
    // The list owns its rows, and clear deletes them.
    lstAdd->clear();
    // Rows are gathered first and added in one call, which spares the view an update for each.
    QList<QTreeWidgetItem *> rows;
    for (const FillUp &f : shown.toAdd) {
        // The cells must keep the order of the headers given to lstAdd. A fill-up without a cost
        // and one with none missed before it leave those cells empty.
        auto *row = new QTreeWidgetItem(QStringList{
            dayText(f.date), withUnit(f.odometer, f.distanceUnit), withUnit(f.quantity, f.volumeUnit),
            f.totalCost ? decimalText(*f.totalCost, 2) : QString(),
            f.full ? QStringLiteral("full") : QStringLiteral("partial"), f.missed ? QStringLiteral("yes") : QString(),
            toQ(f.station), toQ(f.notes).replace(QStringLiteral("\r\n"), QStringLiteral(" "))});
        // Figures line up on their last digit, as in the fuel log.
        for (int column : {1, 2, 3})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    lstAdd->addTopLevelItems(rows);
    // Covers Date to Missed before. Station and Notes hold free text of any length and are not
    // widened to it; Notes, as the last column, stretches over the width left.
    for (int column = 0; column < 6; ++column)
        lstAdd->resizeColumnToContents(column);

    lblDuplicates->setText(QStringLiteral("Already in the log, skipped: %1 rows.").arg(wholeText(shown.duplicates)));
    // "Other" means the rows besides the duplicates counted in the label above.
    lblUnreadable->setText(
        shown.unreadable.empty()
            ? QStringLiteral("Every other row can be read.")
            : QStringLiteral("Rows that cannot be read, left out: %1.").arg(wholeText(shown.unreadable.size())));
    lstUnreadable->clear();
    for (const FuelImportProblem &problem : shown.unreadable)
        lstUnreadable->addTopLevelItem(new QTreeWidgetItem(QStringList{wholeText(problem.line), toQ(problem.reason)}));
    lstUnreadable->resizeColumnToContents(0);
    lstUnreadable->setVisible(!shown.unreadable.empty());

    // A file read again in the order the rider chose says nothing of dates; the first notice still explains.
    if (!shown.dateNotice.empty())
        lblDateNotice->setText(toQ(shown.dateNotice));
    (shown.dateOrder == DateOrder::MonthFirst ? optMonthFirst : optDayFirst)->setChecked(true);
}

void FuelImportDialog::optDateOrder_Click()
{
    // The two options share a parent and exclude each other, so looking at one of them is enough.
    const DateOrder order = optDayFirst->isChecked() ? DateOrder::DayFirst : DateOrder::MonthFirst;
    // Clicking the option already chosen also emits clicked; the file is not read again for that.
    if (order == shown.dateOrder)
        return;
    // The file was read once already, so only its dates can read otherwise.
    if (auto again = reread(order)) {
        // Replaces the whole preview, its dateOrder included, so the next click is compared with
        // the order now on view.
        shown = std::move(*again);
        showPreview();
    }
}

} // namespace moltrax
