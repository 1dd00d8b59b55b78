#pragma once

#include "core/records/Value.h"

#include <QDateTime>

namespace moltrax {

// A moment of the local clock as record files store it, to the second.
inline DateTime toRecordDateTime(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

} // namespace moltrax
