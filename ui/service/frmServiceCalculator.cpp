/*
 * Shows the service work due at a chosen mileage as a list that can be ticked off and printed. The
 * constructor builds every control once, and the list stays empty until a mileage button is
 * clicked. Each click runs a small handler that passes its mileage to one shared routine, which
 * refills the list from ServiceSchedule and remembers the mileage. Printing later reads that
 * remembered mileage for the document title, so list and title change together. Ticks live only in
 * the list items and are lost at the next refill.
 */
#include "ui/service/frmServiceCalculator.h"

#include "core/model/service/ServiceSchedule.h"
#include "ui/forms/Controls.h"
#include "ui/forms/Fonts.h"
#include "ui/forms/Twips.h"
#include "ui/forms/WindowRegistry.h"
#include "ui/platform/Platform.h"
#include "ui/platform/Text.h"

#include <QButtonGroup>
#include <QVBoxLayout>

namespace moltrax {

namespace {

// The 61 leading spaces push the words to the right within the title bar.
const QString windowCaption = QString(61, QLatin1Char(' ')) + QStringLiteral("Service Schedule");

// Design units, converted by twips() like the control positions below. A control must end inside
// them to be seen: the lowest rule sits at 10560, within the height of 10710.
constexpr int clientWidth = 10140;
constexpr int clientHeight = 10710;

} // namespace

// With CustomizeWindowHint the window gets just the title bar parts named here, so there is no
// maximize button to stretch the fixed layout.
frmServiceCalculator::frmServiceCalculator(WindowRegistry &registry)
    : Form(registry, WindowId::frmServiceCalculator,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    buildUi();
}

void frmServiceCalculator::buildUi()
{
    setWindowTitle(windowCaption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuPrint = menuBar->addAction(QStringLiteral("&Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuMotorcycleServiceSchedule = menuBar->addAction(QStringLiteral("&Motorcycle Service Schedule Help"));
    mnuMotorcycleServiceSchedule->setObjectName(QStringLiteral("mnuMotorcycleServiceSchedule"));
    // The layout holds the menu bar apart from client, which keeps the menus off the printed page.
    layout->setMenuBar(menuBar);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(twips(clientWidth), twips(clientHeight));
    // A plain QWidget leaves its background unpainted by default; without this the white set next
    // would not show.
    client->setAutoFillBackground(true);
    paint(client, QPalette::Window, Qt::white);
    layout->addWidget(client);

    // One row per mileage button. `button` is the address of the member pointer, so the loop can
    // both create the control and store it in the form.
    struct Option {
        QRadioButton **button;
        const char *name, *caption;
        int left, top;
        void (frmServiceCalculator::*handler)();
    };
    const Option options[] = {
        {&opt1000, "opt1000", "1000mi", 120, 120, &frmServiceCalculator::opt1000_Click},
        {&opt5000, "opt5000", "5000mi", 1440, 120, &frmServiceCalculator::opt5000_Click},
        {&opt10000, "opt10000", "10000mi", 2640, 120, &frmServiceCalculator::opt10000_Click},
        {&opt15000, "opt15000", "15000mi", 3960, 120, &frmServiceCalculator::opt15000_Click},
        {&opt20000, "opt20000", "20000mi", 5280, 120, &frmServiceCalculator::opt20000_Click},
        {&opt25000, "opt25000", "25000mi", 6600, 120, &frmServiceCalculator::opt25000_Click},
        {&opt30000, "opt30000", "30000mi", 8040, 120, &frmServiceCalculator::opt30000_Click},
        {&opt35000, "opt35000", "35000mi", 120, 480, &frmServiceCalculator::opt35000_Click},
        {&opt40000, "opt40000", "40000mi", 1440, 480, &frmServiceCalculator::opt40000_Click},
        {&opt45000, "opt45000", "45000mi", 2640, 480, &frmServiceCalculator::opt45000_Click},
        {&opt50000, "opt50000", "50000mi", 3960, 480, &frmServiceCalculator::opt50000_Click},
    };
    // Keeps one mileage selected at a time. The group does not own the buttons; client does, as
    // their parent.
    auto *mileages = new QButtonGroup(this);
    for (const Option &option : options) {
        auto *button = new QRadioButton(QString::fromLatin1(option.caption), client);
        button->setObjectName(QString::fromLatin1(option.name));
        button->setGeometry(twipsRect(option.left, option.top, 1215, 375));
        button->setAutoFillBackground(true);
        paint(button, QPalette::Button, Qt::white); // a button fills its background with the Button colour
        paint(button, QPalette::WindowText, Qt::black);
        mileages->addButton(button);
        // clicked also fires when the selected button is pressed again, so that rebuilds the list
        // and clears its ticks. Selecting a button from code with setChecked would not fill the
        // list.
        connect(button, &QRadioButton::clicked, this, option.handler);
        *option.button = button;
    }

    Label1 = new QLabel(QStringLiteral("Service Schedules May Vary Check Your Owners Manual First"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(5160, 480, 2535, 375));
    Label1->setFont(designFont(QStringLiteral("Times New Roman"), 8.25, true));
    Label1->setWordWrap(true);
    paint(Label1, QPalette::WindowText, Qt::black);

    List1 = new QListWidget(client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(0, 960, 10095, 8190));
    List1->setFont(designFont(QStringLiteral("Times New Roman"), 9.75, true));
    paint(List1, QPalette::Text, Qt::black);

    Label2 = new QLabel(QStringLiteral("COMMENTS:"), client);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(240, 9240, 2655, 735));
    Label2->setFont(designFont(QStringLiteral("Times New Roman"), 20.25, true));
    paint(Label2, QPalette::WindowText, Qt::black);

    // Five ruled lines for handwritten comments, 240 units apart. Each is a filled widget from
    // 2880 to 9960, thus 7080 units wide, but its height is one real pixel and is not converted.
    const int lineTops[] = {9600, 9840, 10080, 10320, 10560};
    for (int i = 0; i < 5; ++i) {
        auto *line = new QWidget(client);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        line->setGeometry(twips(2880), twips(lineTops[i]), twips(9960 - 2880), 1);
        line->setAutoFillBackground(true);
        paint(line, QPalette::Window, Qt::black);
    }

    // The menu bar takes its height from the window, so it is added to that of client; otherwise
    // the page would not fit at the opening size.
    resize(client->minimumSize().width(), client->minimumSize().height() + menuBar->sizeHint().height());
    connect(mnuPrint, &QAction::triggered, this, &frmServiceCalculator::mnuPrint_Click);
    connect(mnuMotorcycleServiceSchedule, &QAction::triggered, this,
            &frmServiceCalculator::mnuMotorcycleServiceSchedule_Click);
}

void frmServiceCalculator::formLoad()
{
    registry().move(id(), 4680, 1740);
}

// Replaces the whole list. The mileage is stored here, beside the refill, so that the print title
// cannot name a different schedule from the one shown.
void frmServiceCalculator::buildWorkList(int mileage)
{
    List1->clear();
    shownMileage = mileage;
    for (const std::string &line : ServiceSchedule::workList(mileage)) {
        // Passing List1 as parent appends the item and hands it over, so clear() deletes it at the
        // next refill.
        auto *item = new QListWidgetItem(toQ(line), List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn only once a check state is set; the flag above merely lets the user
        // change it.
        item->setCheckState(Qt::Unchecked);
    }
}

// The clicked connection tells a handler nothing about mileage, so each one names its own. The
// number must agree with the caption in the options table, as nothing else ties them together.
void frmServiceCalculator::opt1000_Click()
{
    buildWorkList(1000);
}

void frmServiceCalculator::opt5000_Click()
{
    buildWorkList(5000);
}

void frmServiceCalculator::opt10000_Click()
{
    buildWorkList(10000);
}

void frmServiceCalculator::opt15000_Click()
{
    buildWorkList(15000);
}

void frmServiceCalculator::opt20000_Click()
{
    buildWorkList(20000);
}

void frmServiceCalculator::opt25000_Click()
{
    buildWorkList(25000);
}

void frmServiceCalculator::opt30000_Click()
{
    buildWorkList(30000);
}

void frmServiceCalculator::opt35000_Click()
{
    buildWorkList(35000);
}

void frmServiceCalculator::opt40000_Click()
{
    buildWorkList(40000);
}

void frmServiceCalculator::opt45000_Click()
{
    buildWorkList(45000);
}

void frmServiceCalculator::opt50000_Click()
{
    buildWorkList(50000);
}

void frmServiceCalculator::mnuPrint_Click()
{
    const QString document = QStringLiteral("Service schedule");
    // Prints client alone, with its current ticks. A mileage of 0 stands for no choice and gives
    // the bare title; after the 15000 button it reads "Service schedule 15000 miles".
    platform().printWindow(client,
                           shownMileage == 0 ? document : document + QStringLiteral(" %1 miles").arg(shownMileage));
}

void frmServiceCalculator::mnuMotorcycleServiceSchedule_Click()
{
    platform().message(QStringLiteral("Choose your mileage and print the page."));
}

} // namespace moltrax
