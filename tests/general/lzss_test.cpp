// The compressed-resource format: round trips through the packer, and damaged streams.
#include "general/lzss.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kx;

namespace {

QByteArray Sample(int kind, int size)
{
    QByteArray data;
    QRandomGenerator rng(quint32(kind * 7919 + size));
    for (int i = 0; i < size; ++i) {
        switch (kind) {
        case 0:
            data.append(char(rng.bounded(256)));
            break; // incompressible
        case 1:
            data.append(char('A' + (i / 7) % 5));
            break; // runs
        case 2:
            data.append(char(0));
            break; // zeros
        default:
            data.append("BM\x10\x20pond-frame-"[i % 16]);
            break; // repeating pattern
        }
    }
    return data;
}

} // namespace

TEST(Lzss, RoundTripsThroughThePacker)
{
    for (int kind = 0; kind < 4; ++kind) {
        for (int size : {0, 1, 2, 3, 17, 18, 19, 4095, 4096, 4097, 70000}) {
            const QByteArray data = Sample(kind, size);
            const QByteArray packed = EncodeLZ(data);
            ASSERT_EQ(DecodeLZ(packed), data) << "kind " << kind << " size " << size;
            if (kind == 2 && size > 100) {
                EXPECT_LT(packed.size(), size / 5);
            }
        }
    }
}

TEST(Lzss, DecodesAHandMadeStream)
{
    // "abcabcabc": three literals, then a reference to window 4078 of length 6 (overlapping).
    const QByteArray stream("\x09\x00\x00\x00\x07"
                            "abc"
                            "\xEE\xF3",
                            10);
    EXPECT_EQ(DecodeLZ(stream), QByteArray("abcabcabc"));
    // a reference into the zero-filled window before anything was written
    const QByteArray zeros("\x03\x00\x00\x00\x00\x00\x00", 7);
    EXPECT_EQ(DecodeLZ(zeros), QByteArray(3, '\0'));
}

TEST(Lzss, DamagedStreamsGiveNothing)
{
    const QByteArray data = Sample(3, 5000);
    const QByteArray packed = EncodeLZ(data);
    EXPECT_TRUE(DecodeLZ(QByteArray()).isEmpty());
    EXPECT_TRUE(DecodeLZ(packed.left(3)).isEmpty());
    // cut anywhere: never the full data, never out of bounds
    for (int cut = 4; cut < packed.size(); cut += 7)
        EXPECT_NE(DecodeLZ(packed.left(cut)), data);
    // a header that promises more than the stream can hold
    QByteArray huge = packed;
    huge[3] = char(0x7F);
    EXPECT_TRUE(DecodeLZ(huge).isEmpty());
    // a header that promises less than the stream unpacks to
    QByteArray shorter = packed;
    shorter[0] = char(quint8(shorter[0]) - 1);
    EXPECT_TRUE(DecodeLZ(shorter).isEmpty());
    // random bytes after a plausible header
    QRandomGenerator rng(42);
    for (int round = 0; round < 200; ++round) {
        QByteArray junk(4 + int(rng.bounded(300)), '\0');
        for (auto &c : junk)
            c = char(rng.bounded(256));
        junk[2] = 0;
        junk[3] = 0;
        const QByteArray out = DecodeLZ(junk);
        EXPECT_TRUE(out.isEmpty() || out.size() == (quint8(junk[0]) | quint8(junk[1]) << 8));
    }
}

TEST(Lzss, UnpacksIntoAFile)
{
    QTemporaryDir dir;
    const QByteArray data = Sample(1, 3000);
    const QString packedFile = dir.filePath(QStringLiteral("anim.lz"));
    const QString outFile = dir.filePath(QStringLiteral("anim.bin"));
    {
        QFile f(packedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(EncodeLZ(data));
    }
    ASSERT_TRUE(DecodeLZFile(packedFile, outFile));
    QFile out(outFile);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), data);
    EXPECT_FALSE(DecodeLZFile(dir.filePath(QStringLiteral("missing.lz")), outFile));
}
