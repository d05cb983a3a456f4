// ruziv-cli convert: between a case file (.skd) and its JSON form (.json).
#pragma once

#include <QStringList>

namespace ruziv::cli {

// convert IN OUT: the format of each side follows its extension (.json, anything else a case
// file). Every table is carried over as the file holds it, the result table included.
int RunConvert(const QStringList &args);

} // namespace ruziv::cli
