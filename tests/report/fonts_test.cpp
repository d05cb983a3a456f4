// The font alias table: the names stored in cases resolve to installed families, and metrics come
// from the resolved font.
#include "app/report/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

namespace ruziv::report {

TEST(Fonts, WindowsNamesResolveToInstalledFamilies)
{
    const struct {
        const char *name;
        const char *family;
    } rows[] = {
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS Gothic", "IPAGothic"},
        {"Arial", "Liberation Sans"},
        {"Kolvex Gothic", "IPAGothic"},
        {"ＤＦPOP体", "IPAPGothic"},
        {"Century", "C059"},
    };
    for (const auto &r : rows) {
        const QString name = QString::fromUtf8(r.name);
        EXPECT_EQ(ResolveFontFamily(name), QString::fromUtf8(r.family)) << r.name;
        EXPECT_TRUE(IsFontInstalled(name)) << r.name;
    }
    EXPECT_TRUE(IsFontInstalled(QStringLiteral("IPAMincho")));
    EXPECT_FALSE(IsFontInstalled(QStringLiteral("NoSuchFont")));
    EXPECT_FALSE(IsFontInstalled(QString()));
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("NoSuchFont")), QStringLiteral("NoSuchFont"));
}

TEST(Fonts, MetricsAreInTwipsOfTheResolvedFont)
{
    const TextStyle mincho{QStringLiteral("ＭＳ 明朝"), 10};
    EXPECT_EQ(FontForStyle(mincho).pixelSize(), 200);
    EXPECT_EQ(QFontInfo(FontForStyle(mincho)).family(), QStringLiteral("IPAMincho"));
    // full-width characters are one em, half-width ones half an em in the fixed-pitch Mincho
    EXPECT_NEAR(TextAdvance(mincho, QStringLiteral("調")), 200.0, 0.5);
    EXPECT_NEAR(TextAdvance(mincho, QStringLiteral("0")), 100.0, 0.5);
    EXPECT_NEAR(TextAdvance(mincho, QStringLiteral("調整池")),
                3 * TextAdvance(mincho, QStringLiteral("調")), 0.5);
    EXPECT_GT(LineHeight(mincho), 190.0);
    EXPECT_LT(LineHeight(mincho), 260.0);
    TextStyle big = mincho;
    big.size = 20;
    EXPECT_NEAR(LineHeight(big), 2 * LineHeight(mincho), 1.0);
    EXPECT_DOUBLE_EQ(TextAdvance(mincho, QString()), 0.0);
}

// A system font that covers the private use area (a symbol font, e.g. the one an office suite
// installs) never draws a user-defined character: without the program's user-character fonts it
// prints as the stand-in, in every face of the report.
TEST(Fonts, UserCharacterNeverFromAFallbackFont)
{
    const char32_t userChar = 0xE021;
    QString coveredBy;
    for (const QString &family : QFontDatabase::families()) {
        QFont f(family);
        f.setStyleStrategy(QFont::NoFontMerging);
        if (QRawFont::fromFont(f).supportsCharacter(userChar)) {
            coveredBy = family;
            break;
        }
    }
    if (coveredBy.startsWith(QLatin1String("Kolvex"), Qt::CaseInsensitive))
        GTEST_SKIP() << "the program's user-character font is installed";
    const QString text =
        QStringLiteral("桜台二丁目") + QChar(char16_t(userChar)) + QStringLiteral("番地");
    for (const char *face : {"ＭＳ 明朝", "ＭＳ ゴシック", "Century", "Arial"}) {
        TextStyle style{QString::fromUtf8(face), 10};
        EXPECT_EQ(WithStandIns(style, text), QStringLiteral("桜台二丁目〓番地"))
            << face << " (covered by " << coveredBy.toStdString() << ")";
        style.bold = true;
        EXPECT_EQ(WithStandIns(style, text), QStringLiteral("桜台二丁目〓番地")) << face;
    }
}

} // namespace ruziv::report
