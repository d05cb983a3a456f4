// The file-dialog control: what ShowOpen and ShowSave offer (filters, preselected filter by the
// default extension, folder and title), what a cancel leaves in FileName, and a chosen name.
#include "controls/kolvexcommondialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kx;

namespace {

// Runs act on the file dialog as soon as it is open (the Show calls are modal).
void OnDialog(std::function<void(QFileDialog *)> act)
{
    // The timer has no parent and polls every 10 ms because the Show call blocks until the dialog
    // closes; it removes itself with deleteLater once the dialog is found.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // activeModalWidget gives null or some other widget until the file dialog is up;
        // qobject_cast turns both into null.
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            // Stopping first means act runs once only, even if the dialog stays open across later
            // ticks.
            poll->stop();
            poll->deleteLater();
            act(d);
        }
    });
    poll->start(10);
}

} // namespace

class KolvexCommonDialogTest : public QObject {
    Q_OBJECT
private slots:
    void openOffersAllFilesWithoutFilter();
    void cancelledSaveLeavesFileNameEmpty();
    void saveSelectsTheFilterOfTheDefaultExtension();
    void savedNameGetsTheDefaultExtension();
};

void KolvexCommonDialogTest::openOffersAllFilesWithoutFilter()
{
    QWidget window;
    KolvexCommonDialog dlg(&window);
    QTemporaryDir dir;
    // With no filter set, the dialog is expected to offer a single all-files filter.
    dlg.Filter.clear();
    dlg.InitDir = dir.path();
    dlg.DialogTitle = QStringLiteral("ファイルを開く");
    dlg.flags = 4;
    QStringList filters;
    QString title, folder;
    // Values are captured by reference and compared only after ShowOpen returns, since a failed
    // QCOMPARE inside the lambda would only return from the lambda.
    OnDialog([&](QFileDialog *d) {
        filters = d->nameFilters();
        title = d->windowTitle();
        folder = d->directory().absolutePath();
        // Rejecting closes the modal dialog, which lets ShowOpen return.
        d->reject();
    });
    dlg.ShowOpen();
    QCOMPARE(filters, QStringList{QStringLiteral("すべてのﾌｧｲﾙ (*)")});
    QCOMPARE(title, QStringLiteral("ファイルを開く"));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(dlg.FileName, QString());
}

void KolvexCommonDialogTest::cancelledSaveLeavesFileNameEmpty()
{
    KolvexCommonDialog dlg;
    // The previous name is offered preselected in the dialog, yet a cancel still leaves FileName
    // empty.
    dlg.FileName = QStringLiteral("前の名前.skd");
    QString offered;
    OnDialog([&](QFileDialog *d) {
        // value(0) gives an empty string instead of failing when nothing is selected.
        offered = d->selectedFiles().value(0);
        d->reject();
    });
    dlg.ShowSave();
    QVERIFY(offered.endsWith(QStringLiteral("前の名前.skd")));
    QCOMPARE(dlg.FileName, QString());
}

void KolvexCommonDialogTest::saveSelectsTheFilterOfTheDefaultExtension()
{
    KolvexCommonDialog dlg;
    // Filter holds description and pattern pairs split by '|'; DefaultExt csv should preselect the
    // description of the second pair.
    dlg.Filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|CSVﾌｧｲﾙ (*.csv)|*.csv");
    dlg.DefaultExt = QStringLiteral("csv");
    dlg.flags = 4098;
    QString selected;
    OnDialog([&](QFileDialog *d) {
        selected = d->selectedNameFilter();
        d->reject();
    });
    dlg.ShowSave();
    QCOMPARE(selected, QStringLiteral("CSVﾌｧｲﾙ (*.csv)"));
}

void KolvexCommonDialogTest::savedNameGetsTheDefaultExtension()
{
    QTemporaryDir dir;
    KolvexCommonDialog dlg;
    dlg.Filter = QStringLiteral("ｹｰｽﾌｧｲﾙ (*.skd)|*.skd");
    dlg.DefaultExt = QStringLiteral("skd");
    dlg.InitDir = dir.path();
    dlg.flags = 4098;
    OnDialog([&](QFileDialog *d) {
        // A bare name with no extension; accept is called by name through the meta-object.
        d->selectFile(QStringLiteral("調整池A"));
        QMetaObject::invokeMethod(d, "accept");
    });
    dlg.ShowSave();
    // The result is the full path inside InitDir with the default extension appended to the typed
    // name.
    QCOMPARE(dlg.FileName, QDir(dir.path()).absoluteFilePath(QStringLiteral("調整池A.skd")));
}

QTEST_MAIN(KolvexCommonDialogTest)
#include "kolvexcommondialog_test.moc"
