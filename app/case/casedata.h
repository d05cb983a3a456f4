// The one design case of a detention pond or storage pipe: initial data, rainfall, additional
// inflow, pond specification and shape, graph scales, options and control data. The default member
// initialisers are the values a case file reads for a missing column; each coded field has its
// named codes beside it.
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ruziv {

// A grid cell as typed: empty, a number, or a text that is not a number. Only a number counts as
// entered.
struct Cell {
    std::optional<double> number;
    QString text; // a non-numeric entry as typed (kept so that nothing typed is lost)

    bool isNumber() const { return number.has_value(); }
    bool isEmpty() const { return !number && text.isEmpty(); }
    double value() const { return number.value_or(0.0); } // not entered counts as 0
};

struct UpstreamFileRead; // resulttable.h

// One upstream pond (外部調整池データ) whose routed outflow flows into this pond.
struct UpstreamPond {
    QString SkdFil;    // the upstream case file as stored
    double RTm = 0;    // min, inflow time (流入時間): lag until its outflow arrives
    QString UpTitle;   // its title, read when this case is loaded (not stored)
    double LstCal = 0; // its last calculation (automation date; 0 = none; not stored)
    // Its result rows [tim (min), QO (m³/s)] when the JSON form carries them inline; they stand
    // for the upstream file's result table 計算結果.
    std::optional<std::vector<std::array<double, 2>>> Results;
    // Its case file as last read (header and result table; not stored): used again while the
    // file is unchanged, so that opening, checking and calculating read it once.
    std::shared_ptr<const UpstreamFileRead> FileRead;
};

constexpr int MaxSubCatchments = 4;
constexpr int MaxUpstreamPonds = 3;
constexpr int MaxOrifices = 5;
constexpr int MaxShapeRows = 25;
constexpr int MaxDirectIntensities = 600;

// The coded fields keep the stored integer as it is: a value outside the list survives reading
// and writing unchanged and counts as described at each code.

// Facility type (FcType). Any other value: no type selected.
enum class FacilityType : int {
    NotSelected = 0, // 未選択
    GeneralPond = 1, // 一般調整池
    StoragePipe = 2, // 貯留管
};

// Rainfall intensity formula (Kkou, 降雨強度式).
enum class RainfallFormula : int {
    Blank = 0,
    Talbot = 1,       // タルボット型 a / (t + b)
    Sherman = 2,      // シャーマン型 a / tⁿ
    KunoIshiguro = 3, // 久野･石黒型 a / (√t + b)
    Cleveland = 4,    // クリーブランド型 a / (tⁿ + b)
    DirectInput = 5,  // 数値入力: intensities entered step by step
};

// Rainfall waveform (Hake, 降雨波形): where the peak of the concentrated storm lies.
enum class RainfallWaveform : int {
    Blank = 0,
    Front = 1,  // 前方集中型
    Centre = 2, // 中央集中型
    Rear = 3,   // 後方集中型
};

// Kind of additional inflow (InFlowKD, 外部流入).
enum class AdditionalInflow : int {
    Blank = 0,
    Absent = 1,   // なし
    Constant = 2, // 一定: InFlowQ at every step
    Upstream = 3, // 上流施設: the routed outflow of upstream ponds
    Series = 4,   // 数値入力: a series entered by step (Qin)
};

// Orifice kinds (KjOrf). A general pond's orifices end at the first of kind Absent.
enum class OrificeKind : int {
    Blank = 0,       // read from a file as Absent
    Circular = 1,    // 円形: Borf is the diameter
    Rectangular = 2, // 矩形: Borf wide, Dorf high
    Absent = 3,      // なし
};

// Height reference of the elevations (HKijun, 高さの基準).
enum class HeightReference : int {
    Blank = 0,
    Unspecified = 1,   // 指定なし
    TP = 2,            // T.P. (東京湾平均海面)
    OP = 3,            // O.P. (大阪湾最低潮位)
    GroundSurface = 4, // GL: heights measured from the ground surface, GL counts as 0
    UserText = 5,      // the user's text HkMoj
};

// Inflow and outflow of a routing step (Qtype). Any value other than CurrentOnly: central
// differences.
enum class FlowAveraging : int {
    Blank = 0,
    CentralDifference = 1, // 中央差分: mean of previous and current flows
    CurrentOnly = 2,       // 今回流量のみ
};

// Volume between two pond-shape rows (Vtype). Any value other than Prism: truncated pyramid.
enum class SectionVolumeFormula : int {
    Blank = 0,
    TruncatedPyramid = 1, // 錐台 (a1 + a2 + √(a1·a2))·h/3
    Prism = 2,            // 柱体 (a1 + a2)·h/2
};

// Frame drawn on every report page (Border, ページ枠). Any other value: PageFrame::Box.
enum class PageFrame : int {
    None = 1,         // ﾍﾟｰｼﾞ枠なし
    TopAndBottom = 2, // 上下に水平線
    Box = 3,          // ページを囲む
};

// The stored integer of a code.
template <class Code> constexpr int CodeValue(Code code)
{
    return static_cast<int>(code);
}

// Initial data (初期データ) with rainfall and additional inflow.
struct InitialData {
    QString Titl, Plac, Rivr; // 件名, 設置場所, 流末河川
    FacilityType FcType = FacilityType::GeneralPond;
    double Area = 0;                          // ha, catchment area A (OneArea)
    double FOut = 0;                          // runoff coefficient f (OneArea)
    std::array<Cell, MaxSubCatchments> Areas; // ha, sub-catchment areas, [0] = row 1
    std::array<Cell, MaxSubCatchments> FOuts; // runoff coefficients of the sub-catchments
    int AreaCount = 0;                        // sub-catchments in use
    double QHry = 0;                          // m³/s, allowable discharge Qc (許容放流量)
    int Kkrt = 0;                             // years, return period (確率年); 0 = blank
    int QTim = 0;                             // h, rainfall duration T (降雨継続時間)
    double Qpch = 0;     // min, concentration time tc (流達時間) = time step
    int Etim = 0;        // h, cut-off time Et (計算打切時間); 0 = blank
    bool EtmChk = false; // more than 750 rainfall steps confirmed
    RainfallFormula Kkou = RainfallFormula::Blank;
    double KesA = 0, KesB = 0; // constants a, b
    double KesN = 0;           // constant n, or its numerator (InpBunsu)
    double KesN1 = 0;          // denominator of n (InpBunsu)
    RainfallWaveform Hake = RainfallWaveform::Blank;
    std::vector<double> Ame; // mm/hr, directly entered intensities (AmeCount = size)
    AdditionalInflow InFlowKD = AdditionalInflow::Blank;
    double InFlowQ = 0;                      // m³/s, constant additional inflow
    std::vector<UpstreamPond> UpstreamPonds; // UpstreamCount = size, at most 3
    std::vector<double> Qin;                 // m³/s, additional inflow by step (QinCount = size)

    int AmeCount() const { return int(Ame.size()); }
    int UpstreamCount() const { return int(UpstreamPonds.size()); }
    int QinCount() const { return int(Qin.size()); }
};

// One orifice of a general pond.
struct Orifice {
    double HOrf = 0; // m, sill elevation
    OrificeKind KjOrf = OrificeKind::Absent;
    double Borf = 0;  // m, width B (rectangular) or diameter (circular)
    double Dorf = 0;  // m, height D (rectangular)
    double ccc = 0.6; // discharge coefficient C
    double kkk = 1.8; // weir coefficient k
};

// Pond specification (池諸元データ) and pond shape (池形状データ).
struct PondSpec {
    double HGrd = 0;    // m, ground sill level (グランド敷高)
    double GL = 0;      // m, ground surface level (地表面)
    double PipeD = 0;   // m, storage pipe diameter
    double PipeL = 0;   // m, storage pipe length
    double PipeH = 0;   // m, storage pipe invert at its low end
    double PipeI = 0;   // ‰, storage pipe gradient (absolute value used; 0 = level)
    double OutPFg = -1; // a discharge pipe (排出管) follows: -1 true, 0 false
    double OutPD = 0;   // m, discharge pipe diameter
    double OutPH = 0;   // m, discharge pipe invert
    double OutPC = 0.6; // discharge pipe orifice coefficient C
    double OutPK = 1.8; // discharge pipe weir coefficient k
    std::array<Orifice, MaxOrifices> Orifices; // [0] = orifice 1
    bool YosuFg = false;                       // a spillway (余水吐) exists
    double YosuHL = 0;                         // m, spillway crest HwL
    double YosuB = 0;                          // m, spillway width
    double YosuC = 0;                          // spillway coefficient
    bool PmpFg = false;                        // a pump exists
    double QPmp = 0;                           // m³/s, pump discharge
    double PmpHs = 0;                          // m, pump start level (general pond); 0 = blank
    double PmpHe = 0;                          // m, pump stop level (general pond); 0 = blank
    double PmpQs = 100;                        // %, pump start storage ratio (storage pipe)
    double PmpQe = 0;                          // %, pump stop storage ratio (storage pipe)
    double TaisaRyo = 0;                       // m³, sediment volume (堆砂量)
    double TaisaiSpc = 0;                      // m, sediment level given by the user; -1 = blank
    double TaisaiCal = 0;                      // m, sediment level derived from TaisaRyo; 0 = none
    std::vector<Cell> Hskd; // m, water level of each shape row (貯水位), at most 25
    std::vector<Cell> Askd; // m², water-surface area of each shape row (貯水面積)

    bool hasDischargePipe() const { return OutPFg != 0; }
    int ShapeCount() const { return int(Hskd.size()); }
};

// Per-case options (オプション設定), including the page settings of the report.
struct CaseOptions {
    HeightReference HKijun = HeightReference::Unspecified;
    QString HkMoj;         // user text of the height reference (≤ 4 characters)
    bool OneArea = false;  // one catchment area instead of up to four
    bool AjustT = false;   // duration need not be a multiple of tc
    int TcKeta = 0;        // decimals of tc shown
    bool InpBunsu = false; // n entered as KesN / KesN1
    bool TChojkn = false;  // long-duration formula: t in hours
    FlowAveraging Qtype = FlowAveraging::Blank;
    SectionVolumeFormula Vtype = SectionVolumeFormula::TruncatedPyramid;
    bool Saibun = false; // finer routing (細分計算): each step split into sub-steps
    bool NPShgn = false, Nkoukyd = false, NQiLst = false, NQoLst = false, ExpTxt = false;
    bool Color = false;
    int Border = 0;
    int PRTopMgn = 24, PRBtmMgn = 10, PRLftMgn = 21, PRRgtMgn = 10; // mm
    int PNLocate = 0;
    QString PNFontName = QStringLiteral("ＭＳ Ｐゴシック");
    int PNFontSize = 10;
    bool PNBold = false, PNItalic = false;
    QString PNFormat = QStringLiteral("- # -");
    int PNStartNumb = 1;
    int HFLocate = 0;
    QString HFFontName = QStringLiteral("ＭＳ Ｐゴシック");
    int HFFontSize = 11;
    bool HFBold = false, HFItalic = false;
    QString UserHdrFtr;
    int USLocate = 0;
    QString USFontName = QStringLiteral("ＭＳ Ｐゴシック");
    int USFontSize = 8;
    bool USBold = false, USItalic = false;

    bool operator==(const CaseOptions &) const = default;
};

// Scales of the report graphs (グラフデータ). Xmax = 0: not set yet, the calculation fills them.
struct GraphSettings {
    int Xmax = 0;                        // h shown on the time axis
    double XPch = 0;                     // mm drawn per time step
    bool Qplt = false;                   // draw the hydrograph
    double QMax = 0, Qpch = 0, QLng = 0; // inflow axis: m³/s maximum, interval, mm per interval
    double RMax = 0, RPch = 0, RLng = 0; // rainfall axis
    bool Vplt = false;                   // draw the storage graph
    double VMax = 0, VPch = 0, VLng = 0; // storage axis: m³
    bool Hplt = false;                   // draw the water-level graph
    double Hmax = 0, HPch = 0, HLng = 0; // level axis: m
    bool Oplt = false;                   // draw the level-and-discharge graph
    int XOPT = 0, YOPT = 0;              // offsets of the graph
    bool FedF = false;                   // page break before the graphs
};

// Control data (制御データ).
struct ControlData {
    QString LastInputData; // key of the input window that had the focus last
    int Version = 0;       // writer version: major × 10000 + minor × 100 + revision
    QString Writer, Author, Note;
    double WriteDate = 0; // automation date of the last save
    double LstCal = 0;    // automation date of the last finished calculation; 0 = none
};

// Per field number: the entry was left blank. Numbers 1..80; others read as not blank.
struct BlankFlags {
    std::array<bool, 81> flags{};

    bool operator[](int number) const
    {
        return number >= 1 && number <= 80 && flags[size_t(number)];
    }
    void set(int number, bool blank)
    {
        if (number >= 1 && number <= 80)
            flags[size_t(number)] = blank;
    }
    void clear() { flags.fill(false); }
};

// The case as a whole.
struct CaseData {
    InitialData Initial;
    PondSpec Pond;
    CaseOptions Options;
    GraphSettings Graph;
    ControlData Control;
    BlankFlags Blank;

    bool isStoragePipe() const { return Initial.FcType == FacilityType::StoragePipe; }
};

// Sets every field to zero, empty or false (before a file is read).
void ClearCase(CaseData &c);

// The adopted sediment level (m): TaisaiSpc when both it and TaisaiCal are > 0, TaisaiCal when only
// it is > 0, and 0 (no sediment) when TaisaiCal ≤ 0.
double AdoptedSedimentLevel(const CaseData &c);
// True when a sediment level is adopted (TaisaiCal > 0).
bool SedimentAdopted(const CaseData &c);

// Depth (m) of a storage pipe filled to the crown of its upper end, above the invert of its low
// end: D + |I|·L / 1000.
double StoragePipeFullDepth(const PondSpec &p);

// Highest orifice top and lowest orifice sill (m), walking orifices 1..5 up to the first absent.
struct OrificeExtremesResult {
    double highestTop = -9e20;
    double lowestSill = 9e20;
};
OrificeExtremesResult OrificeExtremes(const CaseData &c);

// Catchment area A (ha) and runoff coefficient f used for the runoff.
struct Catchment {
    double TotalArea = 0;
    double RunoffCoef = 0;
    bool divisionByZero = false; // ΣA = 0 over the sub-catchments: f is undefined
};
// One area when OneArea, else ΣA and Σ(f·A)/ΣA over the sub-catchments 1..AreaCount.
Catchment AggregateCatchment(const CaseData &c);

// The highest sub-catchment row (1..4) whose area or coefficient cell is not empty; 0 when none.
int CountAreaRows(const InitialData &d);

} // namespace ruziv
