// The options window: its three tabs, loading and storing the per-user settings and the case
// options, the enabling of the symbol box and the rainfall-intensity box, the folder and symbol
// checks, and the template write.
#include "optionswindow.h"

#include "app/calc/checks.h"
#include "app/case/casepaths.h"
#include "app/case/casetemplate.h"
#include "app/case/settings.h"
#include "controls/fieldmaker.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "general/disk.h"
#include "general/message.h"
#include "general/ui/commondialog.h"
#include "general/ui/msgbox.h"
#include "optionpictures.h"
#include "prgmsgbox.h"
#include "runstate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ruziv::shell {

namespace {

#define S QStringLiteral

// The tc-decimals options 整数, 1桁, 2桁 hold the ids 1–3: an option's id is its TcKeta + 1.
constexpr int TcKetaOption(int tcKeta)
{
    // An option's id is its TcKeta + 1, so TcKeta 0 selects the first button 整数, and TcKeta 2
    // selects 2桁 with id 3.
    return tcKeta + 1;
}
constexpr int TcKetaOfOption(int id)
{
    // This is the inverse of TcKetaOption, used by StoreOptions: a checked id of 2 (1桁) gives
    // TcKeta 1.
    return id - 1;
}

// Selects the option at a 1-based position; outside 1…count the first.
void SelectPosition(QButtonGroup *group, int position)
{
    // The ids run from 1 to count because options() numbers them that way. A stored position of 0
    // or 7 in the five-button height group therefore falls back to id 1.
    const int count = int(group->buttons().size());
    // Each group is exclusive by default, so checking one button unchecks the group's previous
    // choice. setChecked emits no click, so this neither marks the window changed nor reruns the
    // enabling.
    group->button(position >= 1 && position <= count ? position : 1)->setChecked(true);
}

} // namespace

// name becomes the checkbox's object name. The hook first clears the balloon, then reruns
// applyEnabling so that dependent controls follow the tick, and only then marks the window
// changed.
QCheckBox *frmOption::check(const char *name, const QString &caption)
{
    // a click clears the balloon and follows the enabling
    const kx::FieldMaker make(this, kx::FieldStyle().onChange([this] {
        ClearErrorTip();
        applyEnabling();
        MarkChanged();
    }));
    return make.check(QLatin1String(name), caption);
}

// Button i gets id i + 1, which is its 1-based position, and the object name "name(i)" with the
// 0-based i. In optTcKeta, for example, 1桁 is "optTcKeta(1)" with id 2. The buttons are parented
// to the window, and each one is placed in the given layout.
QButtonGroup *frmOption::options(const QStringList &captions, const char *name, QLayout *layout)
{
    auto *group = new QButtonGroup(this);
    group->setObjectName(QLatin1String(name));
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], this);
        b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        group->addButton(b, i + 1);
        layout->addWidget(b);
    }
    // idClicked fires for user clicks and for click() calls from the pictures, but not for the
    // setChecked calls in loadDraft. Loading therefore leaves the window unchanged.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        ClearErrorTip();
        applyEnabling();
        MarkChanged();
    });
    return group;
}

