// Fonts of the report: the names stored in cases and report texts ("ＭＳ 明朝", "Century", …) are
// kept as written and resolved through an alias table to the installed IPA, Liberation and URW
// families; measurements come from the resolved font, so layout matches what is drawn.
#pragma once

#include "page.h"

#include <QFont>
#include <QString>

namespace ruziv::report {

// The installed family that draws a font name: the name itself when installed, else the first
// installed family of its alias row, else the name (Qt then falls back on its own).
QString ResolveFontFamily(const QString &name);

// A font name counts as installed when it is installed or aliased to an installed family.
bool IsFontInstalled(const QString &name);

// The Qt font of a style, sized in twips (pixel size = points × 20) for a painter whose unit is
// the twip. Cached.
QFont FontForStyle(const TextStyle &style);

// The text as it prints in a style: a user-defined character (private use area) that neither the
// font nor the user-character font ("Kolvex Gothic" / "Kolvex Mincho", installed for the user or
// kept in the program folder) draws becomes the stand-in "〓", never an empty box.
QString WithStandIns(const TextStyle &style, const QString &text);

// Measurements in twips in a style (of the text as it prints): advance of a one-line text, and the
// height of a line (ascent + descent) — the "text height" of the print surface.
double TextAdvance(const TextStyle &style, const QString &text);
double LineHeight(const TextStyle &style);
double Ascent(const TextStyle &style);

} // namespace ruziv::report
