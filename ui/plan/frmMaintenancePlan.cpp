/*
 * Lists what is due on one motorcycle and lets the rider change its plan: intervals, wording,
 * items switched off, work done and items of their own. reload reads the service history, plan,
 * costs and parts into members; showMotorcycle works out the rows from them, and showItem fills
 * the boxes from the current row. Edits go through changePlan, which alters the plan file, takes
 * the written plan back into memory and shows the list again. The item's name is the link between
 * a row, its boxes and its entry in the plan. A plan file that cannot be read sets planUnreadable,
 * which blocks changes until a later reload succeeds.
 */
#include "ui/plan/frmMaintenancePlan.h"

#include "core/model/history/ServiceHistoryFolder.h"
#include "core/model/plan/DueExport.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceOdometer.h"
#include "core/model/service/ServiceSchedule.h"
#include "ui/forms/Artwork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FileErrorText.h"
#include "ui/forms/FolderWatch.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/MotorcycleInHand.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace moltrax {

namespace {

const QString commandTitle = QStringLiteral("Maintenance Plan");

const QColor &overdueColour = laidOut::overdue;
const QColor &dueSoonColour = laidOut::dueSoon;
const QColor &laterColour = laidOut::later;
const QColor &offColour = laidOut::off;

// The order must match the header labels in buildUi and the string lists passed to add in
// showMotorcycle, since those are filled by position.
enum Column { ItemColumn, ActionColumn, LastDoneColumn, DueMilesColumn, DueDateColumn, EstimatedColumn, StateColumn };

// For display only, as it carries the unit; the boxes get a bare number from boxNumberText so that
// it can be read back when saved.
QString miles(double value)
{
    return wholeText(value) + QStringLiteral(" mi");
}

QString day(const std::chrono::year_month_day &date)
{
    return dayText(date);
}

// No date gives an empty cell. The inner call passes a plain date and so picks the overload above,
// not this one again.
QString day(const std::optional<std::chrono::year_month_day> &date)
{
    return date ? day(*date) : QString();
}

// Each state is named and there is no default, so a compiler can warn when a new one is added; the
// return after the switch covers Later and keeps a value on every path.
QColor stateColour(DueState state)
{
    switch (state) {
    case DueState::Overdue:
        return overdueColour;
    case DueState::DueSoon:
        return dueSoonColour;
    case DueState::Later:
        break;
    }
    return laterColour;
}

// A whole number the rider typed for an interval: empty is none, anything else must be 1 to `limit`.
std::optional<std::optional<long>> intervalOf(const QString &typed, long limit)
{
    // The outer optional says whether the text was acceptable, the inner one whether it gave an
    // interval. Blank text gives an outer value holding nothing, "6000" gives 6000 if the limit
    // allows it, and "0" or a fraction such as two and a half gives nullopt.
    if (typed.trimmed().isEmpty())
        return std::optional<long>();
    const std::optional<double> value = typedNumber(typed);
    // The range is checked before lround, so a huge number is refused rather than overflowing the
    // conversion to long.
    if (!value || *value != std::floor(*value) || *value < 1 || *value > double(limit))
        return std::nullopt;
    return std::optional<long>(std::lround(*value));
}

// An item by its name alone: on, following the schedule (or never due, for an item of the rider's own).
PlanItem plainItem(const std::string &name)
{
    PlanItem item;
    item.name = name;
    return item;
}

} // namespace

// Only the controls are made here; reading the files and choosing a motorcycle is left to
// formLoad.
frmMaintenancePlan::frmMaintenancePlan(WindowRegistry &registry) : Form(registry, WindowId::frmMaintenancePlan)
{
    buildUi();
}