frmOption::frmOption(frmMain &main) : InputWindowBase(S("Option"), main)
{
    setWindowTitle(S("ｵﾌﾟｼｮﾝ"));
    // The template places are fixed here, before any control exists. SetAsDefault writes to them,
    // and tests may replace them afterwards.
    templateFiles = CaseTemplateFiles();
    tabs = new QTabWidget(this);
    tabs->setObjectName(S("tbsOptions"));
    // The order of the tabs has to match the sections list in HelpPage: #general, #calc, #print.
    tabs->addTab(generalTab(), S(" 全般 "));
    tabs->addTab(calcTab(), S("計算"));
    tabs->addTab(printTab(), S("印刷"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto *bottom = new QHBoxLayout;
    auto *setDefault = new QPushButton(S("現在の設定を既定値とする"), this);
    setDefault->setObjectName(S("cmdSetDefault"));
    setDefault->setAutoDefault(false);
    bottom->addWidget(setDefault);
    bottom->addWidget(buttonRow(), 1);
    layout->addLayout(bottom);

    // An edit to the folder only marks the window changed. Folder errors are reported by a message
    // box in CheckDefaultFolder, not by a balloon, so there is no balloon to clear.
    connect(txtDefoultFolder, &QLineEdit::textChanged, this, &frmOption::MarkChanged);
    connect(txtKjnMoji, &QLineEdit::textChanged, this, [this] {
        ClearErrorTip();
        MarkChanged();
    });
    // The error balloon is anchored to a control, so it is cleared whenever another tab is shown.
    connect(tabs, &QTabWidget::currentChanged, this, &frmOption::ClearErrorTip);
    connect(setDefault, &QPushButton::clicked, this, &frmOption::SetAsDefault);
    // This runs only after every control exists and is connected.
    LoadWindow();

    // with no case open only the per-user settings can be changed
    const RunState &st = main.state();
    // With no case open, the folder, its browse button and the automatic preview stay enabled. The
    // button that sets the defaults is disabled as well, because it writes the case's options.
    if (st.CasePath.isEmpty() && !st.CaseIsUntitled) {
        QList<QWidget *> caseControls{chkOneArea,     chkAutoAdjustT, chkInpBunsu,  chkChojikan,
                                      chkNoPrSShgn,   chkNoKouuKyodo, chkNoQinList, chkNoQoutList,
                                      chkExplainText, chkSaibun,      txtKjnMoji,
                                      setDefault};
        // The radio buttons are disabled one by one, since they are collected as widgets rather
        // than as groups.
        for (QButtonGroup *group : {optTcKeta, optHKijun, optQType, optVType})
            for (QAbstractButton *b : group->buttons())
                caseControls << b;
        // A picture selects its option by clicking its button, so the pictures are disabled
        // together with the buttons.
        for (OptionPicture *pic : findChildren<OptionPicture *>())
            caseControls << pic;
        EnableControls(false, caseControls);
    }
}

QWidget *frmOption::generalTab()
{
    // --- " 全般 "
    auto *general = new QWidget;
    auto *g = new QVBoxLayout(general);
    auto *folderRow = new QHBoxLayout;
    auto *folderLabel = new QLabel(S("標準データ用フォルダ名(&F)"), this);
    txtDefoultFolder = new QLineEdit(this);
    txtDefoultFolder->setObjectName(S("txtDefoultFolder"));
    // The buddy lets the &F mnemonic move the focus into the folder text.
    folderLabel->setBuddy(txtDefoultFolder);
    auto *refer = new QPushButton(S("参照(&B)"), this);
    refer->setObjectName(S("cmdRefer"));
    refer->setAutoDefault(false);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(txtDefoultFolder, 1);
    folderRow->addWidget(refer);
    g->addLayout(folderRow);
    chkAutoPreview = check("chkAutoPreview",
                           S("計算結果ダイアログで停止せず、自動的に印刷プレビューを表示する"));
    chkOneArea = check("chkOneArea", S("集水面積および流出係数の入力は単一とする"));
    chkAutoAdjustT =
        check("chkAutoAdjustT", S("降雨継続時間と流達時間の整数倍チェックを行なわず自動調整する"));
    for (QWidget *w : {chkAutoPreview, chkOneArea, chkAutoAdjustT})
        g->addWidget(w);
    auto *tcRow = new QHBoxLayout;
    tcRow->addWidget(new QLabel(S("流達時間の小数点以下桁数"), this));
    // The buttons get ids 1–3, matching TcKetaOption.
    optTcKeta = options({S("整数"), S("1桁"), S("2桁")}, "optTcKeta", tcRow);
    tcRow->addStretch();
    g->addLayout(tcRow);
    auto *rain = new QGroupBox(S("降雨強度式"), this);
    auto *r = new QVBoxLayout(rain);
    chkInpBunsu = check("chkInpBunsu", S("定数 ｎ を分数で入力する"));
    chkChojikan = check("chkChojikan", S("長時間式とし ｔ の単位は 時(ｈｒ) とする。"));
    r->addWidget(chkInpBunsu);
    r->addWidget(chkChojikan);
    g->addWidget(rain);
    auto *height = new QGroupBox(S("高さの基準　(貯留管のみ）"), this);
    auto *h = new QHBoxLayout(height);
    // The tooltips are looked up through CodeValue, so the HeightReference codes are the button
    // ids. The UserText code is the one that enables txtKjnMoji in applyEnabling.
    optHKijun = options({S("指定なし"), S("T.P."), S("O.P."), S("GL"), S("任意")}, "optHKijun", h);
    optHKijun->button(CodeValue(HeightReference::TP))->setToolTip(S("東京湾中等潮位"));
    optHKijun->button(CodeValue(HeightReference::OP))->setToolTip(S("大阪湾平均干潮位"));
    txtKjnMoji = new QLineEdit(this);
    txtKjnMoji->setObjectName(S("txtKjnMoji"));
    // Only the length of four characters is enforced here. Any further rule on the symbol is
    // reported through CheckOptionStatus as field 2, in a balloon at this box.
    txtKjnMoji->setMaxLength(4);
    txtKjnMoji->setFixedWidth(60);
    txtKjnMoji->setProperty("prompt", S("記号を半角4文字以内で入力して下さい。"));
    h->addWidget(txtKjnMoji);
    h->addStretch();
    g->addWidget(height);
    g->addStretch();
    connect(refer, &QPushButton::clicked, this, [this] {
        ClearErrorTip();
        // The browse dialog starts at the typed folder, or at DialogStartFolder when the text is
        // empty.
        const QString start =
            txtDefoultFolder->text().isEmpty() ? DialogStartFolder() : txtDefoultFolder->text();
        const QString chosen = kx::GetFolderNameA(this, {}, start);
        // An empty answer, such as a cancelled dialog, keeps the current text.
        if (!chosen.isEmpty())
            txtDefoultFolder->setText(chosen);
    });
    return general;
}

QWidget *frmOption::calcTab()
{
    // --- "計算"
    auto *calc = new QWidget;
    auto *c = new QVBoxLayout(calc);
    auto *flow = new QGroupBox(S("流量計算の種別"), this);
    auto *f = new QGridLayout(flow);
    auto *flowOptions = new QVBoxLayout;
    // The buttons first go into a throwaway layout. The loop below places them in the grids beside
    // their pictures.
    optQType = options({S("中央差分"), S("今回流量のみ")}, "optQType", flowOptions);
    auto *volume = new QGroupBox(S("容量計算式"), this);
    auto *v = new QGridLayout(volume);
    auto *volumeOptions = new QVBoxLayout;
    optVType = options({S("錐台"), S("柱体")}, "optVType", volumeOptions);
    using K = OptionPicture::Kind;
    const std::pair<QButtonGroup *, std::array<K, 2>> pictured[] = {
        {optQType, {K::CentralDifference, K::CurrentOnly}}, {optVType, {K::Frustum, K::Prism}}};
    for (const auto &[group, kinds] : pictured) {
        // Row i of the group's grid holds button id i + 1 in column 0 and its picture in column 1.
        QGridLayout *grid = group == optQType ? f : v;
        for (int i = 0; i < 2; ++i) {
            grid->addWidget(group->button(i + 1), i, 0);
            auto *pic = new OptionPicture(kinds[size_t(i)], this);
            pic->setObjectName(group == optQType ? S("picQType(%1)").arg(i)
                                                 : S("picVtype(%1)").arg(i));
            grid->addWidget(pic, i, 1);
            // group and i are captured by value. A click on the picture goes through the button's
            // click(), so it runs the same chain as clicking the button itself.
            connect(pic, &OptionPicture::clicked, this,
                    [group, i] { group->button(i + 1)->click(); });
        }
    }
    // The throwaway layouts are no longer needed once the buttons are in the grids. Deleting a
    // layout does not delete its widgets.
    delete flowOptions;
    delete volumeOptions;
    auto *note = new QLabel(S("　流入出流量を前回流量と今回流量の平均値で扱うか、今回流量だけで扱う"
                              "かを選択します。中央差分が一般的です。"),
                            this);
    note->setWordWrap(true);
    // The note sits in row 2 and spans both columns, below the two option rows.
    f->addWidget(note, 2, 0, 1, 2);
    // This caption sits under the pictures' column.
    v->addWidget(new QLabel(S("形状イメージ"), this), 2, 1);
    // --- finer routing
    auto *finer = new QGroupBox(S("細分計算"), this);
    auto *fl = new QVBoxLayout(finer);
    chkSaibun = check("chkSaibun", S("流達時間を細分して計算する(&S)"));
    chkSaibun->setProperty("prompt", S("各計算時間を、剛性が 0.5 以下（今回流量のみでは 0.25 以下）になる数に分割して計算します。"));
    auto *finerNote = new QLabel(S("　池に対して時間刻みが大きいと（小さな池、大きなオリフィス、長い"
                                   "流達時間）、水位が計算時間ごとに上下に振れます。細分計算では各"
                                   "計算時間を分割して同じ式で計算し、結果は流達時間ごとに表示しま"
                                   "す。最大値は分割した各時刻の中の最大です。"),
                                 this);
    finerNote->setWordWrap(true);
    fl->addWidget(chkSaibun);
    fl->addWidget(finerNote);
    c->addWidget(flow);
    c->addWidget(volume);
    c->addWidget(finer);
    c->addStretch();
    return calc;
}

QWidget *frmOption::printTab()
{
    // --- "印刷"
    auto *print = new QWidget;
    auto *p = new QVBoxLayout(print);
    chkNoPrSShgn = check("chkNoPrSShgn", S("一般調整池の ｢貯留施設諸元｣ を印刷しない"));
    chkNoKouuKyodo = check("chkNoKouuKyodo", S("備考欄の降雨強度を印刷しない"));
    chkNoQinList =
        check("chkNoQinList", S("流入量一覧表を印刷しない （［一定］以外の外部流入量があるとき）"));
    chkNoQoutList = check("chkNoQoutList", S("放出量一覧表を印刷しない　（複数ｵﾘﾌｨｽのとき）"));
    chkExplainText = check("chkExplainText", S("グラフの引き出しに説明文字を付加する。"));
    p->addWidget(chkNoPrSShgn);
    // chkNoKouuKyodo is indented because applyEnabling disables it whenever chkNoPrSShgn is
    // ticked.
    auto *indent = new QHBoxLayout;
    indent->addSpacing(24);
    indent->addWidget(chkNoKouuKyodo);
    p->addLayout(indent);
    for (QWidget *w : {chkNoQinList, chkNoQoutList, chkExplainText})
        p->addWidget(w);
    p->addStretch();
    return print;
}

void frmOption::loadDraft(const CaseData &c)
{
    // The two per-user settings come from settings, not from the case. Everything else comes from
    // c.Options.
    txtDefoultFolder->setText(settings::DefaultPath());
    chkAutoPreview->setChecked(settings::AutoPreview());
    const CaseOptions &o = c.Options;
    chkOneArea->setChecked(o.OneArea);
    chkAutoAdjustT->setChecked(o.AjustT);
    chkInpBunsu->setChecked(o.InpBunsu);
    chkChojikan->setChecked(o.TChojkn);
    chkNoPrSShgn->setChecked(o.NPShgn);
    chkNoKouuKyodo->setChecked(o.Nkoukyd);
    chkNoQinList->setChecked(o.NQiLst);
    chkNoQoutList->setChecked(o.NQoLst);
    chkExplainText->setChecked(o.ExpTxt);
    chkSaibun->setChecked(o.Saibun);
    SelectPosition(optTcKeta, TcKetaOption(o.TcKeta));
    // The stored enum value is used as the button position directly. A value outside 1–5 selects
    // 指定なし.
    SelectPosition(optHKijun, int(o.HKijun));
    txtKjnMoji->setText(o.HkMoj);
    SelectPosition(optQType, int(o.Qtype));
    SelectPosition(optVType, int(o.Vtype));
    // This runs once everything is set, because the setChecked calls above trigger none of the
    // click handlers.
    applyEnabling();
    tabs->setCurrentIndex(0);
}

void frmOption::applyEnabling()
{
    // The symbol box is enabled only while the 任意 button, whose id is the UserText code, is
    // checked.
    EnableControls(optHKijun->checkedId() == CodeValue(HeightReference::UserText), {txtKjnMoji});
    // The rainfall-intensity line belongs to the facility-data print, so it is only offered while
    // that print is on.
    chkNoKouuKyodo->setEnabled(!chkNoPrSShgn->isChecked());
}

void frmOption::StoreOptions(CaseOptions &o)
{
    // The per-user settings are written on every call, including the call from CheckOptionStatus
    // on a scratch copy.
    settings::SetDefaultPath(txtDefoultFolder->text());
    settings::SetAutoPreview(chkAutoPreview->isChecked());
    o.OneArea = chkOneArea->isChecked();
    o.AjustT = chkAutoAdjustT->isChecked();
    o.InpBunsu = chkInpBunsu->isChecked();
    o.TChojkn = chkChojikan->isChecked();
    o.NPShgn = chkNoPrSShgn->isChecked();
    o.Nkoukyd = chkNoKouuKyodo->isChecked();
    o.NQiLst = chkNoQinList->isChecked();
    o.NQoLst = chkNoQoutList->isChecked();
    o.ExpTxt = chkExplainText->isChecked();
    o.Saibun = chkSaibun->isChecked();
    o.TcKeta = TcKetaOfOption(optTcKeta->checkedId());
    // The checked ids are cast straight back to the enums, which relies on each button id being
    // its code value.
    o.HKijun = HeightReference(optHKijun->checkedId());
    o.HkMoj = txtKjnMoji->text();
    o.Qtype = FlowAveraging(optQType->checkedId());
    o.Vtype = SectionVolumeFormula(optVType->checkedId());
}

void frmOption::storeDraft(CaseData &draft)
{
    // The options are stored first, because CarryCatchment reads the new OneArea.
    StoreOptions(draft.Options);
    CarryCatchment(draft);
}

void CarryCatchment(CaseData &c)
{
    InitialData &d = c.Initial;
    // The table rows are capped at MaxSubCatchments.
    const int rows = std::min(d.AreaCount, MaxSubCatchments);
    if (c.Options.OneArea) {
        // In one-area mode nothing is carried when either single value is already entered or the
        // table has no rows.
        if (d.Area > 0 || d.FOut > 0 || rows <= 0)
            return;
        for (int k = 0; k < rows; ++k)
            if (!d.Areas[size_t(k)].isNumber() || !d.FOuts[size_t(k)].isNumber())
                return; // a cell that is no number: nothing to carry over
        // The aggregate is computed on a copy with OneArea cleared, so the table rows are summed
        // while c itself keeps the one-area option.
        const Catchment total = AggregateCatchment([&] {
            CaseData table = c;
            table.Options.OneArea = false;
            return table;
        }());
        // When the aggregate reports a division by zero, both single values stay blank.
        if (total.divisionByZero)
            return;
        d.Area = total.TotalArea;
        d.FOut = total.RunoffCoef;
    } else if (CountAreaRows(d) == 0 && (d.Area > 0 || d.FOut > 0)) {
        if (d.Area > 0)
            d.Areas[0] = Cell{d.Area, {}};
        if (d.FOut > 0)
            d.FOuts[0] = Cell{d.FOut, {}};
        d.AreaCount = 1;
    }
}

bool frmOption::CheckDefaultFolder()
{
    const QString folder = txtDefoultFolder->text().trimmed();
    // The first check passes 0 as the style and shows nothing. An empty text passes.
    if (folder.isEmpty() || kx::EffectiveFolder(folder, 0))
        return true;
    tabs->setCurrentIndex(0);
    // The failing check is repeated with the hand icon so that the library shows its message. Its
    // result is what this function returns.
    const bool ok = kx::EffectiveFolder(folder, kx::MB_ICONHAND);
    txtDefoultFolder->setFocus();
    return ok;
}

bool frmOption::CheckOptionStatus(int mode)
{
    // The check runs on a copy of the case that carries the controls' options, so the case itself
    // stays unchanged.
    CaseData scratch = mainWindow().caseData();
    StoreOptions(scratch.Options);
    ClearErrorTip();
    const CheckResult r = CheckOptions(scratch);
    // Only field 2, the height symbol, is reported here. Any other finding counts as no error
    // shown.
    if (r.field != 2)
        return false;
    tabs->setCurrentIndex(0);
    // If the symbol box is disabled, no balloon can point at it, and false is returned.
    if (!txtKjnMoji->isEnabled())
        return false;
    ShowErrorTip(mode, txtKjnMoji, r.message);
    return true;
}

bool frmOption::checkDraft()
{
    // An options error that was shown counts as a failure, like a bad folder. The folder is
    // checked first.
    return CheckDefaultFolder() && !CheckOptionStatus(2);
}

void frmOption::SetAsDefault()
{
    RunUpdate(); // whether or not its checks pass, the template takes the case's options
    const TemplateOutcome written = WriteCaseTemplate(
        templateFiles, mainWindow().caseData().Options, TemplateScope::AllOptions);
    if (!written.written())
        PrgMsgBox(TemplateRefusal(written), kx::MB_ICONHAND);
}

QString frmOption::HelpPage() const
{
    // The sections follow the order of the tabs.
    static const char *const sections[] = {"#general", "#calc", "#print"};
    // The clamp keeps the index inside the array. An index of -1, with no current tab, maps to
    // #general.
    const int tab = std::clamp(tabs->currentIndex(), 0, 2);
    return InputWindow::HelpPage() + QLatin1String(sections[tab]);
}

void RegisterOptionsWindow()
{
    RegisterInputWindow(S("Option"), [](frmMain &m) { return new frmOption(m); });
}

} // namespace ruziv::shell
