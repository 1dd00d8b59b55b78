/*
 * Shows an invoice's page beside the values read from it, so that the user can correct them before
 * they are taken over. formLoad asks for a file; readInvoice reads it, fills the boxes and the
 * line table and shows the first page. From then on the focus leads the page: followFocus turns
 * and scrolls to the words of the focused field, and a box drawn on the page is read into that
 * same field. cmdUse_Click checks the amounts and puts the result in the shared InvoiceReview
 * state, whose `used` stays empty when the user cancels.
 */
#include "ui/invoice/frmInvoiceReview.h"

#include "core/model/costs/Money.h"
#include "core/model/invoice/KnownMotorcycles.h"
#include "core/model/service/ServiceDate.h"
#include "core/model/service/ServiceWork.h"
#include "ui/forms/Controls.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/LaidOut.h"
#include "ui/forms/LocaleText.h"
#include "ui/forms/MoneyText.h"
#include "ui/forms/Pictures.h"
#include "ui/forms/StoredText.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/invoice/InvoicePageView.h"
#include "ui/platform/MoltraxFolder.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"
#include "ui/state/InvoiceReview.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace moltrax {

namespace {

// Zoom is relative to the page fitted to the viewport's width, not to the screen's pixels: 1 fits
// the width, 8 is eight times that. From 1 the steps go 1.25, 1.5625 and so on; the tenth would be
// 9.31 and is held at 8.
constexpr qreal zoomStep = 1.25;
constexpr qreal zoomLeast = 0.25;
constexpr qreal zoomMost = 8;

// The review's boxes and the fields of the reading they show, bound once: the reading fills them, a box drawn on
// the page reads the one in focus, and the tests walk them.
struct FieldBinding {
    // The object name addField gives the box. bindingOf compares it with the focused widget's name
    // and showField with the names in `fields`, so a box renamed in one place only would no longer
    // be filled or read again.
    const char *box;
    InvoiceFieldKind kind;
    const char *what; // in a sentence: "No phone number could be read..."
};

// Subtotal is a kind withField knows but no box shows, so it is not bound here.
constexpr std::array<FieldBinding, 13> fieldBindings = {{
    {"txtShop", InvoiceFieldKind::Shop, "shop name"},
    {"txtAddress", InvoiceFieldKind::Address, "address"},
    {"txtPhone", InvoiceFieldKind::Phone, "phone number"},
    {"txtFax", InvoiceFieldKind::Fax, "fax number"},
    {"txtDate", InvoiceFieldKind::Date, "date"},
    {"txtYear", InvoiceFieldKind::Year, "year"},
    {"txtMake", InvoiceFieldKind::Make, "make"},
    {"txtModel", InvoiceFieldKind::Model, "model"},
    {"txtVin", InvoiceFieldKind::Vin, "VIN"},
    {"txtPlate", InvoiceFieldKind::Plate, "licence plate"},
    {"txtOdometer", InvoiceFieldKind::Odometer, "odometer reading"},
    {"txtTax", InvoiceFieldKind::Tax, "tax"},
    {"txtTotal", InvoiceFieldKind::Total, "total"},
}};

// A tab's page in the program's black, under its white captions.
void blackPage(QWidget *page)
{
    page->setAutoFillBackground(true);
    paint(page, QPalette::Window, laidOut::black);
}

// Gives null for a name that is not in the table, `lstLines` among them, so callers must handle
// the line table apart.
const FieldBinding *bindingOf(const QString &box)
{
    for (const FieldBinding &binding : fieldBindings)
        if (box == QLatin1String(binding.box))
            return &binding;
    return nullptr;
}

// Calls `use` with the reading's member that holds the field of `kind`.
template <class Fields, class Use> void withField(Fields &fields, InvoiceFieldKind kind, Use &&use)
{
    // The members hold different value types, such as text, a day or a decimal, so `use` has to be
    // a generic callable that is instantiated for each of them. A new kind needs a case here as
    // well as a row in fieldBindings, or its box is silently never filled.
    switch (kind) {
    case InvoiceFieldKind::Shop:
        return use(fields.shop);
    case InvoiceFieldKind::Address:
        return use(fields.address);
    case InvoiceFieldKind::Phone:
        return use(fields.phone);
    case InvoiceFieldKind::Fax:
        return use(fields.fax);
    case InvoiceFieldKind::Date:
        return use(fields.date);
    case InvoiceFieldKind::Vin:
        return use(fields.vin);
    case InvoiceFieldKind::Plate:
        return use(fields.plate);
    case InvoiceFieldKind::Year:
        return use(fields.year);
    case InvoiceFieldKind::Make:
        return use(fields.make);
    case InvoiceFieldKind::Model:
        return use(fields.model);
    case InvoiceFieldKind::Odometer:
        return use(fields.odometer);
    case InvoiceFieldKind::Subtotal:
        return use(fields.subtotal);
    case InvoiceFieldKind::Tax:
        return use(fields.tax);
    case InvoiceFieldKind::Total:
        return use(fields.total);
    }
}

// Tax is not offered as the kind of a line: it has its own box, and cmdUse_Click adds it as a line
// of its own.
constexpr std::array<ServiceCostKind, 3> lineKinds = {ServiceCostKind::Parts, ServiceCostKind::Labour,
                                                      ServiceCostKind::Other};
// The values are the table's column indexes, so their order must match the header labels set in
// buildWorkTab.
enum LineColumn { KindColumn, DescriptionColumn, QuantityColumn, AmountColumn };
// Where a line's words stand, kept on its description cell.
constexpr int pageRole = Qt::UserRole;
// Holds a QRect in the page's own pixels. It is left unset for a line without a place, and
// isValid() on it is how showOutlines and followFocus tell.
constexpr int boxRole = Qt::UserRole + 1;
// The row number follows the prefix, so the third row's outline is named "lstLines:2". The colon
// keeps these names apart from those of the boxes.
constexpr const char *lineOutline = "lstLines:";

// The decimal in minor units of the currency, rounded to its digits.
std::int64_t minorOf(const InvoiceDecimal &amount, const std::string &currency)
{
    // With two minor digits, 12.5 becomes 1250 units. Sums and comparisons are made in these whole
    // units, so that no rounding creeps in.
    return withDecimals(amount, minorDigits(currency)).units;
}

QRect qRect(const WordBox &box)
{
    return {box.x, box.y, box.w, box.h};
}

// What a field's value looks like in its box, ready to be changed.

QString valueText(const std::string &text, const std::string &)
{
    // The currency is unused here but part of each overload, so that showField can make the same
    // call whatever the type of the field.
    return toQ(text);
}

QString valueText(std::chrono::year_month_day day, const std::string &)
{
    return dayText(day);
}

QString valueText(std::int64_t reading, const std::string &)
{
    return QString::number(reading);
}

QString valueText(const InvoiceDecimal &amount, const std::string &currency)
{
    return boxMoneyText(minorOf(amount, currency), currency);
}

} // namespace

frmInvoiceReview::frmInvoiceReview(WindowRegistry &registry)
    : Form(registry, WindowId::frmInvoiceReview,
           Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
               Qt::WindowMaximizeButtonHint),
      review(registry.state<InvoiceReview>())
{
    // Only the controls are made here. The file is asked for in formLoad, which needs them in
    // place to show what was read.
    buildUi();
}