void frmMaintenancePlan::buildUi()
{
    auto *layout = laidOutWindow(this, QStringLiteral("MAINTENANCE PLAN"), QStringLiteral("wrench.svg"),
                                 QStringLiteral("What is due next"));

    auto *bikeRow = new QHBoxLayout;
    cboMotorcycle = named(new QComboBox(this), "cboMotorcycle");
    cboMotorcycle->setMinimumWidth(320);
    bikeRow->addWidget(caption(this, QStringLiteral("&Motorcycle"), cboMotorcycle));
    bikeRow->addWidget(cboMotorcycle);
    lblReading = named(caption(this, {}), "lblReading");
    lblReading->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    bikeRow->addWidget(lblReading, 1);
    layout->addLayout(bikeRow);

    lstItems = named(new QTreeWidget(this), "lstItems");
    lstItems->setRootIsDecorated(false);
    // The tree takes one row's height for all of them, which keeps a long list quick but means
    // every row must be equally high.
    lstItems->setUniformRowHeights(true);
    lstItems->setAllColumnsShowFocus(true);
    lstItems->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("What to do"), QStringLiteral("Last done"),
                               QStringLiteral("Due at"), QStringLiteral("Due by"), QStringLiteral("Estimated"),
                               QStringLiteral("State")});
    lstItems->setAccessibleName(QStringLiteral("Items of the plan"));
    // Without this the State column would take the spare width; it goes to What to do instead,
    // whose text varies most in length.
    lstItems->header()->setStretchLastSection(false);
    lstItems->header()->setSectionResizeMode(ActionColumn, QHeaderView::Stretch);
    lstItems->setColumnWidth(ItemColumn, 230);
    for (int column : {LastDoneColumn, DueMilesColumn, DueDateColumn, EstimatedColumn})
        lstItems->setColumnWidth(column, column == LastDoneColumn ? 150 : 85);
    lstItems->setColumnWidth(StateColumn, 80);
    lstItems->setStyleSheet(listStyleSheet(QStringLiteral("QTreeWidget")));
    layout->addWidget(lstItems, 1);

    lblProblem = notice(this, "lblProblem");
    lblProblem->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    lblProblem->hide();
    layout->addWidget(lblProblem);

    auto *item = new QGridLayout;
    item->setHorizontalSpacing(8);
    lblItem = named(caption(this, {}), "lblItem");
    paint(lblItem, QPalette::WindowText, laidOut::orange);
    item->addWidget(lblItem, 0, 0, 1, 8);

    txtEveryMiles = named(new QLineEdit(this), "txtEveryMiles");
    txtEveryMiles->setPlaceholderText(QStringLiteral("schedule"));
    txtEveryMiles->setMaximumWidth(90);
    txtEveryMonths = named(new QLineEdit(this), "txtEveryMonths");
    txtEveryMonths->setPlaceholderText(QStringLiteral("none"));
    txtEveryMonths->setMaximumWidth(60);
    txtAction = named(new QLineEdit(this), "txtAction");
    txtAction->setPlaceholderText(QStringLiteral("the schedule's words"));
    chkOn = named(new QCheckBox(QStringLiteral("Switched &on"), this), "chkOn");
    paint(chkOn, QPalette::WindowText, Qt::white);
    cmdSaveItem = named(new QPushButton(QStringLiteral("Sa&ve Item"), this), "cmdSaveItem");
    cmdSchedule = named(new QPushButton(QStringLiteral("Back to &Schedule"), this), "cmdSchedule");
    item->addWidget(caption(this, QStringLiteral("Every m&iles"), txtEveryMiles), 1, 0);
    item->addWidget(txtEveryMiles, 1, 1);
    item->addWidget(caption(this, QStringLiteral("or mon&ths"), txtEveryMonths), 1, 2);
    item->addWidget(txtEveryMonths, 1, 3);
    item->addWidget(caption(this, QStringLiteral("&What to do"), txtAction), 1, 4);
    item->addWidget(txtAction, 1, 5);
    item->addWidget(cmdSaveItem, 1, 6);
    item->addWidget(cmdSchedule, 1, 7);

    txtDoneDate = named(new QLineEdit(this), "txtDoneDate");
    txtDoneDate->setMaximumWidth(90);
    txtDoneMiles = named(new QLineEdit(this), "txtDoneMiles");
    txtDoneMiles->setMaximumWidth(90);
    cmdMarkDone = named(new QPushButton(QStringLiteral("Mar&k Done"), this), "cmdMarkDone");
    item->addWidget(caption(this, QStringLiteral("Done o&n"), txtDoneDate), 2, 0);
    item->addWidget(txtDoneDate, 2, 1);
    item->addWidget(caption(this, QStringLiteral("&at miles"), txtDoneMiles), 2, 2);
    item->addWidget(txtDoneMiles, 2, 3);
    item->addWidget(chkOn, 2, 5);
    item->addWidget(cmdMarkDone, 2, 6);
    item->setColumnStretch(5, 1);
    layout->addLayout(item);

    auto *buttons = new QHBoxLayout;
    cmdAddItem = named(new QPushButton(QStringLiteral("A&dd Item..."), this), "cmdAddItem");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");
    buttons->addWidget(cmdAddItem);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    // Listed in the order Tab should visit them, each linked to the one before. Qt's default is
    // the order of creation, in which chkOn would come before cmdSaveItem, so a control added to
    // the window needs its place here too.
    QWidget *const order[] = {cboMotorcycle, lstItems,    txtEveryMiles, txtEveryMonths, txtAction,
                              cmdSaveItem,   cmdSchedule, txtDoneDate,   txtDoneMiles,   chkOn,
                              cmdMarkDone,   cmdAddItem,  cmdClose};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    closeOnEscape(this);
    resize(920, 600);

    // This signal also comes when code changes the index, not only from the rider. reload sets
    // `showing` to keep it quiet, while formLoad and chooseMotorcycle count on it to show the
    // motorcycle they select.
    connect(cboMotorcycle, &QComboBox::currentIndexChanged, this, &frmMaintenancePlan::cboMotorcycle_Click);
    connect(lstItems, &QTreeWidget::currentItemChanged, this, &frmMaintenancePlan::lstItems_Click);
    // clicked comes only from the rider, unlike toggled. showItem can therefore set the box for
    // each row without chkOn_Click writing to the plan file.
    connect(chkOn, &QCheckBox::clicked, this, &frmMaintenancePlan::chkOn_Click);
    connect(cmdSaveItem, &QPushButton::clicked, this, &frmMaintenancePlan::cmdSaveItem_Click);
    connect(cmdSchedule, &QPushButton::clicked, this, &frmMaintenancePlan::cmdSchedule_Click);
    connect(cmdMarkDone, &QPushButton::clicked, this, &frmMaintenancePlan::cmdMarkDone_Click);
    connect(cmdAddItem, &QPushButton::clicked, this, &frmMaintenancePlan::cmdAddItem_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmMaintenancePlan::cmdClose_Click);
    // Enter in a box does what its row is for.
    for (QLineEdit *box : {txtEveryMiles, txtEveryMonths, txtAction})
        connect(box, &QLineEdit::returnPressed, cmdSaveItem, &QPushButton::click);
    // click does nothing on a disabled button, so Enter obeys the same enabling that showItem
    // gives the buttons.
    for (QLineEdit *box : {txtDoneDate, txtDoneMiles})
        connect(box, &QLineEdit::returnPressed, cmdMarkDone, &QPushButton::click);

    // A service saved or the plan changed elsewhere (the service manager, the command line, another editor):
    // read again once the folder has settled.
    rereadSoon = new QTimer(this);
    // Starting a running QTimer begins its 300 ms again, so several starts in quick succession end
    // in one reload.
    rereadSoon->setSingleShot(true);
    rereadSoon->setInterval(300);
    connect(rereadSoon, &QTimer::timeout, this, &frmMaintenancePlan::reload);
    rereadOnChange(this, maintenancePlanFileName, rereadSoon);
}

