// The plain rules of the run state: recent files, valid initial data, the name Save As proposes
// and what of the window placement is stored.
#include "app/shell/runstate.h"

#include <QTest>

using namespace ruziv;
using namespace ruziv::shell;

// Tests the run-state helper functions directly, with no window.
class RunStateTest : public QObject {
    Q_OBJECT
private slots:
    void recentFilesKeepSixWithoutDuplicates()
    {
        QStringList list;
        // Eight adds with a limit of six: the newest, case8, comes first, and case1 and case2 fall
        // off the end.
        for (int i = 1; i <= 8; ++i)
            list = AddRecentFile(list, QStringLiteral("/d/case%1.skd").arg(i));
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.first(), QStringLiteral("/d/case8.skd"));
        QCOMPARE(list.last(), QStringLiteral("/d/case3.skd"));
        // A path already in the list is not duplicated; the other five keep their order, so the
        // size stays 6.
        list = AddRecentFile(list, QStringLiteral("/d/case5.skd")); // reopened: moves to the top
        QCOMPARE(list, QStringList({"/d/case5.skd", "/d/case8.skd", "/d/case7.skd", "/d/case6.skd",
                                    "/d/case4.skd", "/d/case3.skd"}));
    }

    // Each caption uses the base folder "/data/ponds". Paths under it are shown relative to it,
    // and a short path elsewhere is shown whole. Long paths lose leading folders to "…", but the
    // file name is never cut. A single "&" is doubled so the menu shows it rather than making it
    // an access key.
    void recentFileCaptionIsNumberedAndShort_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::newRow("in the data folder") << "/data/ponds/緑ヶ丘.skd"
                                            << "&2 緑ヶ丘.skd";
        QTest::newRow("below it") << "/data/ponds/2026/b2.skd"
                                  << "&2 2026/b2.skd";
        QTest::newRow("elsewhere, short") << "/work/b2_typed.skd"
                                          << "&2 /work/b2_typed.skd";
        QTest::newRow("deep: folders give way to …")
            << "/srv/projects/2026/river-basin/eastern-district/ponds/b2_typed.skd"
            << "&2 …/eastern-district/ponds/b2_typed.skd";
        QTest::newRow("a long name stays whole")
            << "/srv/a/an-unusually-long-case-file-name-for-the-menu.skd"
            << "&2 …/an-unusually-long-case-file-name-for-the-menu.skd";
        QTest::newRow("ampersand is no access key") << "/srv/A&B.skd"
                                                    << "&2 /srv/A&&B.skd";
    }
    void recentFileCaptionIsNumberedAndShort()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        // The number 2 becomes the "&2 " prefix every row expects.
        QCOMPARE(RecentFileCaption(2, path, QStringLiteral("/data/ponds")), caption);
    }

    void validInitialData_data()
    {
        QTest::addColumn<int>("QTim");
        QTest::addColumn<double>("Qpch");
        QTest::addColumn<FacilityType>("FcType");
        QTest::addColumn<bool>("valid");
        QTest::newRow("pond of 24 h, tc 10 min") << 24 << 10.0 << FacilityType::GeneralPond << true;
        QTest::newRow("storage pipe") << 24 << 10.0 << FacilityType::StoragePipe << true;
        QTest::newRow("no rainfall duration") << 0 << 10.0 << FacilityType::GeneralPond << false;
        // A Qpch of 0.4 rounds to 0 and is rejected, while 0.5 rounds up to 1 and passes.
        QTest::newRow("tc rounds to zero") << 24 << 0.4 << FacilityType::GeneralPond << false;
        QTest::newRow("tc 0.5 rounds up to 1") << 24 << 0.5 << FacilityType::GeneralPond << true;
        QTest::newRow("facility not chosen") << 24 << 10.0 << FacilityType::NotSelected << false;
    }
    void validInitialData()
    {
        QFETCH(int, QTim);
        QFETCH(double, Qpch);
        QFETCH(FacilityType, FcType);
        QFETCH(bool, valid);
        CaseData c;
        c.Initial.QTim = QTim;
        c.Initial.Qpch = Qpch;
        c.Initial.FcType = FcType;
        QCOMPARE(InitialDataValid(c), valid);
    }

    // The title is proposed only while the case is untitled. Without a title, the path's base name
    // "NewData" is used. Once the case is titled, the saved file's name "old" wins even if a title
    // exists.
    void saveAsProposesTitleOnlyForUntitledNewData()
    {
        CaseData c;
        c.Initial.Titl = QStringLiteral("1号調整池");
        RunState s;
        s.CasePath = QStringLiteral("/tmp/NewData.skd");
        s.CaseIsUntitled = true;
        QCOMPARE(ProposedSaveName(s, c), QStringLiteral("1号調整池"));
        c.Initial.Titl.clear();
        QCOMPARE(ProposedSaveName(s, c), QStringLiteral("NewData"));
        c.Initial.Titl = QStringLiteral("1号調整池");
        s.CaseIsUntitled = false;
        s.CasePath = QStringLiteral("/d/old.skd");
        QCOMPARE(ProposedSaveName(s, c), QStringLiteral("old"));
    }

    void placementStored()
    {
        // A rectangle of x 600, y 150, width 12000 and height 9000, so the stored width should be
        // 12000.
        const QRect twips(600, 150, 12000, 9000);
        const PlacementValues minimised = PlacementToStore(1, twips);
        // State 1 stores neither state nor geometry; state 2 stores only its state; state 0 stores
        // both.
        QVERIFY(!minimised.storeState && !minimised.storeGeometry);
        const PlacementValues maximised = PlacementToStore(2, twips);
        QVERIFY(maximised.storeState && !maximised.storeGeometry);
        QCOMPARE(maximised.state, 2);
        const PlacementValues normal = PlacementToStore(0, twips);
        QVERIFY(normal.storeState && normal.storeGeometry);
        QCOMPARE(normal.state, 0);
        QCOMPARE(normal.width, 12000);
    }

    void changeFlags()
    {
        RunState s;
        // Marking one window tag changed is enough for CaseChanged to report a change.
        s.SetChanged(QStringLiteral("Keijo"));
        s.ResultSaved = s.SchemaUpgraded = true;
        QVERIFY(s.CaseChanged());
        // ClearChangeFlags also resets ResultSaved and SchemaUpgraded, not just the per-window
        // flags.
        s.ClearChangeFlags();
        QVERIFY(!s.CaseChanged() && !s.ResultSaved && !s.SchemaUpgraded);
    }
};

// Runs without a GUI application, as nothing here creates a widget.
QTEST_GUILESS_MAIN(RunStateTest)
#include "runstate_test.moc"
