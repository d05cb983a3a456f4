// The font alias table and cached font metrics in twips.
#include "fonts.h"

#include "app/case/programfiles.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QRawFont>

#include <memory>
#include <optional>

namespace ruziv::report {

namespace {

struct AliasRow {
    const char *name;        // as stored in cases and report texts
    const char *families[3]; // installed families tried in order
};

// MS and other Windows names with the free families that take their place on this platform.
const AliasRow Aliases[] = {
    {"ＭＳ 明朝", {"IPAMincho", "IPA明朝", nullptr}},
    {"MS Mincho", {"IPAMincho", "IPA明朝", nullptr}},
    {"ＭＳ ゴシック", {"IPAGothic", "IPAゴシック", nullptr}},
    {"MS Gothic", {"IPAGothic", "IPAゴシック", nullptr}},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPA P明朝", nullptr}},
    {"MS PMincho", {"IPAPMincho", "IPA P明朝", nullptr}},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPA Pゴシック", nullptr}},
    {"MS PGothic", {"IPAPGothic", "IPA Pゴシック", nullptr}},
    {"ＭＳ ＵＩ Gothic", {"IPAPGothic", "IPA Pゴシック", nullptr}},
    {"MS UI Gothic", {"IPAPGothic", "IPA Pゴシック", nullptr}},
    {"ＤＦPOP体", {"IPAPGothic", "IPA Pゴシック", nullptr}},
    {"Arial", {"Liberation Sans", "Nimbus Sans", nullptr}},
    {"Times New Roman", {"Liberation Serif", "Nimbus Roman", nullptr}},
    {"Courier New", {"Liberation Mono", "Nimbus Mono PS", nullptr}},
    {"Century", {"C059", "Liberation Serif", nullptr}},
    {"Century Schoolbook", {"C059", "Liberation Serif", nullptr}},
    {"Wingdings", {"D050000L", nullptr, nullptr}},
    {"Symbol", {"Standard Symbols PS", nullptr, nullptr}},
    // The program's user-character fonts: their own files when installed, else the IPA faces.
    {"Kolvex Mincho", {"Kolvex Mincho", "IPAMincho", nullptr}},
    {"Kolvex Gothic", {"Kolvex Gothic", "IPAGothic", nullptr}},
};

const QString KolvexMincho = QStringLiteral("Kolvex Mincho");
const QString KolvexGothic = QStringLiteral("Kolvex Gothic");
constexpr char32_t UserCharFirst = 0xE000; // the private use area of user-defined characters
constexpr char32_t UserCharLast = 0xF8FF;
constexpr char16_t StandIn = u'〓';

// The user-character fonts kept in the program folder (installed: share/ruziv), or in a fonts
// folder there, are taken into the program's own font list; other font files there are left out.
void LoadProgramFonts()
{
    for (const QString &folder :
         {SharedFilesFolder(), SharedFilesFolder() + QStringLiteral("/fonts")}) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                                                  QStringLiteral("*.ttc"), QStringLiteral("*.TTF"),
                                                  QStringLiteral("*.OTF"), QStringLiteral("*.TTC")},
                                                 QDir::Files)) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id < 0)
                continue;
            const QStringList names = QFontDatabase::applicationFontFamilies(id);
            if (!names.contains(KolvexMincho, Qt::CaseInsensitive) &&
                !names.contains(KolvexGothic, Qt::CaseInsensitive))
                QFontDatabase::removeApplicationFont(id);
        }
    }
}

// Installed families without the foundry that Qt adds where two foundries share a name
// ("C059 [urw]"), the program's user-character fonts included.
const QStringList &InstalledFamilies()
{
    static const QStringList families = [] {
        LoadProgramFonts();
        QStringList names;
        for (QString f : QFontDatabase::families()) {
            const qsizetype bracket = f.indexOf(QLatin1String(" ["));
            names << (bracket > 0 ? f.left(bracket) : f);
        }
        return names;
    }();
    return families;
}

bool FamilyInstalled(const QString &family)
{
    return InstalledFamilies().contains(family, Qt::CaseInsensitive);
}