frmInvoiceReview::~frmInvoiceReview()
{
    // The controls go after this class's members: what they do on their way out must not reach those.
    disconnect(focusWatch);
    scrInvoice->viewport()->removeEventFilter(this);
}

// Builds the page with its tools on the left, the tabs of fields on the right and the buttons
// below, then joins them up. The tabs' builders fill `fields` and the check box members, which the
// rest of the class relies on without testing them.
void frmInvoiceReview::buildUi()
{
    auto *layout = laidOutWindow(this, QStringLiteral("Read Invoice"), QStringLiteral("wrench.svg"), {});
    lblTitle = findChild<QLabel *>(QStringLiteral("lblTitle"));
    setAcceptDrops(true);

    split = named(new QSplitter(Qt::Horizontal, this), "splInvoice");
    // Neither side can be dragged shut, since the page and the fields are used together.
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    // The invoice: its tools above the page.
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *tools = new QHBoxLayout;
    auto tool = [left](const QString &text, const char *name) {
        auto *button = named(new QToolButton(left), name);
        button->setText(text);
        return button;
    };
    // Short captions, so that the page keeps its room on a small screen; the tooltips give the keys.
    cmdZoomOut = tool(QStringLiteral("-"), "cmdZoomOut");
    cmdZoomOut->setAccessibleName(QStringLiteral("Zoom out"));
    lblZoom = named(new QLabel(left), "lblZoom");
    paint(lblZoom, QPalette::WindowText, Qt::white);
    lblZoom->setAlignment(Qt::AlignCenter);
    // Room for the longest text expected, so that the buttons beside it do not shift as the zoom
    // changes.
    lblZoom->setMinimumWidth(lblZoom->fontMetrics().horizontalAdvance(QStringLiteral("8000 %")));
    cmdZoomIn = tool(QStringLiteral("+"), "cmdZoomIn");
    cmdZoomIn->setAccessibleName(QStringLiteral("Zoom in"));
    cmdFit = tool(QStringLiteral("Fit"), "cmdFit");
    cmdPreviousPage = tool(QStringLiteral("Previous"), "cmdPreviousPage");
    cmdPreviousPage->setAccessibleName(QStringLiteral("Previous page"));
    lblPage = named(new QLabel(left), "lblPage");
    paint(lblPage, QPalette::WindowText, Qt::white);
    lblPage->setAlignment(Qt::AlignCenter);
    cmdNextPage = tool(QStringLiteral("Next"), "cmdNextPage");
    cmdNextPage->setAccessibleName(QStringLiteral("Next page"));
    const auto keys = [](const QKeySequence &sequence) { return sequence.toString(QKeySequence::NativeText); };
    cmdZoomOut->setToolTip(QStringLiteral("Zoom out (%1)").arg(keys(QKeySequence::ZoomOut)));
    cmdZoomIn->setToolTip(QStringLiteral("Zoom in (%1)").arg(keys(QKeySequence::ZoomIn)));
    cmdFit->setToolTip(QStringLiteral("Fit the page's width (%1)").arg(keys(QKeySequence(Qt::CTRL | Qt::Key_0))));
    cmdPreviousPage->setToolTip(
        QStringLiteral("Previous page (%1)").arg(keys(QKeySequence(Qt::CTRL | Qt::Key_PageUp))));
    cmdNextPage->setToolTip(QStringLiteral("Next page (%1)").arg(keys(QKeySequence(Qt::CTRL | Qt::Key_PageDown))));
    for (QToolButton *button : {cmdZoomOut, cmdZoomIn, cmdFit, cmdPreviousPage, cmdNextPage}) {
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 8);
        // The keys do the same; Tab goes from field to field.
        button->setFocusPolicy(Qt::NoFocus);
    }
    tools->addWidget(cmdZoomOut);
    tools->addWidget(lblZoom);
    tools->addWidget(cmdZoomIn);
    tools->addWidget(cmdFit);
    tools->addStretch(1);
    tools->addWidget(cmdPreviousPage);
    tools->addWidget(lblPage);
    tools->addWidget(cmdNextPage);
    leftLayout->addLayout(tools);

    scrInvoice = named(new QScrollArea(left), "scrInvoice");
    scrInvoice->setFrameShape(QFrame::NoFrame);
    scrInvoice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The view sets its own fixed size from the zoom; a scroll area that resized its widget would
    // work against that.
    scrInvoice->setWidgetResizable(false);
    scrInvoice->setFocusPolicy(Qt::NoFocus);
    scrInvoice->viewport()->setAutoFillBackground(true);
    paint(scrInvoice->viewport(), QPalette::Window, laidOut::listBack);
    // A change of the viewport's size reaches eventFilter, which fits the page again. Watching the
    // form's own resize would miss a move of the splitter.
    scrInvoice->viewport()->installEventFilter(this);
    scrInvoice->setMinimumSize(200, 160);
    pagInvoice = named(new InvoicePageView, "pagInvoice");
    pagInvoice->setAccessibleName(QStringLiteral("The invoice"));
    // The view was made without a parent; the scroll area takes ownership of it here.
    scrInvoice->setWidget(pagInvoice);
    leftLayout->addWidget(scrInvoice, 1);
    lblDrawHint =
        named(new QLabel(QStringLiteral("Draw a box round a field's text on the invoice to read it again."), left),
              "lblDrawHint");
    lblDrawHint->setWordWrap(true);
    paint(lblDrawHint, QPalette::WindowText, laidOut::listText);
    leftLayout->addWidget(lblDrawHint);

    // Every field, in three tabs, so that the whole review fits a small screen.
    auto *right = new QWidget(split);
    // Room for the fields' captions, boxes and marks whatever the screen; the page takes the rest.
    right->setMinimumWidth(right->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    tabFields = named(new QTabWidget(right), "tabFields");
    tabFields->setAccessibleName(QStringLiteral("What was read"));
    tabFields->setStyleSheet(QStringLiteral("QTabWidget::pane { border: 1px solid %1; }"
                                            "QTabBar::tab { background: %2; color: %3; padding: 4px 10px; }"
                                            "QTabBar::tab:selected { background: %1; color: black; }")
                                 .arg(laidOut::orange.name(), laidOut::listBack.name(), laidOut::listText.name()));
    // formLoad and cmdUse_Click select tabs by number, 0 for the shop and 2 for the work, so the
    // order of these calls matters.
    tabFields->addTab(buildShopTab(), QStringLiteral("S&hop"));
    tabFields->addTab(buildMotorcycleTab(), QStringLiteral("&Motorcycle"));
    tabFields->addTab(buildWorkTab(), QStringLiteral("&Work and Costs"));
    rightLayout->addWidget(tabFields, 1);
    lblDoubts = named(new QLabel(right), "lblDoubts");
    lblDoubts->setWordWrap(true);
    paint(lblDoubts, QPalette::WindowText, laidOut::orange);
    lblDoubts->hide();
    rightLayout->addWidget(lblDoubts);
    lblUses = named(new QLabel(right), "lblUses");
    lblUses->setWordWrap(true);
    paint(lblUses, QPalette::WindowText, laidOut::listText);
    rightLayout->addWidget(lblUses);

    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *buttons = new QHBoxLayout;
    cmdUse = named(new QPushButton(QStringLiteral("&Use"), this), "cmdUse");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdUse->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cmdUse);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdUse, &QPushButton::clicked, this, &frmInvoiceReview::cmdUse_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInvoiceReview::cmdCancel_Click);
    connect(cmdZoomIn, &QToolButton::clicked, this, &frmInvoiceReview::cmdZoomIn_Click);
    connect(cmdZoomOut, &QToolButton::clicked, this, &frmInvoiceReview::cmdZoomOut_Click);
    connect(cmdFit, &QToolButton::clicked, this, &frmInvoiceReview::cmdFit_Click);
    connect(cmdPreviousPage, &QToolButton::clicked, this, &frmInvoiceReview::cmdPreviousPage_Click);
    connect(cmdNextPage, &QToolButton::clicked, this, &frmInvoiceReview::cmdNextPage_Click);
    connect(pagInvoice, &InvoicePageView::areaDrawn, this, &frmInvoiceReview::pagInvoice_AreaDrawn);
    // A shortcut calls the handler directly, whether or not the button for it is enabled. The
    // handlers must therefore stand a call at the first or last page, which showPage's clamp sees
    // to.
    auto shortcut = [this](const QKeySequence &keys, void (frmInvoiceReview::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    // Ctrl+= as well, for keyboards where + needs Shift.
    shortcut(QKeySequence::ZoomIn, &frmInvoiceReview::cmdZoomIn_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &frmInvoiceReview::cmdZoomIn_Click);
    shortcut(QKeySequence::ZoomOut, &frmInvoiceReview::cmdZoomOut_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &frmInvoiceReview::cmdFit_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), &frmInvoiceReview::cmdPreviousPage_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), &frmInvoiceReview::cmdNextPage_Click);
    shortcut(QKeySequence(Qt::Key_Escape), &frmInvoiceReview::cmdCancel_Click);
    // The walk goes up through the parents because the focus is often on a child, such as the
    // editor or the kind's combo box inside lstLines. A widget that belongs to no field, such as a
    // button, leaves focusedField as it was, so a box drawn afterwards still goes to the last
    // field used.
    focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (QWidget *w = now; w && w != this; w = w->parentWidget())
            if (w == lstLines || bindingOf(w->objectName())) {
                followFocus(w->objectName());
                return;
            }
    });
    resize(1100, 720);
}

