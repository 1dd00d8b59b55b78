/*
 * Turns Qt's critical and fatal log messages into test failures, unless an ExpectCritical object
 * is alive to collect them. The handler and that object share one static list pointer, which is
 * null when nothing collects.
 */
#include "support/ExpectCritical.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace moltrax::testing {

namespace {

QStringList *collected = nullptr;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        if (collected) {
            collected->append(message);
            // A collected message ends here and does not reach the previous handler.
            return;
        }
        ADD_FAILURE() << "critical message: " << message.toStdString();
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

ExpectCritical::ExpectCritical()
{
    collected = new QStringList;
}

ExpectCritical::~ExpectCritical()
{
    delete collected;
    collected = nullptr;
}

QStringList ExpectCritical::messages() const
{
    return collected ? *collected : QStringList();
}

void failTestsOnCriticalMessages()
{
    previous = qInstallMessageHandler(handler);
}

} // namespace moltrax::testing
