#include "ui/forms/DesktopKeyboard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace moltrax {

void useDesktopKeys(QWidget *window)
{
    // A push button clicks on Enter only when it is an automatic default; outside a dialog that changes nothing
    // else, since only dialogs have a default button.
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->setAutoDefault(true);
    for (QPlainTextEdit *box : window->findChildren<QPlainTextEdit *>())
        box->setTabChangesFocus(true);
    for (QTextEdit *box : window->findChildren<QTextEdit *>())
        box->setTabChangesFocus(true);
}

} // namespace moltrax