// Adds one row to the form: the caption, the box and a hidden "check" mark, and enters them in
// `fields` under the box's name. The name must start with a three-letter prefix, since the mark's
// name is made from what follows it. The box is returned for callers that want it; the tabs find
// theirs by name.
QWidget *frmInvoiceReview::addField(QFormLayout *form, const char *boxName, const char *text, bool multiLine)
{
    // The form must already be set on a widget or added to a layout that is, because
    // parentWidget() gives null before that. This is why the tabs call addLayout before their
    // first addField.
    auto *tab = form->parentWidget();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    QWidget *box = multiLine ? static_cast<QWidget *>(new QPlainTextEdit(tab)) : new QLineEdit(tab);
    box->setObjectName(QString::fromLatin1(boxName));
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        // Tab goes on to the next field, as in the single-line boxes, and is not typed into the
        // text.
        plain->setTabChangesFocus(true);
        plain->setFixedHeight(plain->fontMetrics().lineSpacing() * 3 + 12);
        plain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    auto *doubt = new QLabel(tab);
    // Drops the prefix of the box's name: "txtShop" gives "lblDoubtShop".
    doubt->setObjectName(QStringLiteral("lblDoubt") + QString::fromLatin1(boxName).mid(3));
    doubt->setText(QStringLiteral("check"));
    doubt->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    paint(doubt, QPalette::WindowText, laidOut::orange);
    // Keeps its place when hidden, so the boxes stay level as marks come and go.
    QSizePolicy keep(QSizePolicy::Fixed, QSizePolicy::Fixed);
    keep.setRetainSizeWhenHidden(true);
    doubt->setSizePolicy(keep);
    doubt->hide();
    auto *row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(doubt);
    form->addRow(caption(tab, QString::fromLatin1(text), box), row);
    fields.emplace_back(QString::fromLatin1(boxName), ShownField{box, doubt, std::nullopt, false});
    // What the rider types is checked: the mark goes.
    const QString name = QString::fromLatin1(boxName);
    // Looks the field up by name on each call and keeps no reference into `fields`, which still
    // grows while the tabs are built. An emptied box keeps its mark, since there is nothing in it
    // yet that the user has settled.
    auto typed = [this, name] {
        for (auto &[field, shown] : fields)
            if (field == name && shown.doubtful && !boxText(shown.box).isEmpty()) {
                markField(shown, false, {}, {});
                showDoubts();
                showOutlines();
            }
    };
    // textEdited comes only from the user's own editing, so text set by showField does not clear a
    // mark. QPlainTextEdit has no such signal; there the focus stands in for it, and showField
    // sets the mark after the text to cover a box that is filled while it has the focus.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        connect(line, &QLineEdit::textEdited, this, typed);
    else
        connect(qobject_cast<QPlainTextEdit *>(box), &QPlainTextEdit::textChanged, this, [this, box, typed] {
            if (box->hasFocus())
                typed();
        });
    return box;
}

QWidget *frmInvoiceReview::buildShopTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabShop"));
    blackPage(tab);
    auto *column = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    column->addLayout(form);
    column->addStretch(1);
    addField(form, "txtShop", "&Shop");
    addField(form, "txtAddress", "&Address", true);
    addField(form, "txtPhone", "&Phone");
    addField(form, "txtFax", "&Fax");
    addField(form, "txtDate", "&Date");
    return tab;
}

QWidget *frmInvoiceReview::buildMotorcycleTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabMotorcycle"));
    blackPage(tab);
    auto *column = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    column->addLayout(form);
    column->addStretch(1);
    addField(form, "txtYear", "&Year");
    addField(form, "txtMake", "Ma&ke");
    addField(form, "txtModel", "M&odel");
    addField(form, "txtVin", "&VIN");
    addField(form, "txtPlate", "P&late");
    addField(form, "txtOdometer", "Odome&ter");
    return tab;
}

