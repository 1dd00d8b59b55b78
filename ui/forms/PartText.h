#pragma once

#include "core/model/parts/PartFigures.h"

#include <QString>

namespace moltrax {

// How the parts window and the history report write what a part has done, through LocaleText.

// "worn out", "damaged", "swapped", "sold"
QString removalReasonText(RemovalReason reason);
// "12,150 mi"
QString distanceText(double distance, DistanceUnit unit);
// "12,150 mi", "about 12,150 mi" where a stretch was estimated, "not known" where no reading covers one.
QString partDistanceText(const PartDistance &distance, DistanceUnit unit);
// "12 days", "5 months", "3 years", "2 years 4 months": days under two months, months under two years.
QString ageText(long days);
// "5 years" for a whole number of years, else "18 months".
QString monthsText(int months);
// "64% by distance", or "—" when no rule gives the part a life.
QString lifeUsedText(const PartFigures &figures);

} // namespace moltrax
