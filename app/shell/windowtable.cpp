// The table of the input windows and the look-ups over it.
#include "windowtable.h"

#include <stdexcept>

namespace ruziv::shell {

const std::vector<InputWindowEntry> &InputWindowTable()
{
    using S = QString;
    using K = WindowKind;
    using E = StoreEffect;
    // Built once on first use, so the pointers and references the look-ups return stay valid for
    // the run. Child entries come first in Data menu order and Option last, and InputWindowTags
    // depends on that order.
    static const std::vector<InputWindowEntry> table{
        {S("Shoki"), K::Child, S("初期データの入力"), S("mnuDataShoki"), S("初期データ(&I)"),
         S("初期"), S("件名､集水面積､許容法流量等入力・修正"), &RunState::ShokiChanged,
         S("input-shoki.html"), true, CheckGroup::InitialData, E::WithdrawResults},
        {S("Kouu"), K::Child, S("降雨データの入力"), S("mnuDataKouu"), S("降雨データ(&R)"),
         S("降雨"), S("降雨強度式の各係数等の入力･修正"), &RunState::KouuChanged,
         S("input-kouu.html"), true, CheckGroup::Rainfall, E::WithdrawResults},
        {S("Shogen"), K::Child, S("諸元データの入力"), S("mnuDataShogen"), S("調整池諸元(&C)"),
         S("諸元"), S("敷高、オリフィス等調整池諸元を入力･修正"), &RunState::ShogenChanged,
         // the window marks its blank fields itself (the orifices from its working copy)
         S("input-shogen.html"), false, CheckGroup::PondSpec, E::WithdrawResults},
        {S("Keijo"), K::Child, S("調整池形状データの入力"), S("mnuDataKeijo"), S("調整池形状（&K)"),
         S("形状"), S("調整池形状データの入力･修正"), &RunState::KeijoChanged,
         S("input-keijo.html"), false, CheckGroup::PondShape, E::WithdrawResults},
        {S("Graph"), K::Child, S("グラフ描画の設定"), S("mnuDataGraph"), S("グラフ設定(&G)"),
         S("ｸﾞﾗﾌ"), S("グラフ描画の設定"), &RunState::GraphChanged, S("input-graph.html"), false,
         CheckGroup::None, E::ReportOnly},
        {S("Option"), K::Modal, S("ｵﾌﾟｼｮﾝ"), S("mnuToolOption"), S("ｵﾌﾟｼｮﾝ(&O)..."), S(), S(),
         nullptr, S("options.html"), false, CheckGroup::Options, E::WithdrawResults},
    };
    return table;
}

const InputWindowEntry *FindInputWindow(const QString &tag)
{
    // A linear search that returns the first entry with this tag.
    for (const InputWindowEntry &e : InputWindowTable())
        if (e.tag == tag)
            return &e;
    return nullptr;
}

const InputWindowEntry &InputWindowOf(const QString &tag)
{
    // Shares FindInputWindow's search, but an unknown tag throws instead of yielding nullptr.
    if (const InputWindowEntry *e = FindInputWindow(tag))
        return *e;
    throw std::invalid_argument("no input window with the Tag " + tag.toStdString());
}

const InputWindowEntry &InputWindowOfGroup(CheckGroup group)
{
    // CheckGroup::None never matches, so the Graph entry is never returned and a None argument
    // runs the whole loop and then throws. Example: CheckGroup::Rainfall returns the Kouu entry.
    for (const InputWindowEntry &e : InputWindowTable())
        if (group != CheckGroup::None && e.checkGroup == group)
            return e;
    throw std::invalid_argument("no input window shows the check group " +
                                std::to_string(int(group)));
}

const QStringList &InputWindowTags()
{
    // The lambda runs once. Option is Modal, so it is left out and only the five child tags
    // remain.
    static const QStringList tags = [] {
        QStringList list;
        for (const InputWindowEntry &e : InputWindowTable())
            if (e.isChild())
                list << e.tag;
        return list;
    }();
    return tags;
}

QString InputWindowCaption(const QString &tag)
{
    // An unknown tag throws from InputWindowOf.
    return InputWindowOf(tag).caption;
}

} // namespace ruziv::shell