QWidget *frmInvoiceReview::buildWorkTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabWork"));
    blackPage(tab);
    auto *layout = new QVBoxLayout(tab);
    auto *jobs = new QGridLayout;
    struct Job {
        // Points at the form's own member, so that the loop below can store each new check box
        // where the rest of the class looks for it.
        QCheckBox **box;
        const char *name, *caption;
    };
    const Job jobList[] = {
        {&chkOil, "chkOil", "Oil &change"},
        {&chkFilter, "chkFilter", "Air filte&r"},
        {&chkPlugs, "chkPlugs", "Spark plu&gs"},
        {&chkTransmission, "chkTransmission", "Tra&nsmission"},
        {&chkService, "chkService", "Regular serv&ice"},
    };
    int index = 0;
    for (const Job &job : jobList) {
        auto *box = named(new QCheckBox(QString::fromLatin1(job.caption), tab), job.name);
        paint(box, QPalette::WindowText, Qt::white);
        // Two boxes a row: the fifth, index 4, goes to row 2, column 0.
        jobs->addWidget(box, index / 2, index % 2);
        *job.box = box;
        ++index;
    }
    layout->addLayout(jobs);

    auto *linesCaption = caption(tab, QStringLiteral("Lin&es"));
    layout->addWidget(linesCaption);
    lstLines = named(new QTableWidget(0, 4, tab), "lstLines");
    linesCaption->setBuddy(lstLines);
    lstLines->setHorizontalHeaderLabels(
        {QStringLiteral("Kind"), QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Amount")});
    lstLines->setAccessibleName(QStringLiteral("Lines of the invoice"));
    lstLines->verticalHeader()->hide();
    lstLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstLines->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLines->horizontalHeader()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    // The kind's box, a quantity and an amount as wide as they need, the description the rest.
    QComboBox widest;
    // This combo box is never shown. Filled with the same kinds as those in the rows, it gives the
    // column's width and the height a row needs.
    for (ServiceCostKind k : lineKinds)
        widest.addItem(toQ(std::string(kindName(k))));
    lstLines->setColumnWidth(KindColumn, widest.sizeHint().width());
    lstLines->verticalHeader()->setDefaultSectionSize(widest.sizeHint().height());
    const QFontMetrics metrics = lstLines->fontMetrics();
    lstLines->setColumnWidth(QuantityColumn, metrics.horizontalAdvance(QStringLiteral("Qty")) + 16);
    lstLines->setColumnWidth(AmountColumn, metrics.horizontalAdvance(QStringLiteral("9,999.99")) + 12);
    lstLines->setMinimumHeight(90);
    lstLines->setStyleSheet(listStyleSheet(QStringLiteral("QTableWidget")));
    // Tab leaves the table for the next control and does not go from cell to cell.
    lstLines->setTabKeyNavigation(false);
    layout->addWidget(lstLines, 1);
    // itemChanged comes for changes made by code as well as by the user, so text read from a drawn
    // box updates the sum too. addLineRow blocks it while a row is incomplete.
    connect(lstLines, &QTableWidget::itemChanged, this, &frmInvoiceReview::lstLines_Changed);
    // Moving to another line moves the highlight and the page with it, but only while the table is
    // the field in use. Otherwise a change of the current cell would pull the page away from the
    // field the user is in.
    connect(lstLines, &QTableWidget::currentCellChanged, this, [this] {
        if (focusedField == QLatin1String("lstLines"))
            followFocus(focusedField);
    });

    auto *lineButtons = new QHBoxLayout;
    cmdAddLine = named(new QPushButton(QStringLiteral("A&dd Line"), tab), "cmdAddLine");
    cmdRemoveLine = named(new QPushButton(QStringLiteral("Remo&ve Line"), tab), "cmdRemoveLine");
    for (QPushButton *button : {cmdAddLine, cmdRemoveLine})
        button->setAutoDefault(false);
    lineButtons->addWidget(cmdAddLine);
    lineButtons->addWidget(cmdRemoveLine);
    lineButtons->addStretch(1);
    layout->addLayout(lineButtons);
    connect(cmdAddLine, &QPushButton::clicked, this, &frmInvoiceReview::cmdAddLine_Click);
    connect(cmdRemoveLine, &QPushButton::clicked, this, &frmInvoiceReview::cmdRemoveLine_Click);

    auto *taxTotal = new QWidget(tab);
    auto *taxForm = new QFormLayout(taxTotal);
    taxForm->setContentsMargins(0, 0, 0, 0);
    // These boxes are children of taxTotal, not of the tab itself; findChild still reaches them,
    // since it searches all levels below.
    addField(taxForm, "txtTax", "Ta&x");
    addField(taxForm, "txtTotal", "T&otal");
    layout->addWidget(taxTotal);
    lblSum = named(new QLabel(tab), "lblSum");
    lblSum->setWordWrap(true);
    paint(lblSum, QPalette::WindowText, Qt::white);
    layout->addWidget(lblSum);
    // textChanged, unlike textEdited, also fires when the reading fills a box, so the sum keeps up
    // with both. The connection comes after lblSum is made, because the slot writes to it.
    for (const char *name : {"txtTax", "txtTotal"})
        connect(tab->findChild<QLineEdit *>(QString::fromLatin1(name)), &QLineEdit::textChanged, this,
                &frmInvoiceReview::lstLines_Changed);
    return tab;
}

void frmInvoiceReview::formLoad()
{
    // Set before anything is read: each amount shown, typed or handed over is taken in this one
    // currency.
    currency = localeCurrency();
    // The state outlives this window, so a result from an earlier review must go before the user
    // can cancel this one.
    review.used.reset();
    lblTitle->setText(review.purpose == InvoiceReview::Purpose::ServiceCosts
                          ? QStringLiteral("What the invoice says %1 cost").arg(review.serviceFile)
                          : QStringLiteral("What the invoice says"));
    FileDialog &dialog = review.cdlInvoice;
    dialog.title = QStringLiteral("Read an Invoice");
    dialog.filter = receiptDialogFilter();
    // Nothing chosen or nothing read: the review closes before it shows.
    if (!platform().showOpen(dialog, this) || !readInvoice(dialog.fileName)) {
        registry().unload(id());
        return;
    }
    // Qt gives no primary screen when none is attached; the window then stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // For a service's costs only the lines and the tax are taken: the review opens on them.
    if (review.purpose == InvoiceReview::Purpose::ServiceCosts) {
        tabFields->setCurrentIndex(2);
        lstLines->setFocus();
        // On an invoice without lines there is no such cell and the current row stays -1, which
        // followFocus takes as a line without a place.
        lstLines->setCurrentCell(0, DescriptionColumn);
        // Called directly because the window is not shown yet, so no change of focus has been
        // reported to focusWatch. Without it the first field would have no highlight.
        followFocus(QStringLiteral("lstLines"));
    } else {
        tabFields->setCurrentIndex(0);
        findChild<QWidget *>(QStringLiteral("txtShop"))->setFocus();
        followFocus(QStringLiteral("txtShop"));
    }
    lblUses->setText(review.purpose == InvoiceReview::Purpose::ServiceCosts
                         ? QStringLiteral("Use adds the lines and the tax to the service's costs and attaches the "
                                          "invoice as its receipt.")
                         : QStringLiteral("Use starts a new service file with these fields; its receipt and costs "
                                          "are kept when you save it."));
}

// Gathers what the reading needs besides the words. It is built anew for each reading, boxes drawn
// later included, so that the day and the motorcycles in the folder are current.
InvoiceContext frmInvoiceReview::readingContext() const
{
    InvoiceContext context;
    context.today = toCalendarDay(platform().today());
    context.dayOrder = dayBeforeMonth() ? DayOrder::DayFirst : DayOrder::MonthFirst;
    context.motorcycles = knownMotorcycles(moltraxFolder());
    return context;
}

// Reads a file into the review and returns true once it is shown. The results gather in locals and
// the members change only after success, so a file that fails, is cancelled or has no pages leaves
// the invoice already on screen as it was. dropEvent relies on this; formLoad closes the review on
// false.
bool frmInvoiceReview::readInvoice(const QString &path)
{
    InvoiceReading &reader = platform().invoiceReader();
    // Taken before the callback starts, because that runs off the window thread and should only
    // work on what it is given.
    const InvoiceContext context = readingContext();
    std::optional<ReadFailure> failure;
    ReadDocument document;
    InvoiceFields found;
    QImage first;
    bool read = false;
    const bool done = platform().runWithProgress(
        QStringLiteral("Reading %1...").arg(QFileInfo(path).fileName()), QStringLiteral("Read Invoice"),
        [&](const std::atomic<bool> &cancelled) {
            auto words = reader.readFile(
                path, [](int, int) {}, cancelled);
            // The failure is only kept here; the message waits until the callback is over and the
            // window thread can show it.
            if (!words) {
                failure = words.error();
                return false;
            }
            document = std::move(*words);
            // A cancelled reading and a document without pages both end in false below. This flag
            // tells them apart, so that only the second gets a message.
            read = !cancelled;
            if (cancelled || document.pages.empty())
                return false;
            found = readInvoiceFields(invoiceWordsOf(document), context);
            // The first page is drawn under the same progress as the reading. If that fails,
            // `first` stays null, the reading still counts, and showPage tries to draw the page
            // once more.
            if (auto image = reader.pageImage(path, 0))
                first = std::move(*image);
            return !cancelled;
        },
        this);
    // Cancelling is the user's own choice and passes without a message; other failures show their
    // text.
    if (!done) {
        if (failure && failure->kind != ReadFailure::Kind::Cancelled)
            platform().message(failure->message);
        else if (!failure && read && document.pages.empty())
            platform().message(QStringLiteral("%1 has no page to read.").arg(QFileInfo(path).fileName()));
        return false;
    }
    invoice = path;
    readPages = std::move(document.pages);
    // No page has this index, so showPage(0) below loads the new file's page even when page 0 of
    // the former invoice was on screen.
    page = -1;
    zoomFactor = 1;
    setWindowTitle(QStringLiteral("Read Invoice - %1").arg(QFileInfo(path).fileName()));
    showFields(found);
    showPage(0, std::move(first));
    return true;
}

template <class Value>
void frmInvoiceReview::showField(const char *boxName, const std::optional<ReadField<Value>> &read, bool drawn)
{
    // Fills one box from its reading, absent, clear or doubtful, and keeps the place of its words
    // for the outline. A name without a box is passed over.
    auto at = std::find_if(fields.begin(), fields.end(),
                           [&](const auto &field) { return field.first == QLatin1String(boxName); });
    if (at == fields.end())
        return;
    ShownField &field = at->second;
    // Also clears what a former invoice left in the box, its place and mark included, when another
    // file is dropped on the review.
    if (!read) {
        setBoxText(field.box, QString());
        field.place.reset();
        markField(field, false, {}, {});
        return;
    }
    const QString text = valueText(read->value, currency);
    // Kept for a doubtful value too, so that its words are still outlined on the page and can be
    // compared.
    field.place = Place{read->page, qRect(read->box)};
    // A doubtful reading is the rider's to decide: the box stays empty and shows what was read as a hint. What the
    // rider's own box gave is put in, still marked, since the rider asked for it.
    setBoxText(field.box, read->doubtful && !drawn ? QString() : text);
    // Comes after setBoxText on purpose: setting the text of a focused multi-line box runs the
    // handler for typed text, which clears an old mark. The new state must have the last word.
    markField(field, read->doubtful, toQ(read->doubt), text);
}

// Sets or clears all the signs of doubt together: the mark, its tooltip, the hint in the empty box
// and the description for screen readers. A doubtful "1,250.00" gives the hint: Read as
// "1,250.00". Qt shows this hint only while the box is empty, so it vanishes once a value is
// entered.
void frmInvoiceReview::markField(ShownField &field, bool doubtful, const QString &why, const QString &read)
{
    field.doubtful = doubtful;
    field.doubt->setVisible(doubtful);
    const QString hint = doubtful && !read.isEmpty() ? QStringLiteral("Read as \"%1\"").arg(read) : QString();
    if (auto *line = qobject_cast<QLineEdit *>(field.box))
        line->setPlaceholderText(hint);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field.box))
        plain->setPlaceholderText(hint);
    const QString reason = why.isEmpty() ? QStringLiteral("It was not read clearly.") : why;
    field.doubt->setToolTip(doubtful ? reason : QString());
    field.box->setAccessibleDescription(doubtful ? reason + QLatin1Char(' ') + hint : QString());
}

