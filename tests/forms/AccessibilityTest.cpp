/*
 * Checks the names that assistive tools get for the program's controls. One test covers how
 * captions are turned into spoken names; another loads each defined window in turn, picks out the
 * widgets a user can land on with reached, and asks Qt's accessibility layer for their names
 * through nameOf. The last one pins the names of particular boxes in two windows. The walk needs
 * its files and dialog answers prepared first, because some windows open on a file.
 */
#include "ui/forms/Accessibility.h"
#include "support/ControlNames.h"
#include "support/Drive.h"
#include "support/WindowFixture.h"
#include "support/files/Bytes.h"
#include "ui/platform/Text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

#include <vector>

using namespace moltrax;
using namespace moltrax::testing;

namespace {

TEST(AccessibilitySpokenName, CaptionsAreSpokenAsAPersonReadsThem)
{
    // Each pair shows one rule: a trailing colon goes, a single & marks a shortcut and goes while
    // && stands for one &, words in capitals get title case on both sides of a slash, and runs of
    // spaces shrink to one. "10000mi" is not all capitals and stays as it is.
    const std::pair<const char *, const char *> cases[] = {
        {"Year:", "Year"},
        {"&Save File", "Save File"},
        {"SHOP/DEALERSHIP", "Shop/Dealership"},
        {"LICENCE PLATE", "Licence Plate"},
        {"  Date   Purchased: ", "Date Purchased"},
        {"Fish && Chips", "Fish & Chips"},
        {"10000mi", "10000mi"},
    };
    for (const auto &[caption, spoken] : cases)
        EXPECT_EQ(spokenName(caption), spoken) << caption;
}

QString nameOf(QWidget *w)
{
    // Asking the interface, and not accessibleName(), also counts names Qt derives itself, such as
    // a button's caption. A widget without an interface gives an empty name, which the caller
    // reports, and trimming makes a name of blanks count as empty.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// What a screen reader or an automation tool lands on: anything that takes the keyboard, every button and
// every picture.
bool reached(QWidget *w)
{
    // A menu bar or a combo box speaks for its own parts.
    if (!w->isVisibleTo(w->window()) || qobject_cast<QMenuBar *>(w) || qobject_cast<QMenuBar *>(w->parentWidget()))
        return false;
    // The whole chain of parents is searched because a combo box's inner widgets, such as those of
    // its popup list, can sit several levels below it.
    for (QWidget *up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<QComboBox *>(up))
            return false;
    // A picture box, shown or still empty.
    if (auto *label = qobject_cast<QLabel *>(w))
        return !label->pixmap().isNull() || (label->text().isEmpty() && !label->buddy() && label->hasScaledContents());
    // Labels have returned above, so this decides for the other widgets. A button counts even when
    // it refuses the keyboard focus, since it can still be clicked.
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
}

class AccessibilityTest : public WindowFixture {};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasANameAndEveryBoxALabel)
{
    // The import and the invoice review open on a file: one for each.
    writeBytes(home.work() / "export.csv", "Date,Odometer,Gallons,Total Cost\r\n3/1/2026,1000,3,12\r\n");
    // The dialog answers are given in the order the loop needs them: the import's file first, the
    // invoice last, as frmInvoiceReview is the last id visited.
    platform.answerFile(toQ(home.work() / "export.csv"));
    const QString invoice = toQ(home.path() / "invoice.png");
    ReadPage page;
    page.size = QSize(2480, 3508);
    page.words.push_back({QStringLiteral("Total 12.50"), QRect(200, 300, 900, 40), 90, true, true});
    platform.reading.answerFile(invoice, {{page}});
    platform.answerFile(invoice);
    int windows = 0;
    // The ids are walked as numbers up to frmInvoiceReview, so a window whose id comes after it
    // would not be checked until this bound is moved. Ids without a definition are skipped.
    for (int i = 0; i <= static_cast<int>(WindowId::frmInvoiceReview); ++i) {
        const auto id = static_cast<WindowId>(i);
        if (!registry.isDefined(id))
            continue;
        Form *window = registry.load(id);
        ASSERT_NE(window, nullptr);
        ++windows;
        const std::string windowName = moltrax::windowName(id).toStdString();
        // Collected before the widgets are checked, because the link runs from label to box and a
        // box cannot be asked for its label.
        QList<QWidget *> buddied;
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy())
                buddied << label->buddy();
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!reached(w))
                continue;
            const QString name = nameOf(w);
            EXPECT_FALSE(name.isEmpty()) << windowName << ": " << w->metaObject()->className() << " "
                                         << w->objectName().toStdString() << " has no accessible name";
            // A name equal to the object name, such as "txtYear", would be read aloud but tell the
            // user nothing.
            EXPECT_NE(name, w->objectName())
                << windowName << ": " << w->objectName().toStdString() << " is named only by its object name";
            // A read-only box needs a name but no label. The flag is read as a property because
            // the two box classes share no base class that offers it.
            const bool box = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
            if (box && !w->property("readOnly").toBool()) {
                EXPECT_TRUE(buddied.contains(w) || !w->accessibleName().isEmpty())
                    << windowName << ": the box " << w->objectName().toStdString() << " has no label";
            }
        }
        for (QMenuBar *bar : window->findChildren<QMenuBar *>())
            for (QAction *menu : bar->actions())
                EXPECT_FALSE(spokenName(menu->text()).isEmpty()) << windowName << ": a menu without a caption";
    }
    // Keeps the test from passing on an almost empty loop if windows stop being defined.
    EXPECT_GE(windows, 19);
}

TEST_F(AccessibilityTest, BoxesAreNamedByTheirOwnLabels)
{
    Form *main = open(WindowId::frmMain2);
    EXPECT_EQ(control(main, "txtYear")->accessibleName(), "Year");
    EXPECT_EQ(control(main, "txtBought")->accessibleName(), "Date Purchased");
    // The caption is tied to its box as well as lending it a name, so both links are checked.
    EXPECT_EQ(control<QLabel>(main, frmMain2Controls::yearCaption)->buddy(), control(main, "txtYear"));
    EXPECT_EQ(nameOf(control(main, "cmdSave")), "Save New Project");
    Form *service = open(WindowId::frmService);

    EXPECT_EQ(control(service, "txtDealership")->accessibleName(), "Shop/Dealership");
    EXPECT_EQ(control(service, "txtDealerAddress")->accessibleName(), "Location/Address");
    EXPECT_EQ(control(service, "txtYear")->accessibleName(), "Year") << "the caption beside wins over a heading";
    EXPECT_EQ(control(service, "txtOdometer")->accessibleName(), "Odometer");
    EXPECT_EQ(control(service, "chkOil")->accessibleName(), "Oil Change");
    EXPECT_EQ(control(service, "chkService")->accessibleName(), "Regular Service");
    EXPECT_EQ(control(service, "txtNotes")->accessibleName(), "Service Notes");
}

} // namespace