void frmMaintenancePlan::formLoad()
{
    // rect().center() is the middle of the window measured from its own corner, so the difference
    // is where that corner goes. On a free area of 1920 by 1080 at the origin, a window of 920 by
    // 600 goes to 959 - 459 = 500 and 539 - 299 = 240.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Reloading shows a motorcycle and so makes it the one shown last: the one shown before it counts.
    const ShownMotorcycle shownBefore = registry().state<ShownMotorcycle>();
    reload();
    // The index counts along history.motorcycles, as the combo box's rows do. When no motorcycle
    // is in hand, the one reload chose stays.
    if (const auto inHand =
            motorcycleInHand(listedMotorcycles(history.motorcycles), registry().state<OpenServiceFile>(),
                             registry().state<OpenProject>(), shownBefore))
        cboMotorcycle->setCurrentIndex(static_cast<int>(*inHand));
}

// Reads everything again and restores the motorcycle by its key and the item by its name, not by
// row, because either list may have changed in the meantime. On the first call there is nothing to
// restore and the first motorcycle is shown. Text typed in the boxes but not saved is replaced.
void frmMaintenancePlan::reload()
{
    // Taken before history is replaced below: selectedBike looks up the combo box's row in
    // history, and the old row could mean another motorcycle in the new one.
    const std::string bikeKey = selectedBike() ? motorcycleKey(selectedBike()->vin, selectedBike()->year,
                                                               selectedBike()->make, selectedBike()->model)
                                               : std::string();
    const std::optional<std::string> itemShown = selectedItem();

    QStringList problems;
    const auto read = readServiceHistory(moltraxFolder());
    // A history that cannot be read counts as empty, so no motorcycle is listed and lblProblem
    // gives the reason.
    history = read ? *read : ServiceHistory{};
    if (!read)
        problems << fileErrorText(QStringLiteral("read"), read.error());
    const auto planRead =
        readMaintenancePlan(moltraxFolder() / maintenancePlanFileName, toCalendarDay(platform().today()));
    // The empty plan put in place below looks just like a motorcycle with no changes of its own,
    // so this flag is what tells the two apart and stops edits from being made on it.
    planUnreadable = !planRead;
    plan = planRead ? *planRead : MaintenancePlan{};
    if (planUnreadable)
        problems << fileErrorText(QStringLiteral("read"), planRead.error()) +
                        QStringLiteral(
                            " The plan is shown as the schedule has it, and nothing can be changed until the "
                            "file can be read.");
    std::vector<UnreadServiceFile> notCounted = serviceFilesNotCounted(history);
    // Emptied first, so that a failed read leaves no renewals from the reading before. The failure
    // is added to what was not counted, and the rest of the plan is still shown.
    renewals.clear();
    if (const auto expenses = readExpenses(moltraxFolder() / expensesFileName))
        renewals = expenseRenewals(expenses->expenses);
    else
        notCounted.push_back({std::string(expensesFileName), expenses.error().reason});
    // Asked for in miles, the unit of the plan's intervals and of the list.
    const auto partsRead =
        readPartsStatus(moltraxFolder(), history, toCalendarDay(platform().today()), DistanceUnit::Miles);
    parts = partsRead ? *partsRead : PartsStatus{};
    if (!partsRead)
        notCounted.push_back({std::string(partsFileName), partsRead.error().reason});
    for (const UnreadCostRow &row : parts.unread)
        notCounted.push_back({std::string(partsFileName) + " line " + std::to_string(row.line), row.reason});
    // At most a screenful: the command line lists them all.
    if (const std::string leftOut = leftOutText(plan.unread, notCounted, 10); !leftOut.empty())
        problems << QStringLiteral("Left out of what is due:\n") + toQ(leftOut).chopped(1);
    lblProblem->setText(problems.join(QLatin1Char('\n')));
    lblProblem->setVisible(!problems.isEmpty());

    // clear, the first addItem and setCurrentIndex can each report a change of index.
    // cboMotorcycle_Click ignores them while this is set, so a half-filled list is not shown;
    // showMotorcycle is called once afterwards instead.
    showing = true;
    cboMotorcycle->clear();
    int index = 0;
    for (std::size_t i = 0; i < history.motorcycles.size(); ++i) {
        const MotorcycleHistory &bike = history.motorcycles[i];
        cboMotorcycle->addItem(toQ(bike.name()));
        if (motorcycleKey(bike.vin, bike.year, bike.make, bike.model) == bikeKey)
            index = static_cast<int>(i);
    }
    // If the former motorcycle is gone, index is still 0 and the first one is chosen; -1 means no
    // choice in an empty list.
    cboMotorcycle->setCurrentIndex(history.motorcycles.empty() ? -1 : index);
    showing = false;
    showMotorcycle();
    if (itemShown) {
        // MatchFixedString compares the whole text without regard to case. If the item is no
        // longer listed, the first row chosen by showMotorcycle stays current.
        const auto found = lstItems->findItems(toQ(*itemShown), Qt::MatchFixedString, ItemColumn);
        if (!found.isEmpty())
            lstItems->setCurrentItem(found.front());
    }
}