void frmInvoiceReview::showFields(const InvoiceFields &found)
{
    // withField picks the member and showField is instantiated for its type. An absent value is
    // passed on as well, which empties the box.
    for (const FieldBinding &binding : fieldBindings)
        withField(found, binding.kind, [&](const auto &read) { showField(binding.box, read); });
    // The boxes are set from the jobs both ways, so a tick left from an earlier invoice is cleared
    // when the new one does not name that work.
    const std::pair<QCheckBox *, ServiceWork> ticks[] = {{chkOil, ServiceWork::OilChange},
                                                         {chkFilter, ServiceWork::AirFilter},
                                                         {chkPlugs, ServiceWork::SparkPlugs},
                                                         {chkTransmission, ServiceWork::Transmission},
                                                         {chkService, ServiceWork::RegularService}};
    for (const auto &[box, work] : ticks)
        box->setChecked(std::find(found.jobs.begin(), found.jobs.end(), work) != found.jobs.end());
    // Comes after the boxes are filled, because it ends in lstLines_Changed, which reads the tax
    // and the total.
    showLines(found.lines);

    showDoubts();
}

void frmInvoiceReview::showDoubts()
{
    int doubtful = 0;
    for (const auto &field : fields)
        doubtful += field.second.doubtful;
    // Expects an amount cell in each row; addLineRow puts one there even when the amount is blank.
    for (int row = 0; row < lstLines->rowCount(); ++row)
        doubtful += lstLines->item(row, AmountColumn)->data(Qt::UserRole).toBool();
    lblDoubts->setVisible(doubtful > 0);
    lblDoubts->setText(
        doubtful == 1
            ? QStringLiteral("One field was not read clearly or failed a check: it is marked \"check\" and left "
                             "for you to fill in.")
            : QStringLiteral("%1 fields were not read clearly or failed a check: they are marked \"check\" and left "
                             "for you to fill in.")
                  .arg(doubtful));
}

void frmInvoiceReview::showLines(const std::vector<InvoiceLine> &lines)
{
    // Removes the former invoice's rows, along with their cells and kind boxes.
    lstLines->setRowCount(0);
    for (const InvoiceLine &line : lines)
        addLineRow(line, line.confidence < doubtfulConfidence);
    // addLineRow blocks the table's signals, so the sum, the outlines and the remove button are
    // brought up to date once here, after the last row.
    lstLines_Changed();
}

