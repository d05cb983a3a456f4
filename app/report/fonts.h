// Fonts of the report: the names stored in cases and report texts ("ＭＳ 明朝", "Century", …) are
// kept as written and resolved through an alias table to the installed IPA, Liberation and URW
// families; measurements come from the resolved font, so layout matches what is drawn.
#pragma once

#include "page.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <optional>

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

// Whether a character lies in the private use area, where user-defined characters are.
bool IsPrivateUseCharacter(char32_t ch);

// The outline of a user-defined character as the user-character font that goes with a style draws
// it: in twips, from the character's baseline origin (y downward), with its advance. None when
// that font is not installed or has no glyph for it; such a character prints as the stand-in.
struct GlyphOutline {
    QPainterPath path;
    double advance = 0.0;
};
std::optional<GlyphOutline> UserCharacterOutline(const TextStyle &style, char32_t ch);

// The stand-in of a user-defined character that cannot be drawn: "〓".
QChar UserCharacterStandIn();

// The text with every user-defined character replaced by the stand-in, for places that carry text
// without a font of their own (a PDF's outline and title, a file's metadata).
QString WithoutUserCharacters(const QString &text);

// Whether a style's bold has to be made from the regular face (the resolved family has no bold
// face of its own, as the IPA fonts): a PDF writer does that itself, a picture must thicken it.
bool SyntheticBold(const TextStyle &style);

// Measurements in twips in a style (of the text as it prints): advance of a one-line text, and the
// height of a line (ascent + descent) — the "text height" of the print surface.
double TextAdvance(const TextStyle &style, const QString &text);
double LineHeight(const TextStyle &style);
double Ascent(const TextStyle &style);

} // namespace ruziv::report
