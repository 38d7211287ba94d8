// Build step: writes a PNG's pixels as the program shows them, so that the
// start-up maps them instead of decoding: width and height as two 32-bit
// little-endian words, then the rows of 32-bit ARGB pixels, tightly packed.
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_to_pixels picture.png out.argb32\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()), static_cast<std::uint32_t>(image.height())};
    bool ok = out.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
    for (int y = 0; ok && y < image.height(); ++y) {
        const qint64 row = qint64{image.width()} * 4;
        ok = out.write(reinterpret_cast<const char *>(image.constScanLine(y)), row) == row;
    }
    return ok && out.flush() ? 0 : 1;
}
