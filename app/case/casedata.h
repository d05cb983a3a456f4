// The one design case of a detention pond or storage pipe: initial data, rainfall, additional
// inflow, pond specification and shape, graph scales, options and control data. The default member
// initialisers are the values a case file reads for a missing column.
#pragma once

#include <QString>

#include <array>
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

// One upstream pond (外部調整池データ) whose routed outflow flows into this pond.
struct UpstreamPond {
    QString SkdFil;    // the upstream case file as stored
    double RTm = 0;    // min, inflow time (流入時間): lag until its outflow arrives
    QString UpTitle;   // its title, read when this case is loaded (not stored)
    double LstCal = 0; // its last calculation (automation date; 0 = none; not stored)
    // Its result rows [tim (min), QO (m³/s)] when the JSON form carries them inline; they stand
    // for the upstream file's result table 計算結果.
    std::optional<std::vector<std::array<double, 2>>> Results;
};

constexpr int MaxSubCatchments = 4;
constexpr int MaxUpstreamPonds = 3;
constexpr int MaxOrifices = 5;
constexpr int MaxShapeRows = 25;
constexpr int MaxDirectIntensities = 600;

// Facility types (FcType).
constexpr int GeneralPond = 1; // 一般調整池
constexpr int StoragePipe = 2; // 貯留管

// Orifice kinds (KjOrf).
constexpr int CircularOrifice = 1;
constexpr int RectangularOrifice = 2;
constexpr int NoOrifice = 3;

// Initial data (初期データ) with rainfall and additional inflow.
struct InitialData {
    QString Titl, Plac, Rivr; // 件名, 設置場所, 流末河川
    int FcType = GeneralPond; // 1 general pond, 2 storage pipe, other = not selected
    double Area = 0;          // ha, catchment area A (OneArea)
    double FOut = 0;          // runoff coefficient f (OneArea)
    std::array<Cell, MaxSubCatchments> Areas; // ha, sub-catchment areas, [0] = row 1
    std::array<Cell, MaxSubCatchments> FOuts; // runoff coefficients of the sub-catchments
    int AreaCount = 0;                        // sub-catchments in use
    double QHry = 0;                          // m³/s, allowable discharge Qc (許容放流量)
    int Kkrt = 0;                             // years, return period (確率年); 0 = blank
    int QTim = 0;                             // h, rainfall duration T (降雨継続時間)
    double Qpch = 0;     // min, concentration time tc (流達時間) = time step
    int Etim = 0;        // h, cut-off time Et (計算打切時間); 0 = blank
    bool EtmChk = false; // more than 750 rainfall steps confirmed
    int Kkou = 0;        // 1 Talbot, 2 Sherman, 3 久野･石黒, 4 Cleveland, 5 direct input
    double KesA = 0, KesB = 0; // constants a, b
    double KesN = 0;           // constant n, or its numerator (InpBunsu)
    double KesN1 = 0;          // denominator of n (InpBunsu)
    int Hake = 0;              // waveform: 1 front (前方), 2 centre (中央), 3 rear (後方)
    std::vector<double> Ame;   // mm/hr, directly entered intensities (AmeCount = size)
    double InFlowKD = 0;       // additional inflow: 1 none, 2 constant, 3 upstream, 4 series
    double InFlowQ = 0;        // m³/s, constant additional inflow
    std::vector<UpstreamPond> UpstreamPonds; // UpstreamCount = size, at most 3
    std::vector<double> Qin;                 // m³/s, additional inflow by step (QinCount = size)

    int AmeCount() const { return int(Ame.size()); }
    int UpstreamCount() const { return int(UpstreamPonds.size()); }
    int QinCount() const { return int(Qin.size()); }
};

// One orifice of a general pond.
struct Orifice {
    double HOrf = 0;       // m, sill elevation
    int KjOrf = NoOrifice; // 1 circular, 2 rectangular, 3 none
    double Borf = 0;       // m, width B (rectangular) or diameter (circular)
    double Dorf = 0;       // m, height D (rectangular)
    double ccc = 0.6;      // discharge coefficient C
    double kkk = 1.8;      // weir coefficient k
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
    int HKijun = 1;        // height reference: 1 none, 2 T.P., 3 O.P., 4 GL, 5 user text
    QString HkMoj;         // user text of the height reference (≤ 4 characters)
    bool OneArea = false;  // one catchment area instead of up to four
    bool AjustT = false;   // duration need not be a multiple of tc
    int TcKeta = 0;        // decimals of tc shown
    bool InpBunsu = false; // n entered as KesN / KesN1
    bool TChojkn = false;  // long-duration formula: t in hours
    int Qtype = 0; // 1 central difference (中央差分), 2 current flows only (今回流量のみ)
    int Vtype = 1; // 1 truncated pyramid (錐台), 2 prism (柱体)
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

    bool isStoragePipe() const { return Initial.FcType == StoragePipe; }
};

// Sets every field to zero, empty or false (before a file is read).
void ClearCase(CaseData &c);

// The adopted sediment level (m): TaisaiSpc when both it and TaisaiCal are > 0, TaisaiCal when only
// it is > 0, and 0 (no sediment) when TaisaiCal ≤ 0.
double AdoptedSedimentLevel(const CaseData &c);
// True when a sediment level is adopted (TaisaiCal > 0).
bool SedimentAdopted(const CaseData &c);

// Highest orifice top and lowest orifice sill (m), walking orifices 1..5 up to the first of kind 3.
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
