// Renders the program's icon (desktop/ruziv.svg) into the PNG sizes of the desktop's icon theme
// at build time: OUT_DIR/<size>x<size>/ruziv.png.
//   ruziv-makeicons ICON.svg OUT_DIR SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// The offscreen platform must be set before QGuiApplication is created, so the tool runs without a
// display. It exits with 2 for a wrong argument count and with 1 for an unreadable SVG or the
// first failed write. Each size is parsed with atoi. The SVG is drawn over the whole square image
// on a transparent background.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: ruziv-makeicons ICON.svg OUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "ruziv-makeicons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int k = 3; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        const QString folder = QStringLiteral("%1x%1").arg(size);
        if (!out.mkpath(folder) ||
            !image.save(out.filePath(folder + QStringLiteral("/ruziv.png")))) {
            std::fprintf(stderr, "ruziv-makeicons: cannot write the %d px icon\n", size);
            return 1;
        }
    }
    return 0;
}
