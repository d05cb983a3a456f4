// The texts of the checks before a calculation, of the graph and page-setup checks and of the two
// sizing aids (orifice size search, proportional fill), word for word; "|" is a line break.
#pragma once

#include <QString>

namespace ruziv::checktext {

// A value outside the range row of its field: the entry box builds its own message.
inline QString NmbRng()
{
    // A marker, not a text for the user: a CheckResult with this message also carries a range, and
    // FailureMessage builds the entry box's own range message in its place.
    return QStringLiteral("NmbRng");
}

// The standard range messages of the numeric entry box.
inline QString EnterNumber()
{
    return QStringLiteral("数値を入力して下さい。");
}
inline QString AboveLimit(const QString &max)
{
    // The bound arrives already formatted and goes on the second line after "v ≦ ", so a max of
    // "1000" gives "v ≦ 1000".
    return QStringLiteral("データが許容値を超えています。|v ≦ ") + max;
}
inline QString BelowLimit(const QString &min)
{
    return QStringLiteral("データが許容値未満です。|v ≧ ") + min;
}

// Grid cells.
inline QString NotEntered()
{
    return QStringLiteral("数値が入力されていません。");
}
inline QString OutOfRange(const QString &tail)
{
    // Everything after the first "|" is the caller's tail, which states the bound. The short form
    // below differs only in its first line.
    return QStringLiteral("数値の許容範囲を外れています。|") + tail;
}
inline QString OutOfRangeShort(const QString &tail)
{
    return QStringLiteral("許容範囲を外れています。|") + tail;
}
// A catchment cell or shape level below or above its bounds (the label Ｈ stands for both).
inline QString CellBelow(const QString &min)
{
    // LevelCell passes NumberText(-99), so a shape level below the table's floor gets the tail " Ｈ
    // ≧ -99".
    return OutOfRange(QStringLiteral(" Ｈ ≧ ") + min);
}
inline QString CellAbove(const QString &max)
{
    // Used for the upper bounds of catchment cells and shape levels; LevelCell passes
    // NumberText(9999).
    return OutOfRangeShort(QStringLiteral(" Ｈ ≦ ") + max);
}
// The series accept zero (an empty cell shows as zero); their lower messages say so.
inline QString IntensityNegative()
{
    // The bounds 0 and 1000 are written into these texts, so changing a bound in a check means
    // changing its text as well.
    return OutOfRange(QStringLiteral(" I ≧ 0"));
}
inline QString IntensityAbove()
{
    return OutOfRange(QStringLiteral(" I ≦ 1000"));
}
inline QString InflowNegative()
{
    return OutOfRange(QStringLiteral(" Q ≧ 0"));
}
inline QString InflowAbove()
{
    return OutOfRange(QStringLiteral(" Q ≦ 100"));
}
inline QString InflowTimeNegative()
{
    return OutOfRange(QStringLiteral(" t ≧ 0"));
}
inline QString ShapeAreaNotPositive()
{
    // The strict "＞" matches AreaCell, which fails at a <= 0. On the first row the previous area
    // of -9999 can never trip AreaDecreasing, because a non-positive area fails here first.
    return OutOfRange(QStringLiteral(" Ａ ＞ 0"));
}
inline QString ShapeAreaAbove()
{
    // 300000 repeats MaxArea in checkshape.cpp; the two must stay equal.
    return OutOfRangeShort(QStringLiteral(" Ａ ≦ 300000"));
}

// Initial data.
inline QString NoFacilityType()
{
    return QStringLiteral("施設種別が選択されていません。");
}
inline QString NotWholeMultiple()
{
    return QStringLiteral("降雨継続時間が流達時間の整数倍|になるようにして下さい。");
}
inline QString TooManyDirectIntensities(const QString &limit, const QString &steps)
{
    // Both arguments are preformatted texts. steps is the ratio T/tc as the caller writes it.
    return QStringLiteral("直接入力する降雨データ数が") + limit +
           QStringLiteral("を越えます。| Ｔ/ｔc=") + steps;
}
inline QString TooManyRainSteps(const QString &limit, const QString &steps)
{
    return QStringLiteral("降雨時間数が") + limit + QStringLiteral("を越えます。|Ｔ/ｔc=") + steps;
}
inline QString CutOffBeforeRainEnds(const QString &duration)
{
    return QStringLiteral("終了時間を降雨継続時間以下に|することはできません。|Ｅt≧") + duration;
}
inline QString LongStormQuestion(int limit)
{
    // %1 is replaced by limit in decimal. A caller shows this under LongStormTitle as a question,
    // not as a failure.
    return QStringLiteral("降雨計算数が %1を越えて|全量排出まで計算できない可能性があります。|"
                          "よろしいですか。")
        .arg(limit);
}
inline QString LongStormTitle()
{
    return QStringLiteral("降雨継続時間と流達時間");
}

// Rainfall and additional inflow.
inline QString NoIntensities()
{
    return QStringLiteral("降雨強度が入力されていません。");
}
inline QString IntensityCountChanged()
{
    return QStringLiteral("降雨強度を入力した後に降雨時間または|流達時間が変更されています。");
}
inline QString NoInflowSeries()
{
    return QStringLiteral("外部流入量が入力されていません。");
}

// Upstream ponds.
inline QString UpstreamNotFound()
{
    return QStringLiteral("指定された調整池は見つかりません。");
}
inline QString UpstreamIsThisCase()
{
    return QStringLiteral("自調整池を指定することはできません。");
}
inline QString UpstreamNotCalculated()
{
    return QStringLiteral("指定調整池は計算が終了していません。");
}
inline QString InflowAfterCutOff()
{
    return QStringLiteral("計算打切後に流入することになります。");
}
inline QString InflowTimeNotMultiple()
{
    return QStringLiteral("流入時間は流達時間の整数倍|になるようにして下さい。");
}
inline QString UpstreamOtherTc(const QString &tc)
{
    // CheckUpstreamPonds passes NumberText(header.tc), so an upstream tc of 7.5 reads "(7.5分）".
    return QStringLiteral("指定調整池の流達時間(") + tc +
           QStringLiteral("分）は|現在調整池と異なります。");
}

// Pond specification.
inline QString GroundSillBelowShape(const QString &level)
{
    return QStringLiteral("グランド敷高が調整池形状の最低標高|") + level +
           QStringLiteral("m未満になっています。");
}
inline QString PipeTopAboveGround()
{
    return QStringLiteral("貯留管管頂が地表面を超えます。");
}
inline QString DischargePipeTopAboveGround()
{
    return QStringLiteral("排出管管頂が地表面を超えます。");
}
inline QString DischargePipeBelowPipeTop(const QString &top)
{
    return QStringLiteral("排出管は貯留管管頂(") + top +
           QStringLiteral("m)|以上に設置して下さい。");
}
inline QString NoOutlet()
{
    return QStringLiteral("余水吐、ポンプが無くてオリフィスを|［なし］とすることはできません。");
}
inline QString SpillwayBelowGroundSill()
{
    return QStringLiteral("余水吐敷高がグランド敷高|以下になっています。");
}
inline QString SpillwayBelowOrificeTop(const QString &top)
{
    // top follows "HwL>" directly, with no space.
    return QStringLiteral("余水吐敷高がオリフィス頂部高以下|になっています。   HwL>") + top;
}
inline QString NoPumpStartRatio()
{
    return QStringLiteral("ポンプ起動貯留率が|入力されていません。");
}
inline QString PumpStopRatioNotBelowStart()
{
    return QStringLiteral("ポンプの停止貯留率は|起動貯留率未満として下さい。");
}
inline QString NoPumpStartLevel()
{
    return QStringLiteral("ポンプ起動水位が|入力されていません。");
}
inline QString PumpStopLevelNotBelowStart()
{
    return QStringLiteral("ポンプの停止水位は|起動水位未満として下さい。");
}
inline QString PumpStopBelowOrificeSill()
{
    return QStringLiteral("ポンプの停止水位が|ｵﾘﾌｨｽ敷高未満となっています。");
}
inline QString PumpStartAtSpillway()
{
    return QStringLiteral("ポンプの起動水位が|余水吐敷高以上となっています。");
}

// Pond shape.
inline QString LevelDecreasing(const QString &previous)
{
    // LevelCell passes Level(previous), so a previous level of 12.5 shows as "Ｈ ≧ 12.500". The
    // row-one start of -198 lies below the -99 floor, so CellBelow fires before this can.
    return QStringLiteral("貯水位が低くなっています。Ｈ ≧ ") + previous;
}
inline QString AreaDecreasing(const QString &previous)
{
    // The previous area is also written with Level, so 250 m² shows as "250.000".
    return QStringLiteral("貯水面積が狭くなっています。Ａ ≧ ") + previous;
}
inline QString TooFewShapeRows()
{
    return QStringLiteral("データ数が不足しています。");
}
inline QString NoLevelAtSill(const QString &sill)
{
    // CheckPondShape places this failure at row lastBelowSill + 1, the first row at or above the
    // sill.
    return QStringLiteral("オリフィス敷高位置 (H=") + sill +
           QStringLiteral("m)|のデータがﾞ有りません。");
}
// A reference level with no shape level beyond it: "グランド敷高", "余水吐敷高", "ポンプ起動水位",
// "ポンプ停止水位".
inline QString NoLevelBeyond(const QString &what, const QString &level)
{
    // what is joined to the text with no separator. ReferenceLevels sends it to row min(count + 1,
    // MaxShapeRows), the row after the table.
    return what + QStringLiteral("位置 (H=") + level +
           QStringLiteral(")|を越えるデータがﾞ有りません。");
}
inline QString ThreeEqualLevels()
{
    // The row is the third of a run of levels within 0.0001 m of each other: levels 1.0, 1.0, 1.0
    // in rows 2–4 give runs of 1, 2, 3, so row 4.
    return QStringLiteral("同一貯水位が3ヶ所以上有ります。");
}
inline QString SedimentLevelWithoutVolume()
{
    // Raised at field 77 when no sediment volume is entered but a sediment level is.
    return QStringLiteral("堆砂量がないのに堆砂位が指定されています。");
}
inline QString SedimentLevelNotComputable()
{
    // Raised at field 76 when a volume is entered but the computed level is not positive.
    return QStringLiteral("現在の堆砂量からは堆砂位が計算できません。");
}
inline QString SedimentAbovePond()
{
    // Compared against the last shape level; SedimentAtBottom uses the first, and only when a
    // volume is entered.
    return QStringLiteral("採用堆砂位が調整池高を越えています。");
}
inline QString SedimentAtBottom()
{
    return QStringLiteral("採用堆砂位が最低貯水位以下です。");
}

// Options, graph settings, page setup.
inline QString NoReferenceText()
{
    return QStringLiteral("文字が入力されていません。");
}
inline QString IntervalAboveMaximum()
{
    return QStringLiteral("目盛間隔が最大目盛を超えています。");
}
inline QString NothingSelected()
{
    return QStringLiteral("種別が選択されていません。");
}
inline QString NoFont()
{
    return QStringLiteral("フォントが指定されていません。");
}
inline QString FontNotFound()
{
    return QStringLiteral("指定されたフォントが見つかりません。");
}
inline QString BadPageNumberFormat()
{
    return QStringLiteral("ページ番号の書式が正しくありません。修正して下さい。");
}

// Orifice size search (呑口計算).
inline QString OrificeSearchTitle()
{
    return QStringLiteral("呑口計算");
}
inline QString NoAllowableDischarge()
{
    return QStringLiteral("初期データで放流量が入力されていません。");
}
inline QString NoDesignFloodLevel()
{
    return QStringLiteral(
        "計画洪水水位として先に、余水吐敷高か形状データに|数値を入力して下さい。");
}
inline QString SpillwayNotAboveSill()
{
    return QStringLiteral(
        "余水吐敷高がオリフィス敷高以下になっています。|計画洪水水位を得ることができません。");
}
inline QString TopLevelNotAboveSill()
{
    return QStringLiteral("形状データの最高貯水位がオリフィス敷高以下になっています。|"
                          "計画洪水水位を得ることができません。");
}
inline QString SizeTooLarge()
{
    return QStringLiteral(
        "サイズが大きくなり過ぎ呑口を決定できません。|高低差が不足しているかも知れません。");
}
inline QString SizeTooSmall()
{
    return QStringLiteral(
        "サイズが小さくなり過ぎ呑口を決定できません。|高低差が有り過ぎるのかも知れません。");
}

// Proportional fill (比例計算).
inline QString HireiTitle()
{
    return QStringLiteral("比例計算");
}
inline QString HireiNoEndArea(const QString &row)
{
    // "||" leaves an empty line between the two sentences. row is a text placed after "№ ".
    return QStringLiteral("選択範囲の両端に数値が入力されていません。||№ ") + row +
           QStringLiteral(" の貯水面積に数値を入力して下さい。");
}
inline QString HireiNoLevel(const QString &row)
{
    return QStringLiteral("貯水位データが入力されていません。||№ ") + row +
           QStringLiteral(" データの貯水位に数値を入力して下さい。");
}
inline QString HireiLevelDecreasing(const QString &row)
{
    return QStringLiteral("貯水位が直前データより低くなっています。||№ ") + row +
           QStringLiteral(" データ貯水位を修正して下さい。");
}

} // namespace ruziv::checktext
