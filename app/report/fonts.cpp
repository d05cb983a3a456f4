// The font alias table and cached font metrics in twips.
#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>

#include <memory>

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

// Installed families without the foundry that Qt adds where two foundries share a name
// ("C059 [urw]").
const QStringList &InstalledFamilies()
{
    static const QStringList families = [] {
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

struct CachedFont {
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> advances;
};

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
    QFont font(ResolveFontFamily(style.family));
    font.setPixelSize(std::max(1, int(std::lround(style.size * 20.0))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikethrough);
    font.setHintingPreference(QFont::PreferNoHinting);
    auto entry = std::make_shared<CachedFont>(CachedFont{font, QFontMetricsF(font), {}});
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

double TextAdvance(const TextStyle &style, const QString &text)
{
    if (text.isEmpty())
        return 0.0;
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
