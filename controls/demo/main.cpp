// A small input window with several numeric fields and one error balloon, for trying the
// controls by hand. --screenshot FILE types a bad value, moves the focus on, and saves the
// window with its balloon as a picture; --field NAME and --text TEXT choose what is typed,
// --compact makes the window as low as it goes.
#include "controls/errortipbox.h"
#include "controls/numberbox.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

struct FieldDef {
    const char *name;
    const char *label;
    const char *format;
    double min;
    double max;
    const char *number;
};

// Fields of an initial-data window with their display patterns and ranges.
const FieldDef Fields[] = {
    {"nmbKesA", "流域面積 (ha)", "0.000", 0.001, 9999.999, "12.5"},
    {"nmbRyuC", "流出係数", "0.00", 0.01, 1.0, "0.9"},
    {"nmbQHry", "許容放流量 (m³/s)", "0.000", 0.0, 999.999, "0.85"},
    {"nmbRainT", "降雨継続時間 (hr)", "0", 1, 72, "24"},
    {"nmbTc", "流達時間 (分)", "0", 1, 60, "10"},
};

class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("初期データの入力 — kxcontrols demo"));
        auto *form = new QFormLayout;
        auto *title = new QLineEdit(QStringLiteral("○○地区 調整池"), this);
        title->setObjectName(QStringLiteral("txtTitl"));
        form->addRow(QStringLiteral("タイトル"), title);
        for (const FieldDef &d : Fields) {
            auto *box = new kx::NumberBox(this);
            box->setObjectName(QString::fromLatin1(d.name));
            box->setFormatType(QString::fromLatin1(d.format));
            box->setMinNumber(d.min);
            box->setMaxNumber(d.max);
            box->setPermissionEmpty(false);
            box->setErrorTipBox(QStringLiteral("ErrorTipBox"));
            box->setNumber(QString::fromLatin1(d.number));
            form->addRow(QString::fromUtf8(d.label), box);
        }
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        cancel->setProperty("tag", QStringLiteral("Cancel"));
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addStretch();
        auto *outer = new QHBoxLayout(this);
        outer->addLayout(form, 1);
        outer->addLayout(buttons);
        // The balloon is created last so that it lies above the fields.
        m_balloon = new kx::ErrorTipBox(this);
        m_balloon->setObjectName(QStringLiteral("ErrorTipBox"));
        m_balloon->setAlignment(kx::ErrorTipBox::kxcCenter);
        resize(480, 320);
    }

    // Types text into the field and moves the focus to the next control, as a user would.
    void typeAndLeave(const QString &field, const QString &text)
    {
        auto *box = findChild<kx::NumberBox *>(field);
        if (!box) {
            std::fprintf(stderr, "no field %s\n", qPrintable(field));
            return;
        }
        box->setFocus(Qt::TabFocusReason);
        box->textBox()->selectAll();
        box->textBox()->insert(text);
        focusNextChild();
    }

    kx::ErrorTipBox *balloon() const { return m_balloon; }

private:
    kx::ErrorTipBox *m_balloon = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("screenshot"),
                      QStringLiteral("Save the window to FILE and quit."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("field"),
                      QStringLiteral("Field to type into (default nmbRyuC)."),
                      QStringLiteral("NAME"), QStringLiteral("nmbRyuC")});
    parser.addOption({QStringLiteral("text"), QStringLiteral("Text to type (default 1.5)."),
                      QStringLiteral("TEXT"), QStringLiteral("1.5")});
    parser.addOption({QStringLiteral("compact"),
                      QStringLiteral("Make the window as low as it goes (the balloon of the last "
                                     "field then opens upwards).")});
    parser.process(app);

    DemoWindow window;
    if (parser.isSet(QStringLiteral("compact")))
        window.resize(window.width(), window.minimumSizeHint().height());
    window.show();
    window.activateWindow();
    if (!parser.isSet(QStringLiteral("screenshot")))
        return app.exec();

    const QString file = parser.value(QStringLiteral("screenshot"));
    QTimer::singleShot(300, &window, [&] {
        window.activateWindow();
        window.typeAndLeave(parser.value(QStringLiteral("field")),
                            parser.value(QStringLiteral("text")));
        QTimer::singleShot(300, &window, [&] {
            const bool saved = window.grab().save(file);
            std::printf("balloon owner: %s, message: %s\n",
                        qPrintable(window.balloon()->ErrorTipBoxOwner()),
                        qPrintable(window.balloon()->Caption().replace(QLatin1Char('\n'),
                                                                       QLatin1Char('|'))));
            app.exit(saved ? 0 : 2);
        });
    });
    return app.exec();
}
