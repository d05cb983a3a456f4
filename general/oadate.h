// Dates as automation dates: days since 1899-12-30 with the time of day as the fraction, in local
// time. Case files and file times use this form.
#pragma once

#include <QDateTime>

namespace kx {

double ToOADate(const QDateTime &dt);
QDateTime FromOADate(double oa);

} // namespace kx