// Appends one line, read from the invoice or blank for the user to fill. All three text cells are
// made even when they have nothing to show, since the other methods use them without a test for
// null.
void frmInvoiceReview::addLineRow(const InvoiceLine &line, bool doubtful)
{
    // Without this, setting the first cell would run lstLines_Changed, which reads the amount cell
    // of each row, and this row's does not exist yet. Callers must call lstLines_Changed
    // themselves afterwards.
    const QSignalBlocker quiet(lstLines);
    const int row = lstLines->rowCount();
    lstLines->insertRow(row);
    auto *kind = new QComboBox(lstLines);
    kind->setObjectName(QStringLiteral("cboKind%1").arg(row));
    for (ServiceCostKind k : lineKinds)
        kind->addItem(toQ(std::string(kindName(k))), int(k));
    // findData gives -1 for a kind that is not offered here; the line then starts with the first
    // one, Parts.
    kind->setCurrentIndex(std::max(0, kind->findData(int(line.kind))));
    lstLines->setCellWidget(row, KindColumn, kind);
    auto *description = new QTableWidgetItem(toQ(line.description));
    // A blank line added by the user has no box. Its roles stay unset, so no outline is drawn for
    // it.
    if (line.box.w > 0 && line.box.h > 0) {
        description->setData(pageRole, line.page);
        description->setData(boxRole, qRect(line.box));
    }
    lstLines->setItem(row, DescriptionColumn, description);
    auto *quantity = new QTableWidgetItem(
        line.quantity ? QLocale().toString(toQ(decimalText(*line.quantity)).toDouble()) : QString());
    quantity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lstLines->setItem(row, QuantityColumn, quantity);
    // A blank new line gets an empty amount, not a zero the user would have to delete. A line that
    // has a description keeps its zero.
    const QString amountText = line.description.empty() && line.amount == InvoiceDecimal{}
                                   ? QString()
                                   : boxMoneyText(minorOf(line.amount, currency), currency);
    auto *amount = new QTableWidgetItem(doubtful ? QString() : amountText);
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A doubtful amount is left for the rider, as a doubtful field is.
    amount->setData(Qt::UserRole, doubtful);
    if (doubtful) {
        amount->setToolTip(QStringLiteral("Not read clearly: read as \"%1\"").arg(amountText));
        amount->setBackground(laidOut::orange);
    }
    lstLines->setItem(row, AmountColumn, amount);
}

// Refreshes what depends on the lines, the tax and the total. With lines of 80.00 and 20.00 and a
// tax of 13.00, in a currency of two minor digits, the sum is 10000 + 1300 = 11300 units: a total
// of 113.00 agrees and is shown in white, while 131.00 is named beside the sum in orange.
void frmInvoiceReview::lstLines_Changed()
{
    cmdRemoveLine->setEnabled(lstLines->rowCount() > 0);
    // Rows come and go, and their outlines with them.
    showOutlines();
    std::int64_t sum = 0;
    bool readable = true;
    for (int row = 0; row < lstLines->rowCount(); ++row) {
        const QString typed = lstLines->item(row, AmountColumn)->text().trimmed();
        // A blank amount, such as one left empty because it was doubtful, adds nothing and does
        // not make the sum unreadable. The total will then usually disagree, which points the user
        // to it.
        if (typed.isEmpty())
            continue;
        const auto amount = typedMoney(typed, currency);
        readable = readable && amount.has_value();
        sum += amount.value_or(0);
    }
    const QString taxText = findChild<QLineEdit *>(QStringLiteral("txtTax"))->text().trimmed();
    const QString totalText = findChild<QLineEdit *>(QStringLiteral("txtTotal"))->text().trimmed();
    // An empty box means no tax, while text that is not money gives no value and turns the whole
    // sum into a question mark.
    const auto tax = taxText.isEmpty() ? std::optional<std::int64_t>(0) : typedMoney(taxText, currency);
    std::int64_t total = 0;
    bool totalRead = false;
    // Only a total that is filled in and reads as money is compared; without one, the sum is shown
    // alone.
    if (const auto typed = typedMoney(totalText, currency); typed && !totalText.isEmpty()) {
        total = *typed;
        totalRead = true;
    }
    if (!readable || !tax) {
        lblSum->setText(QStringLiteral("Lines and tax: ?"));
        return;
    }
    // Both are whole minor units, so the comparison with the total is exact.
    const std::int64_t withTax = sum + *tax;
    if (!totalRead || total == withTax) {
        lblSum->setText(QStringLiteral("Lines and tax: %1").arg(moneyText(withTax, currency)));
        paint(lblSum, QPalette::WindowText, Qt::white);
    } else {
        lblSum->setText(QStringLiteral("Lines and tax: %1, but the total says %2.")
                            .arg(moneyText(withTax, currency), moneyText(total, currency)));
        paint(lblSum, QPalette::WindowText, laidOut::orange);
    }
}

// Shows the page with this index, counted from 0. `drawn` may carry its image if the caller has
// it, as readInvoice does for the first page; when it is null the image is fetched here.
void frmInvoiceReview::showPage(int index, QImage drawn)
{
    if (readPages.empty())
        return;
    // The page shortcuts work even where the buttons are disabled, so page - 1 can arrive as -1
    // and is brought back to 0.
    index = std::clamp(index, 0, static_cast<int>(readPages.size()) - 1);
    // For the page already shown, the costly drawing is skipped and only the label, buttons, fit
    // and outlines are refreshed.
    if (index != page) {
        page = index;
        // A PDF's page is drawn at 300 dpi, which takes a moment: off the window thread, as the reading is.
        if (drawn.isNull()) {
            InvoiceReading &reader = platform().invoiceReader();
            platform().runWithProgress(
                QStringLiteral("Showing page %1...").arg(page + 1), QStringLiteral("Read Invoice"),
                [&reader, &drawn, path = invoice, index = page](const std::atomic<bool> &) {
                    if (auto image = reader.pageImage(path, index))
                        drawn = std::move(*image);
                    return true;
                },
                this);
        }
        // The view keeps the one page it shows: a long PDF drawn at 300 dpi would hold hundreds of megabytes.
        const ReadPage &read = readPages[page];
        // When the image could not be drawn, the view is still given the size and turn of the
        // page: it stays white, but the outlines fall where they belong.
        pagInvoice->setPage(drawn, read.size, read.turned);
    }
    lblPage->setText(QStringLiteral("Page %1 of %2").arg(page + 1).arg(readPages.size()));
    cmdPreviousPage->setEnabled(page > 0);
    cmdNextPage->setEnabled(page + 1 < static_cast<int>(readPages.size()));
    // Pages may differ in width, so each needs a scale of its own for the same zoom.
    fitPage();
    showOutlines();
}

// Builds the outlines of the current page afresh from the fields and the rows. Nothing is updated
// in place, so rows that were removed or renumbered need no care here.
void frmInvoiceReview::showOutlines()
{
    std::vector<InvoicePageView::Outline> outlines;
    for (const auto &[name, field] : fields)
        if (field.place && field.place->page == page)
            outlines.push_back({name, field.place->box, field.doubtful});
    for (int row = 0; row < lstLines->rowCount(); ++row) {
        const QTableWidgetItem *description = lstLines->item(row, DescriptionColumn);
        if (description && description->data(boxRole).isValid() && description->data(pageRole).toInt() == page)
            outlines.push_back({QString::fromLatin1(lineOutline) + QString::number(row),
                                description->data(boxRole).toRect(),
                                lstLines->item(row, AmountColumn)->data(Qt::UserRole).toBool()});
    }
    pagInvoice->setOutlines(std::move(outlines));
    // In the table the highlight goes to the current row's outline. With no current row the name
    // becomes "lstLines:-1", which matches no outline.
    pagInvoice->setHighlighted(focusedField == QLatin1String("lstLines")
                                   ? QString::fromLatin1(lineOutline) + QString::number(lstLines->currentRow())
                                   : focusedField);
}

