// The check of the page setup: margins and first page number within their bounds, a position,
// an installed font and a size for the page number, the case title and the user text, and a
// page-number format that prints a number.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"
#include "pagefields.h"

#include "general/using.h"

namespace ruziv {

using namespace checks;

namespace {

// A value of the page window against its field's bounds; the entry box shows the range message.
std::optional<CheckResult> PageRange(int field, int value)
{
    const PageField &f = *FindPageField(field);
    if (value >= f.min && value <= f.max)
        return std::nullopt;
    CheckResult r = Fail(field, checktext::NmbRng());
    r.range = FieldBounds{double(f.min), double(f.max), double(value), false, QStringLiteral("0")};
    return r;
}

// One printed item: its position (0–6) and size (8–16) are chosen from lists, its font must be
// installed. Fields: position, font = position + 1, size = position + 2.
std::optional<CheckResult> Item(int positionField, int position, const QString &font, int size,
                                const std::function<bool(const QString &)> &fontInstalled)
{
    if (position < 0 || position > 6)
        return Fail(positionField, checktext::NothingSelected());
    if (font.isEmpty())
        return Fail(positionField + 1, checktext::NoFont());
    if (!fontInstalled(font))
        return Fail(positionField + 1, checktext::FontNotFound());
    if (size < 8 || size > 16)
        return Fail(positionField + 2, checktext::NothingSelected());
    return std::nullopt;
}

// The page number as the page engine prints it (a period in the format prints as it stands).
bool FormatsPageNumber(const QString &format)
{
    QString f = format;
    f.replace(QLatin1Char('.'), QLatin1String("\\."));
    return !kx::FormatNumber(1, f).isEmpty();
}

} // namespace

CheckResult CheckPageSetup(const CaseOptions &o,
                           const std::function<bool(const QString &)> &fontInstalled)
{
    // --- margins (mm)
    using namespace pagefield;
    for (const auto &[field, value] : {std::pair{TopMargin, o.PRTopMgn},
                                       {BottomMargin, o.PRBtmMgn},
                                       {LeftMargin, o.PRLftMgn},
                                       {RightMargin, o.PRRgtMgn}})
        if (auto r = PageRange(field, value))
            return *r;
    // --- page number
    if (auto r = Item(PageNumber, o.PNLocate, o.PNFontName, o.PNFontSize, fontInstalled))
        return *r;
    if (!FormatsPageNumber(o.PNFormat))
        return checks::Fail(PageNumberFormat, checktext::BadPageNumberFormat());
    if (auto r = PageRange(FirstPageNumber, o.PNStartNumb))
        return *r;
    // --- case title and user text
    if (auto r = Item(CaseTitle, o.HFLocate, o.HFFontName, o.HFFontSize, fontInstalled))
        return *r;
    if (auto r = Item(UserText, o.USLocate, o.USFontName, o.USFontSize, fontInstalled))
        return *r;
    return {};
}

} // namespace ruziv