const AliasRow *AliasOf(const QString &name)
{
    for (const AliasRow &row : Aliases)
        if (name.compare(QString::fromUtf8(row.name), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// The user-character font that goes with a family: Mincho with a serif face, else Gothic; empty
// when that font is not installed.
QString UserCharFamily(const QString &family)
{
    const bool serif = family.contains(QLatin1String("Mincho"), Qt::CaseInsensitive) ||
                       family.contains(QStringLiteral("明朝")) ||
                       family.contains(QLatin1String("Serif"), Qt::CaseInsensitive) ||
                       family.contains(QLatin1String("Roman"), Qt::CaseInsensitive);
    const QString kolvex = serif ? KolvexMincho : KolvexGothic;
    return FamilyInstalled(kolvex) ? kolvex : QString();
}

struct CachedFont {
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> advances;
    // The user-character font's own glyphs, when it is installed; never a fallback font that
    // happens to cover the private use area (a symbol font would print a wrong character).
    std::optional<QRawFont> userChars;
};

bool IsUserChar(char32_t u)
{
    return u >= UserCharFirst && u <= UserCharLast;
}

// The text with every user-defined character that the user-character font does not draw
// replaced by the stand-in.
QString StandInsOf(const CachedFont &c, const QString &text)
{
    QString out;
    bool changed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (IsUserChar(ch.unicode()) &&
            !(c.userChars && c.userChars->supportsCharacter(ch.unicode()))) {
            if (!changed)
                out = text.left(i);
            changed = true;
            out += QChar(StandIn);
        } else if (changed) {
            out += ch;
        }
    }
    return changed ? out : text;
}

} // namespace

static size_t qHash(const TextStyle &s, size_t seed = 0)
{
    return qHashMulti(seed, s.family, s.size, s.bold, s.italic, s.underline, s.strikethrough);
}

namespace {

// Guards the font cache: page pictures are painted on more than one thread.
QMutex &CacheLock()
{
    static QMutex lock;
    return lock;
}

// Fonts live until the process ends (kept reachable, never destroyed after the application).
// Callers hold CacheLock().
CachedFont &Cached(const TextStyle &style)
{
    static auto *cache = new QHash<TextStyle, std::shared_ptr<CachedFont>>;
    auto it = cache->find(style);
    if (it != cache->end())
        return **it;
    const QString family = ResolveFontFamily(style.family);
    auto styled = [&](const QString &name) {
        QFont f(name);
        f.setPixelSize(std::max(1, int(std::lround(style.size * 20.0))));
        f.setBold(style.bold);
        f.setItalic(style.italic);
        f.setUnderline(style.underline);
        f.setStrikeOut(style.strikethrough);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    QFont font = styled(family);
    std::optional<QRawFont> userChars;
    // the user-defined characters come from the user-character font when it is installed; its
    // own face only (the raw font of a family never reaches the fallback fonts)
    if (const QString kolvex = UserCharFamily(family); !kolvex.isEmpty()) {
        font.setFamilies({family, kolvex});
        QFont own = styled(kolvex);
        own.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(own);
        if (raw.isValid() && raw.familyName().compare(kolvex, Qt::CaseInsensitive) == 0)
            userChars.emplace(raw);
    }
    auto entry = std::make_shared<CachedFont>(CachedFont{font, QFontMetricsF(font), {}, userChars});
    cache->insert(style, entry);
    return *entry;
}

} // namespace

QString ResolveFontFamily(const QString &name)
{
    if (const AliasRow *row = AliasOf(name)) {
        for (const char *family : row->families)
            if (family && FamilyInstalled(QString::fromUtf8(family)))
                return QString::fromUtf8(family);
    }
    return name;
}

bool IsFontInstalled(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    return FamilyInstalled(name) || FamilyInstalled(ResolveFontFamily(name));
}

QFont FontForStyle(const TextStyle &style)
{
    const QMutexLocker locker(&CacheLock());
    return Cached(style).font;
}

QString WithStandIns(const TextStyle &style, const QString &text)
{
    bool any = false;
    for (QChar ch : text)
        any = any || IsUserChar(ch.unicode());
    if (!any)
        return text;
    const QMutexLocker locker(&CacheLock());
    return StandInsOf(Cached(style), text);
}

bool SyntheticBold(const TextStyle &style)
{
    if (!style.bold)
        return false;
    const QString family = ResolveFontFamily(style.family);
    const QMutexLocker locker(&CacheLock());
    static auto *known = new QHash<QString, bool>;
    auto it = known->find(family);
    if (it == known->end()) {
        bool boldFace = false;
        for (const QString &face : QFontDatabase::styles(family))
            boldFace = boldFace || QFontDatabase::weight(family, face) >= QFont::DemiBold;
        it = known->insert(family, !boldFace);
    }
    return *it;
}

bool IsPrivateUseCharacter(char32_t ch)
{
    return IsUserChar(ch);
}

QChar UserCharacterStandIn()
{
    return QChar(StandIn);
}

QString WithoutUserCharacters(const QString &text)
{
    QString out = text;
    for (QChar &ch : out)
        if (IsUserChar(ch.unicode()))
            ch = QChar(StandIn);
    return out;
}

std::optional<GlyphOutline> UserCharacterOutline(const TextStyle &style, char32_t ch)
{
    if (!IsUserChar(ch))
        return std::nullopt;
    const QMutexLocker locker(&CacheLock());
    const CachedFont &c = Cached(style);
    if (!c.userChars || !c.userChars->supportsCharacter(ch))
        return std::nullopt;
    const QString one = QString::fromUcs4(&ch, 1);
    const QList<quint32> glyphs = c.userChars->glyphIndexesForString(one);
    if (glyphs.size() != 1)
        return std::nullopt;
    GlyphOutline outline;
    outline.path = c.userChars->pathForGlyph(glyphs.front());
    const QList<QPointF> advances = c.userChars->advancesForGlyphIndexes(glyphs);
    outline.advance = advances.isEmpty() ? 0.0 : advances.front().x();
    return outline;
}

double TextAdvance(const TextStyle &style, const QString &given)
{
    if (given.isEmpty())
        return 0.0;
    const QString text = WithStandIns(style, given);
    const QMutexLocker locker(&CacheLock());
    CachedFont &c = Cached(style);
    if (text.size() > 64)
        return c.metrics.horizontalAdvance(text);
    auto it = c.advances.find(text);
    if (it != c.advances.end())
        return *it;
    const double w = c.metrics.horizontalAdvance(text);
    if (c.advances.size() < 4096)
        c.advances.insert(text, w);
    return w;
}

double LineHeight(const TextStyle &style)
{
    const QMutexLocker locker(&CacheLock());
    const CachedFont &c = Cached(style);
    return c.metrics.ascent() + c.metrics.descent();
}

double Ascent(const TextStyle &style)
{
    const QMutexLocker locker(&CacheLock());
    return Cached(style).metrics.ascent();
}

} // namespace ruziv::report
