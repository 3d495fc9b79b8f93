// icon-render SVG SIZE OUT.png: draws an icon at one of the sizes the desktop's icon
// theme asks for, so the SVG stays the only drawing of each icon.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // A build step never has a screen to draw on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int size = 0;
    const char* sizeText = argc == 4 ? argv[2] : "";
    const char* sizeEnd = sizeText + std::strlen(sizeText);
    const auto [end, error] = std::from_chars(sizeText, sizeEnd, size);
    if (argc != 4 || error != std::errc() || end != sizeEnd || size < 1 || size > 1024) {
        std::fputs("Gebruik: icon-render ICOON.svg GROOTTE UIT.png\n", stderr);
        return 1;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "icon-render: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon-render: %s kan niet worden geschreven\n", argv[3]);
        return 1;
    }
    return 0;
}