// Works on the list as last loaded, so the window must have read the history first. A key that
// matches nothing leaves the choice alone; a match that changes the index shows that motorcycle
// through cboMotorcycle_Click.
void frmMaintenancePlan::chooseMotorcycle(const std::string &key)
{
    for (std::size_t i = 0; i < history.motorcycles.size(); ++i) {
        const MotorcycleHistory &bike = history.motorcycles[i];
        if (motorcycleKey(bike.vin, bike.year, bike.make, bike.model) == key)
            cboMotorcycle->setCurrentIndex(static_cast<int>(i));
    }
}

// Combo box rows and history.motorcycles share their positions. The pointer leads into history, so
// it must not be kept across a reload; nullptr means that nothing is chosen.
const MotorcycleHistory *frmMaintenancePlan::selectedBike() const
{
    const int index = cboMotorcycle->currentIndex();
    if (index < 0 || index >= static_cast<int>(history.motorcycles.size()))
        return nullptr;
    return &history.motorcycles[static_cast<std::size_t>(index)];
}

// The cell's text serves as the key into the plan, so that column must hold the bare name with
// nothing added. It is returned as a copy because callers still use it after showMotorcycle has
// deleted the rows.
std::optional<std::string> frmMaintenancePlan::selectedItem() const
{
    const QTreeWidgetItem *row = lstItems->currentItem();
    if (!row)
        return std::nullopt;
    return toStd(row->text(ItemColumn));
}