// Makes `field` the one that a drawn box is read into and brings its words into sight. A field
// without a place, such as one that was not found, still becomes the focused one, but the page
// stays where it is.
void frmInvoiceReview::followFocus(const QString &field)
{
    focusedField = field;
    std::optional<Place> place;
    if (field == QLatin1String("lstLines")) {
        const int row = lstLines->currentRow();
        if (const QTableWidgetItem *item = row >= 0 ? lstLines->item(row, DescriptionColumn) : nullptr;
            item && item->data(boxRole).isValid())
            place = Place{item->data(pageRole).toInt(), item->data(boxRole).toRect()};
    } else {
        for (const auto &[name, shown] : fields)
            if (name == field)
                place = shown.place;
    }
    // The page turns to the field's words and scrolls them into sight.
    if (place && place->page != page)
        showPage(place->page);
    // Needed even when the page did not turn, since the highlight has moved to another field.
    showOutlines();
    if (place) {
        // Asked for only after the page may have turned, as shownRect uses the turn and scale of
        // the page now in the view.
        const QRect shown = pagInvoice->shownRect(place->box);
        // ensureVisible takes a point and the margins round it. Half the box plus 40 pixels asks
        // for the whole box with some space: a box 200 pixels wide gets 140 on each side of its
        // centre.
        scrInvoice->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 40,
                                  shown.height() / 2 + 40);
    }
}

void frmInvoiceReview::setZoom(qreal zoom)
{
    // The limited value is the one kept, so pressing zoom in at the limit does not pile up steps
    // that must be undone later.
    zoomFactor = std::clamp(zoom, zoomLeast, zoomMost);
    fitPage();
}

void frmInvoiceReview::fitPage()
{
    // Empty until a page has been set. Leaving here also keeps the division below from a width of
    // zero.
    const QSize upright = pagInvoice->uprightSize();
    if (upright.isEmpty())
        return;
    // The width of the vertical bar is left free, so that its appearance beside a tall page does
    // not force a horizontal bar at zoom 1.
    const int bar = scrInvoice->verticalScrollBar()->sizeHint().width();
    const int room = std::max(1, scrInvoice->viewport()->width() - bar);
    // With a page 2550 pixels wide and 765 pixels of room, zoom 1 gives a scale of 0.3 and zoom
    // 1.25 gives 0.375.
    pagInvoice->setScale(zoomFactor * room / upright.width());
    // Shows the zoom, not the scale: a page fitted to the width reads 100 % whatever its size in
    // pixels.
    lblZoom->setText(QLocale().toString(std::lround(zoomFactor * 100)) + QStringLiteral(" %"));
}

void frmInvoiceReview::cmdZoomIn_Click()
{
    setZoom(zoomFactor * zoomStep);
}

void frmInvoiceReview::cmdZoomOut_Click()
{
    setZoom(zoomFactor / zoomStep);
}

void frmInvoiceReview::cmdFit_Click()
{
    setZoom(1);
}

void frmInvoiceReview::cmdPreviousPage_Click()
{
    showPage(page - 1);
}

void frmInvoiceReview::cmdNextPage_Click()
{
    showPage(page + 1);
}

void frmInvoiceReview::cmdAddLine_Click()
{
    addLineRow({}, false);
    const int row = lstLines->rowCount() - 1;
    lstLines->setFocus();
    // Made current before the editor opens, so that the highlight and a box drawn on the page
    // belong to the new line.
    lstLines->setCurrentCell(row, DescriptionColumn);
    lstLines->editItem(lstLines->item(row, DescriptionColumn));
    // The row was added with the table's signals blocked, so nothing else has enabled the remove
    // button or refreshed the outlines.
    lstLines_Changed();
}

void frmInvoiceReview::cmdRemoveLine_Click()
{
    const int row = lstLines->currentRow();
    // There is no current row when the table is empty or no cell has been chosen.
    if (row < 0)
        return;
    lstLines->removeRow(row);
    // The rows below have moved up by one, and outlines are named by row, so they have to be built
    // again.
    lstLines_Changed();
}

// Reads the drawn box into the field last in focus: a cell of the current line when that is the
// table, otherwise the bound box. `area` is in the page's own pixels, as readArea needs it. When
// nothing can be read, the field keeps what it had and the user is told.
void frmInvoiceReview::pagInvoice_AreaDrawn(const QRect &area)
{
    // The table counts only while it has a current row; without one the user is asked to choose a
    // field, since there is no cell to fill.
    const bool onLine = focusedField == QLatin1String("lstLines") && lstLines->currentRow() >= 0;
    const FieldBinding *binding = bindingOf(focusedField);
    if (!binding && !onLine) {
        platform().message(QStringLiteral("Click the field you want read again, then draw a box round its text on "
                                          "the invoice."));
        return;
    }
    InvoiceReading &reader = platform().invoiceReader();
    std::optional<std::vector<ReadWord>> words;
    std::optional<ReadFailure> failure;
    platform().runWithProgress(
        QStringLiteral("Reading the box you drew..."), QStringLiteral("Read Invoice"),
        [&](const std::atomic<bool> &) {
            auto read = reader.readArea(invoice, page, area);
            if (!read)
                failure = read.error();
            else
                words = std::move(*read);
            return read.has_value();
        },
        this);
    if (failure) {
        platform().message(failure->message);
        return;
    }
    // Neither words nor a failure: there is nothing to show or to report.
    if (!words)
        return;
    const std::vector<InvoiceWord> read = invoiceWordsOf(*words);
    if (onLine) {
        // The description takes the words as they stand; a quantity or an amount is read as the total is.
        const int row = lstLines->currentRow();
        // The first column holds a combo box that takes no text. When it is the current one, the
        // words go to the description instead.
        const int column = std::max(static_cast<int>(DescriptionColumn), lstLines->currentColumn());
        QString text;
        if (column == DescriptionColumn) {
            QStringList texts;
            for (const InvoiceWord &word : read)
                texts << toQ(word.text);
            text = texts.join(QLatin1Char(' '));
        } else if (const auto amount = readOneField(InvoiceFieldKind::Total, read, page, readingContext()).total) {
            // An amount is written with the currency's digits, a quantity as a plain number in the
            // user's locale.
            text = column == AmountColumn ? valueText(amount->value, currency)
                                          : QLocale().toString(toQ(decimalText(amount->value)).toDouble());
        }
        if (text.isEmpty()) {
            platform().message(QStringLiteral("Nothing could be read in the box you drew. Type it instead, or draw "
                                              "the box again round its text."));
            return;
        }
        // Raises itemChanged, so the sum already follows from here.
        lstLines->item(row, column)->setText(text);
        if (column == AmountColumn) {
            // The user pointed to this amount, so its doubt is settled and the orange goes.
            lstLines->item(row, AmountColumn)->setData(Qt::UserRole, false);
            lstLines->item(row, AmountColumn)->setBackground(QBrush());
        }
        // A line has one place, so the drawn box replaces the former one whichever of its cells
        // was read.
        lstLines->item(row, DescriptionColumn)->setData(pageRole, page);
        lstLines->item(row, DescriptionColumn)->setData(boxRole, area);
        showDoubts();
        showOutlines();
        return;
    }
    // Only the member for this kind is looked at afterwards; anything else in the result is
    // ignored.
    const InvoiceFields one = readOneField(binding->kind, read, page, readingContext());
    bool found = false;
    withField(one, binding->kind, [&](const auto &field) {
        if (!field)
            return;
        found = true;
        // `true` puts the value into the box even when it is doubtful, with the mark beside it.
        showField(binding->box, field, true);
    });
    if (!found) {
        platform().message(QStringLiteral("No %1 could be read in the box you drew. Type it instead, or draw the box "
                                          "again round its text.")
                               .arg(QString::fromLatin1(binding->what)));
        return;
    }
    // The new reading may have set or cleared a mark, so the count is taken again.
    showDoubts();
    // Needed for the outlines too: the field has a new place even if its text came out the same
    // and no change was signalled.
    lstLines_Changed();
}

