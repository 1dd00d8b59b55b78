#pragma once

#include <QStringList>

namespace moltrax::testing {

// While one lives, the program's critical log messages are collected instead of failing the test, as they do
// everywhere else (the test runner's message handler).
class ExpectCritical {
public:
    ExpectCritical();
    ~ExpectCritical();
    ExpectCritical(const ExpectCritical &) = delete;
    ExpectCritical &operator=(const ExpectCritical &) = delete;

    QStringList messages() const;
};

// Installs the handler that fails the running test on every critical or fatal message.
void failTestsOnCriticalMessages();

} // namespace moltrax::testing