// Rebuilds the list from what was last read, without touching the files. The due items come first,
// then those switched off. It ends with the first row current, so callers that want another item
// select it afterwards.
void frmMaintenancePlan::showMotorcycle()
{
    lstItems->clear();
    const MotorcycleHistory *bike = selectedBike();
    // The item's own controls follow the item shown (showItem).
    cmdAddItem->setEnabled(bike && !planUnreadable);
    // Cleared before the early return, so that showItem cannot offer another motorcycle's miles as
    // the reading for work done.
    lastReading.reset();
    if (!bike) {
        lblReading->setText(QStringLiteral("No service files yet: the plan starts with the first service file saved "
                                           "in the service manager."));
        showItem();
        return;
    }

    registry().state<ShownMotorcycle>().key = motorcycleKey(bike->vin, bike->year, bike->make, bike->model);
    // Null when the plan holds nothing for this motorcycle. It points into plan, so it is good
    // only until plan is next assigned.
    const MotorcyclePlan *own = plan.find(*bike);
    MotorcycleDue due = motorcycleDue(*bike, own, toCalendarDay(platform().today()));
    addRenewals(due, renewals, toCalendarDay(platform().today()));
    // Parts are matched by motorcycle key and added to the same list of due items, so that they
    // appear beside services and renewals.
    for (const BikeParts &bikeParts : parts.bikes)
        if (bikeParts.bike.key() == due.key)
            addPartsDue(due, bikeParts);
    lastReading = due.lastReading;
    QString reading = due.lastReading
                          ? QStringLiteral("Last reading %1 on %2")
                                .arg(miles(static_cast<double>(due.lastReading->miles)), day(due.lastReading->date))
                          : QStringLiteral("No odometer reading yet");
    if (due.milesPerDay)
        reading += QStringLiteral(", about %1 a day").arg(miles(*due.milesPerDay));
    lblReading->setText(reading);

    auto add = [this](const QStringList &columns, const QColor &colour, bool bold) {
        // The tree is given as parent: it appends the row, owns it and deletes it on clear.
        auto *row = new QTreeWidgetItem(lstItems, columns);
        for (int column = 0; column < row->columnCount(); ++column) {
            row->setForeground(column, colour);
            if (bold) {
                QFont font = row->font(column);
                font.setBold(true);
                row->setFont(column, font);
            }
        }
        return row;
    };
    for (const DueItem &item : due.items) {
        const QString last = item.lastDone
                                 ? QStringLiteral("%1 at %2")
                                       .arg(day(item.lastDone->date), miles(static_cast<double>(item.lastDone->miles)))
                                 : QStringLiteral("never");
        QTreeWidgetItem *row = add({toQ(item.item), toQ(item.action), item.renewal ? QString() : last,
                                    item.dueMiles ? miles(static_cast<double>(*item.dueMiles)) : QString(),
                                    day(item.dueDate), day(item.estimatedDate), toQ(dueStateName(item.state))},
                                   stateColour(item.state), item.state == DueState::Overdue);
        // Listed here, kept elsewhere: an expense in the costs, a part in the parts window.
        row->setData(ItemColumn, Qt::UserRole, item.renewal || item.part);
        // The first role is true for renewals and parts alike, this one for parts alone. showItem
        // therefore asks about the part first, and its test for a renewal also keeps parts from
        // being edited.
        row->setData(ItemColumn, Qt::UserRole + 1, item.part);
    }
    // Items switched off stay listed, greyed, so that they can be switched on again.
    auto addOff = [&](const PlanItem *planned) {
        if (planned && !planned->on)
            add({toQ(planned->name), toQ(planned->action), {}, {}, {}, {}, QStringLiteral("off")}, offColour, false);
    };
    // Schedule items switched off come in the schedule's own order, then the rider's own items in
    // the plan's order.
    for (std::string_view name : ServiceSchedule::items())
        addOff(own ? own->item(name) : nullptr);
    // Each item of one's own as it stands: looking each up by name again would take the square of a long plan.
    if (own)
        for (const PlanItem &item : own->items)
            if (!isScheduleItem(item.name))
                addOff(&item);
    if (lstItems->topLevelItemCount() > 0)
        lstItems->setCurrentItem(lstItems->topLevelItem(0));
    // Called outright because an empty list has no current row to report, and the boxes would
    // otherwise keep the former item's values.
    showItem();
}