// Turns the boxes and lines into a service record and cost lines and hands them over. Everything
// gathers in a local first, so an amount that does not read leaves the shared state untouched and
// the review open for the user to correct it.
void frmInvoiceReview::cmdUse_Click()
{
    auto text = [this](const char *name) { return boxText(findChild<QWidget *>(QString::fromLatin1(name))).trimmed(); };
    InvoiceReview::Used used;
    used.invoice = invoice;
    ServiceRecord &record = used.record;
    record.dealership = toStored(text("txtShop"));
    record.dealerAddress = toStored(text("txtAddress"));
    record.phone = toStored(text("txtPhone"));
    record.fax = toStored(text("txtFax"));
    // The service file keeps a day in the one form every reader of it takes; a date that does not read stays as
    // typed, as the service manager's box would keep it.
    const QString date = text("txtDate");
    const auto day = typedDay(date);
    record.date = day ? isoDate(*day) : toStored(date);
    record.year = toStored(text("txtYear"));
    record.make = toStored(text("txtMake"));
    record.model = toStored(text("txtModel"));
    record.vin = toStored(text("txtVin"));
    record.licencePlate = toStored(text("txtPlate"));
    const QString odometer = text("txtOdometer");
    const auto reading = typedNumber(odometer);
    // Only a whole number from 0 to below 1e9 is rewritten as plain digits, which also keeps the
    // cast in range. Anything else, such as 12500.5 or a word, is stored as typed, so that nothing
    // the user entered is lost.
    record.odometer = reading && *reading >= 0 && *reading < 1e9 && *reading == std::floor(*reading)
                          ? std::to_string(static_cast<long long>(*reading))
                          : toStored(odometer);
    record.oilChange = chkOil->isChecked();
    record.airFilter = chkFilter->isChecked();
    record.sparkPlugs = chkPlugs->isChecked();
    record.transmission = chkTransmission->isChecked();
    record.regularService = chkService->isChecked();

    QStringList notes;
    for (int row = 0; row < lstLines->rowCount(); ++row) {
        const QString description = lstLines->item(row, DescriptionColumn)->text().trimmed();
        const QString typed = lstLines->item(row, AmountColumn)->text().trimmed();
        const QString quantity = lstLines->item(row, QuantityColumn)->text().trimmed();
        // A row with neither description nor amount is passed over, even if it has a quantity; a
        // blank line added by mistake thus does no harm.
        if (description.isEmpty() && typed.isEmpty())
            continue;
        const auto amount = typedMoney(typed, currency);
        if (!amount) {
            // Brings the tab with the table to the front, as the user may have pressed Use from
            // another one. The message counts lines from 1.
            tabFields->setCurrentIndex(2);
            platform().message(
                QStringLiteral("The amount \"%1\" of line %2 is not an amount of money.").arg(typed).arg(row + 1));
            return;
        }
        // A quantity of one goes without saying; others follow the description, as in "Oil filter
        // (2)". Text that is not a number, such as "2 h", is kept in the brackets as typed.
        const bool one = quantity.isEmpty() || typedNumber(quantity) == 1.0;
        const QString shown = one ? description : QStringLiteral("%1 (%2)").arg(description, quantity);
        const auto *kind = qobject_cast<const QComboBox *>(lstLines->cellWidget(row, KindColumn));
        // The combo box keeps the kind's number as its item data, so the kind does not depend on
        // the text or order of its entries.
        used.lines.push_back({{}, ServiceCostKind(kind->currentData().toInt()), toStd(shown), {*amount, currency}});
        if (!description.isEmpty())
            notes << shown;
    }
    // An empty box adds no line. The total is not handed over, as it serves only for the
    // comparison in lstLines_Changed.
    if (const QString tax = text("txtTax"); !tax.isEmpty()) {
        const auto amount = typedMoney(tax, currency);
        if (!amount) {
            tabFields->setCurrentIndex(2);
            platform().message(QStringLiteral("The tax \"%1\" is not an amount of money.").arg(tax));
            return;
        }
        used.lines.push_back({{}, ServiceCostKind::Tax, "Tax", {*amount, currency}});
    }
    // The descriptions become the service's notes, one a line, in the order of the table.
    record.notes = toStored(notes.join(QLatin1Char('\n')));
    // Reached only when all the amounts have been read. It must come before unload, and nothing of
    // the form is used after that call.
    review.used = std::move(used);
    registry().unload(id());
}

void frmInvoiceReview::cmdCancel_Click()
{
    review.used.reset();
    registry().unload(id());
}

void frmInvoiceReview::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    // Once the window has the size the screen allows: the page a little more than half, the fields the rest; on a
    // small screen the fields, whose lines need the width, a little more.
    if (!splitPlaced) {
        // Done for the first showing only, so that a splitter the user has moved stays where it
        // was put.
        splitPlaced = true;
        const int width = split->width();
        // A width of 1100 gives the page 605 and the fields 495; a width of 900 gives 405 and 495.
        // This `page` is a width in pixels, not the index held by the form.
        const int page = width < 1000 ? width * 9 / 20 : width * 11 / 20;
        split->setSizes({page, width - page});
    }
}

bool frmInvoiceReview::eventFilter(QObject *watched, QEvent *event)
{
    // The page keeps its fit as the window and the splitter change its room.
    if (watched == scrInvoice->viewport() && event->type() == QEvent::Resize)
        fitPage();
    // The resize is only observed, not consumed: the scroll area still has to handle it itself.
    return Form::eventFilter(watched, event);
}

void frmInvoiceReview::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends the drop only if the drag was accepted here, so several files at once or a link to
    // the web are turned away before the button is released.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void frmInvoiceReview::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // Another invoice dropped on the review is read in place of this one; one that cannot be read leaves it.
    readInvoice(urls.front().toLocalFile());
    findChild<QWidget *>(QStringLiteral("txtShop"))->setFocus();
}

} // namespace moltrax
