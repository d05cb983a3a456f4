// The columns of the single-record tables of a case file, in file order, as one list that the
// JSON reader and the JSON writer both walk (v.field(name, member) per column).
#pragma once

#include "casedata.h"

namespace ruziv {

// Boolean columns stored as -1 / 0.
struct BoolColumn {
    // Holds a reference, so the same wrapper lets a visitor read a column into the bool or write
    // it out from it.
    bool &b;
};
// A Double field that holds a Boolean (OutPFg).
struct BoolAsDouble {
    // Also a reference, so OutPFg keeps its double type in the case while the visitor treats it as
    // a Boolean.
    double &d;
};

// The order of the calls is the column order of the file, and reader and writer share this list.
// Reordering or renaming a call changes both alike, so existing files must still match. V needs a
// field overload for each member type passed: double, int, QString, Cell, each coded enum and both
// wrappers. It must also accept a name given both as a literal and as a QString. AreaCount, Ame,
// Qin and the upstream ponds are not walked here.
template <class V> void VisitInitialData(V &v, InitialData &d)
{
    v.field("Titl", d.Titl);
    v.field("Plac", d.Plac);
    v.field("Rivr", d.Rivr);
    v.field("FcType", d.FcType);
    v.field("Area", d.Area);
    v.field("FOut", d.FOut);
    // Column names are 1-based while the array is 0-based: Areas1 is Areas[0].
    for (int k = 0; k < MaxSubCatchments; ++k)
        v.field(QStringLiteral("Areas%1").arg(k + 1), d.Areas[size_t(k)]);
    for (int k = 0; k < MaxSubCatchments; ++k)
        v.field(QStringLiteral("FOuts%1").arg(k + 1), d.FOuts[size_t(k)]);
    v.field("QHry", d.QHry);
    v.field("Kkrt", d.Kkrt);
    v.field("QTim", d.QTim);
    v.field("Qpch", d.Qpch);
    v.field("Etim", d.Etim);
    // Wrapped so the visitor stores this bool in the -1 / 0 form instead of as a plain bool.
    v.field("EtmChk", BoolColumn{d.EtmChk});
    v.field("Kkou", d.Kkou);
    v.field("KesA", d.KesA);
    v.field("KesB", d.KesB);
    v.field("KesN", d.KesN);
    v.field("KesN1", d.KesN1);
    v.field("Hake", d.Hake);
    v.field("InFlowKD", d.InFlowKD);
    v.field("InFlowQ", d.InFlowQ);
}

template <class V> void VisitPondSpec(V &v, PondSpec &p)
{
    v.field("HGrd", p.HGrd);
    v.field("GL", p.GL);
    v.field("PipeD", p.PipeD);
    v.field("PipeL", p.PipeL);
    v.field("PipeH", p.PipeH);
    v.field("PipeI", p.PipeI);
    // OutPFg is a double holding -1 or 0, so it goes through BoolAsDouble rather than BoolColumn.
    v.field("OutPFg", BoolAsDouble{p.OutPFg});
    v.field("OutPD", p.OutPD);
    v.field("OutPH", p.OutPH);
    v.field("OutPC", p.OutPC);
    v.field("OutPK", p.OutPK);
    for (int j = 0; j < MaxOrifices; ++j) {
        Orifice &o = p.Orifices[size_t(j)];
        // Orifice 1's columns have no suffix, while orifices 2..5 have one: j = 0 gives "HOrf" and
        // j = 1 gives "HOrf2".
        const QString n = j == 0 ? QString() : QString::number(j + 1);
        v.field(QStringLiteral("HOrf") + n, o.HOrf);
        v.field(QStringLiteral("KjOrf") + n, o.KjOrf);
        v.field(QStringLiteral("Borf") + n, o.Borf);
        v.field(QStringLiteral("Dorf") + n, o.Dorf);
        v.field(QStringLiteral("ccc") + n, o.ccc);
        v.field(QStringLiteral("kkk") + n, o.kkk);
    }
    // The spillway and pump flags are true bools and use the -1 / 0 column form.
    v.field("YosuFg", BoolColumn{p.YosuFg});
    v.field("YosuHL", p.YosuHL);
    v.field("YosuB", p.YosuB);
    v.field("YosuC", p.YosuC);
    v.field("PmpFg", BoolColumn{p.PmpFg});
    v.field("QPmp", p.QPmp);
    v.field("PmpHs", p.PmpHs);
    v.field("PmpHe", p.PmpHe);
    v.field("PmpQs", p.PmpQs);
    v.field("PmpQe", p.PmpQe);
    v.field("TaisaRyo", p.TaisaRyo);
    v.field("TaisaiSpc", p.TaisaiSpc);
    v.field("TaisaiCal", p.TaisaiCal);
}

// The name "Qpch" also appears in VisitInitialData; each visitor walks its own table, so the two
// do not clash.
template <class V> void VisitGraphSettings(V &v, GraphSettings &g)
{
    v.field("Xmax", g.Xmax);
    v.field("XPch", g.XPch);
    v.field("Qplt", BoolColumn{g.Qplt});
    v.field("QMax", g.QMax);
    v.field("Qpch", g.Qpch);
    v.field("QLng", g.QLng);
    v.field("RMax", g.RMax);
    v.field("RPch", g.RPch);
    v.field("RLng", g.RLng);
    v.field("Vplt", BoolColumn{g.Vplt});
    v.field("VMax", g.VMax);
    v.field("VPch", g.VPch);
    v.field("VLng", g.VLng);
    v.field("Hplt", BoolColumn{g.Hplt});
    v.field("Hmax", g.Hmax);
    v.field("HPch", g.HPch);
    v.field("HLng", g.HLng);
    v.field("Oplt", BoolColumn{g.Oplt});
    v.field("XOPT", g.XOPT);
    v.field("YOPT", g.YOPT);
    v.field("FedF", BoolColumn{g.FedF});
}

// Margins and font fields are plain columns, so their defaults in CaseOptions apply when a column
// is missing.
template <class V> void VisitCaseOptions(V &v, CaseOptions &o)
{
    v.field("HKijun", o.HKijun);
    v.field("HkMoj", o.HkMoj);
    v.field("OneArea", BoolColumn{o.OneArea});
    v.field("AjustT", BoolColumn{o.AjustT});
    v.field("TcKeta", o.TcKeta);
    v.field("InpBunsu", BoolColumn{o.InpBunsu});
    v.field("TChojkn", BoolColumn{o.TChojkn});
    v.field("Qtype", o.Qtype);
    v.field("Vtype", o.Vtype);
    v.field("Saibun", BoolColumn{o.Saibun});
    v.field("NPShgn", BoolColumn{o.NPShgn});
    v.field("Nkoukyd", BoolColumn{o.Nkoukyd});
    v.field("NQiLst", BoolColumn{o.NQiLst});
    v.field("NQoLst", BoolColumn{o.NQoLst});
    v.field("ExpTxt", BoolColumn{o.ExpTxt});
    v.field("Color", BoolColumn{o.Color});
    v.field("Border", o.Border);
    v.field("PRTopMgn", o.PRTopMgn);
    v.field("PRBtmMgn", o.PRBtmMgn);
    v.field("PRLftMgn", o.PRLftMgn);
    v.field("PRRgtMgn", o.PRRgtMgn);
    v.field("PNLocate", o.PNLocate);
    v.field("PNFontName", o.PNFontName);
    v.field("PNFontSize", o.PNFontSize);
    v.field("PNBold", BoolColumn{o.PNBold});
    v.field("PNItalic", BoolColumn{o.PNItalic});
    v.field("PNFormat", o.PNFormat);
    v.field("PNStartNumb", o.PNStartNumb);
    v.field("HFLocate", o.HFLocate);
    v.field("HFFontName", o.HFFontName);
    v.field("HFFontSize", o.HFFontSize);
    v.field("HFBold", BoolColumn{o.HFBold});
    v.field("HFItalic", BoolColumn{o.HFItalic});
    v.field("UserHdrFtr", o.UserHdrFtr);
    v.field("USLocate", o.USLocate);
    v.field("USFontName", o.USFontName);
    v.field("USFontSize", o.USFontSize);
    v.field("USBold", BoolColumn{o.USBold});
    v.field("USItalic", BoolColumn{o.USItalic});
}

// UpTitle and the upstream LstCal are not part of this table; only the case's own LstCal is walked
// here.
template <class V> void VisitControlData(V &v, ControlData &c)
{
    v.field("LastInputData", c.LastInputData);
    v.field("Version", c.Version);
    v.field("Writer", c.Writer);
    v.field("Author", c.Author);
    v.field("WriteDate", c.WriteDate);
    v.field("Note", c.Note);
    v.field("LstCal", c.LstCal);
}

} // namespace ruziv