// Also runs from the list's own signal, so it must cope with no motorcycle and no row. The boxes
// show only what the plan itself holds for the item: an empty miles box on a schedule item means
// that the schedule's figure applies.
void frmMaintenancePlan::showItem()
{
    const MotorcycleHistory *bike = selectedBike();
    const std::optional<std::string> name = selectedItem();
    const PlanItem *planned = bike && name && plan.find(*bike) ? plan.find(*bike)->item(*name) : nullptr;
    const bool schedule = name && isScheduleItem(*name);
    // An expense that comes round is renewed where it was paid, in the costs.
    const bool renewal = lstItems->currentItem() && lstItems->currentItem()->data(ItemColumn, Qt::UserRole).toBool();
    const bool part = lstItems->currentItem() && lstItems->currentItem()->data(ItemColumn, Qt::UserRole + 1).toBool();
    lblItem->setText(!name      ? QStringLiteral("No item chosen")
                     : part     ? toQ(*name) + QStringLiteral(" (a part: replace it in Tyres and Parts)")
                     : renewal  ? toQ(*name) + QStringLiteral(" (an expense: record its payment in Costs)")
                     : schedule ? toQ(*name)
                                : toQ(*name) + QStringLiteral(" (an item of your own)"));
    txtEveryMiles->setText(planned && planned->everyMiles ? boxNumberText(double(*planned->everyMiles)) : QString());
    txtEveryMonths->setText(planned && planned->everyMonths ? boxNumberText(*planned->everyMonths) : QString());
    txtAction->setText(planned ? toQ(planned->action) : QString());
    txtEveryMiles->setPlaceholderText(schedule ? QStringLiteral("schedule") : QStringLiteral("none"));
    // An item without an entry in the plan is switched on, since an entry is needed to switch it
    // off.
    chkOn->setChecked(!planned || planned->on);
    cmdSchedule->setText(schedule ? QStringLiteral("Back to &Schedule") : QStringLiteral("&Remove Item"));
    const bool editable = bike && name && !planUnreadable && !renewal;
    for (QWidget *control : std::initializer_list<QWidget *>{txtEveryMiles, txtEveryMonths, txtAction, chkOn,
                                                             cmdSaveItem, txtDoneDate, txtDoneMiles, cmdMarkDone})
        control->setEnabled(editable);
    // Needs an entry to take away; a schedule item the rider has not changed has none, so there is
    // nothing to go back from.
    cmdSchedule->setEnabled(editable && planned);
    txtDoneDate->setText(day(toCalendarDay(platform().today())));
    // setText also clears the box's modified flag, which cmdMarkDone_Click uses to tell this
    // offered reading from one the rider typed.
    txtDoneMiles->setText(lastReading ? boxNumberText(double(lastReading->miles)) : QString());
}

// The one way this window alters the plan. `change` gets the motorcycle's entry in the plan just
// read from the file, not the one in memory, so it should look up there whatever it builds on.
// Returns false, with the list left as it was, when no change is possible or the write failed. The
// history, renewals and parts stay as the last reload read them.
bool frmMaintenancePlan::changePlan(const std::function<void(MotorcyclePlan &)> &change, const std::string &selectAfter)
{
    const MotorcycleHistory *bike = selectedBike();
    if (!bike || planUnreadable)
        return false;
    // Made on the plan as the file has it now, under its lock: a change made elsewhere meanwhile stays.
    auto written = changeMaintenancePlan(moltraxFolder() / maintenancePlanFileName, toCalendarDay(platform().today()),
                                         [&](MaintenancePlan &now) { change(now.of(*bike)); });
    if (!written) {
        platform().message(fileErrorText(QStringLiteral("saved"), written.error()), MessageStyle::Ok, commandTitle);
        return false;
    }
    // What was written includes changes made elsewhere, so it replaces the whole plan in memory
    // rather than only this item.
    plan = std::move(*written);
    // Shown again, the item's controls are off for a moment and the focus would move on: it stays where it was.
    const QPointer<QWidget> focused = focusWidget();
    showMotorcycle();
    const auto found = lstItems->findItems(toQ(selectAfter), Qt::MatchFixedString, ItemColumn);
    if (!found.isEmpty())
        lstItems->setCurrentItem(found.front());
    // The item now current may have its controls disabled, for example after an item of one's own
    // was removed, so focus goes back only to a control that can still take it.
    if (focused && focused->isEnabled() && focused->isVisibleTo(this))
        focused->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmMaintenancePlan::cboMotorcycle_Click()
{
    if (!showing)
        showMotorcycle();
}

void frmMaintenancePlan::lstItems_Click()
{
    showItem();
}

// Saves at once, without cmdSaveItem. The box has already changed when this runs, so its state is
// the one wanted, and it is turned back if the change was not written.
void frmMaintenancePlan::chkOn_Click()
{
    const std::optional<std::string> name = selectedItem();
    if (!name)
        return;
    const bool on = chkOn->isChecked();
    if (!changePlan(
            [&](MotorcyclePlan &own) {
                // Starts from the entry in the file, so that its intervals and wording stay. Text
                // in the other boxes that was not saved is not taken along, and is replaced when
                // the item is shown again.
                PlanItem item = own.item(*name) ? *own.item(*name) : plainItem(*name);
                item.on = on;
                own.setItem(item);
            },
            *name))
        chkOn->setChecked(!on);
}

// Both intervals are checked before anything is written. The first wrong one is reported and gets
// the focus, with what was typed left in the boxes.
void frmMaintenancePlan::cmdSaveItem_Click()
{
    const std::optional<std::string> name = selectedItem();
    if (!name)
        return;
    const auto everyMiles = intervalOf(txtEveryMiles->text(), maxIntervalMiles);
    if (!everyMiles) {
        platform().message(QStringLiteral("The miles between services must be a whole number from 1 to %1, or empty.")
                               .arg(wholeText(maxIntervalMiles)),
                           MessageStyle::Ok, commandTitle);
        txtEveryMiles->setFocus();
        return;
    }
    const auto everyMonths = intervalOf(txtEveryMonths->text(), maxIntervalMonths);
    if (!everyMonths) {
        platform().message(QStringLiteral("The months between services must be a whole number from 1 to %1, or empty.")
                               .arg(wholeText(maxIntervalMonths)),
                           MessageStyle::Ok, commandTitle);
        txtEveryMonths->setFocus();
        return;
    }
    // The months start empty and are filled in below, because intervalOf gives a long and the item
    // takes an int. The second dereference there reaches the number inside the inner optional.
    PlanItem item{*name, chkOn->isChecked(), *everyMiles, {}, toStd(txtAction->text().trimmed())};
    if (*everyMonths)
        item.everyMonths = static_cast<int>(**everyMonths);
    // An item of one's own keeps its line even when it is plain, as that line is all that makes it
    // part of the plan.
    changePlan(
        [&](MotorcyclePlan &own) {
            // A schedule item changed back to what the schedule says needs no line in the file.
            if (isScheduleItem(item.name) && item == plainItem(item.name))
                own.removeItem(item.name);
            else
                own.setItem(item);
        },
        *name);
}

// One button with two meanings, as showItem labels it. For a schedule item, dropping the entry
// brings the schedule's values back, so it does not ask; an item of one's own disappears with its
// entry, so it asks first.
void frmMaintenancePlan::cmdSchedule_Click()
{
    const std::optional<std::string> name = selectedItem();
    if (!name)
        return;
    if (!isScheduleItem(*name) &&
        platform().message(QStringLiteral("Remove %1 from the plan of this motorcycle?").arg(toQ(*name)),
                           MessageStyle::YesNoQuestion, commandTitle) != Answer::Yes)
        return;
    // A schedule item is found again under its name and stays chosen. A removed item of one's own
    // is not, and the first row is chosen instead.
    changePlan([&](MotorcyclePlan &own) { own.removeItem(*name); }, *name);
}

void frmMaintenancePlan::cmdMarkDone_Click()
{
    const std::optional<std::string> name = selectedItem();
    if (!name)
        return;
    const auto today = toCalendarDay(platform().today());
    const auto date = typedDay(txtDoneDate->text());
    if (!date) {
        platform().message(QStringLiteral("\"%1\" is not a date. Type the day it was done, for example %2 or %3.")
                               .arg(txtDoneDate->text(), day(today), isoDayText(today)),
                           MessageStyle::Ok, commandTitle);
        txtDoneDate->setFocus();
        return;
    }
    if (*date > today) {
        platform().message(
            QStringLiteral("%1 is after today. Type the day it was done, today or before.").arg(day(*date)),
            MessageStyle::Ok, commandTitle);
        txtDoneDate->setFocus();
        return;
    }
    // As the locale writes it ("10.100" in Germany), or as the service manager reads it ("10,100 mi").
    std::optional<double> odometer = typedNumber(txtDoneMiles->text());
    // The second reading is tried when the first finds no number, a negative one or one at or over
    // the limit. Only if that fails too is the rider asked again.
    if (!odometer || *odometer < 0 || *odometer >= odometerLimit)
        odometer = readOdometer(toStd(txtDoneMiles->text()));
    if (!odometer) {
        platform().message(QStringLiteral("\"%1\" is not an odometer reading. Type the miles it was done at.")
                               .arg(txtDoneMiles->text()),
                           MessageStyle::Ok, commandTitle);
        txtDoneMiles->setFocus();
        return;
    }
    // The last reading the box offered is no new reading: only miles typed count as one.
    const bool typed = txtDoneMiles->isModified();
    changePlan([&](MotorcyclePlan &own) { own.markDone({*name, *date, std::lround(*odometer), typed}); }, *name);
}

void frmMaintenancePlan::cmdAddItem_Click()
{
    const MotorcycleHistory *bike = selectedBike();
    if (!bike || planUnreadable)
        return;
    const QString typed = platform().input(QStringLiteral("Name of the new item, for example Chain Lubrication:"),
                                           QStringLiteral("Add Item"));
    const std::string name = toStd(typed.trimmed());
    if (name.empty())
        return;
    const MotorcyclePlan *own = plan.find(*bike);
    // Names identify items in the plan, so one already used by the schedule or by this
    // motorcycle's plan is refused; setting it would act on the existing item instead of adding
    // another.
    if (isScheduleItem(name) || (own && own->item(name))) {
        platform().message(QStringLiteral("The plan already has an item called %1.").arg(typed.trimmed()),
                           MessageStyle::Ok, commandTitle);
        return;
    }
    // The new item has no interval yet. changePlan has just chosen its row, so the focus goes to
    // the miles box for the rider to give it one.
    if (changePlan([&](MotorcyclePlan &plan) { plan.setItem(plainItem(name)); }, name))
        txtEveryMiles->setFocus();
}

void frmMaintenancePlan::cmdClose_Click()
{
    registry().unload(id());
}

} // namespace moltrax
