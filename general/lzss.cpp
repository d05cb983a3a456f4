// LZSS compressed resources.
#include "lzss.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <vector>

namespace kx {

namespace {
constexpr int WindowSize = 4096;
constexpr int WindowStart = 4078; // write position of the first byte
// A reference stores its length minus 3 in four bits, so lengths run from 3 to 18.
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
constexpr int MaxChainSteps = 512; // candidates tried per position when packing
} // namespace

QByteArray DecodeLZ(const QByteArray &buf)
{
    // Fewer than four bytes cannot hold the size header.
    if (buf.size() < 4)
        return {};
    const auto *in = reinterpret_cast<const unsigned char *>(buf.constData());
    const qsizetype inSize = buf.size();
    const quint32 size =
        quint32(in[0]) | quint32(in[1]) << 8 | quint32(in[2]) << 16 | quint32(in[3]) << 24;
    // Each input byte yields at most MaxMatch/2 output bytes: a larger size is a damaged header.
    if (quint64(size) > quint64(inSize) * MaxMatch)
        return {};
    QByteArray out;
    out.reserve(qsizetype(size));
    std::array<unsigned char, WindowSize> window{};
    int w = WindowStart;
    qsizetype i = 4;
    while (i < inSize) {
        // The flag bits are read from the least significant bit up: one bit for each following
        // item.
        unsigned flags = in[i++];
        // The inner loop also stops when input runs out, so a final group may hold fewer than
        // eight items.
        for (int bit = 0; bit < 8 && i < inSize; ++bit, flags >>= 1) {
            if (flags & 1) {
                const unsigned char c = in[i++];
                // A literal beyond the size in the header means the stream is damaged.
                if (quint32(out.size()) >= size)
                    return {};
                out.append(char(c));
                window[size_t(w)] = c;
                w = (w + 1) % WindowSize;
            } else {
                if (i + 1 >= inSize)
                    return {}; // cut inside a reference
                const int b1 = in[i++];
                const int b2 = in[i++];
                // The low 8 bits of the position come from b1 and the high 4 from the upper nibble
                // of b2. For b1 = 0x10 and b2 = 0x25, p = 16 + 512 = 528 and n = 5 + 3 = 8.
                int p = b1 + 256 * (b2 >> 4);
                const int n = (b2 & 15) + MinMatch;
                if (quint32(out.size()) + quint32(n) > size)
                    return {};
                // Bytes are copied one at a time, so a reference may read bytes that this same
                // copy has just written; this is how a short pattern repeats.
                for (int k = 0; k < n; ++k) {
                    const unsigned char c = window[size_t(p)];
                    out.append(char(c));
                    window[size_t(w)] = c;
                    w = (w + 1) % WindowSize;
                    p = (p + 1) % WindowSize;
                }
            }
        }
    }
    // A stream that ends before reaching its declared size is rejected.
    if (quint32(out.size()) != size)
        return {};
    return out;
}

QByteArray EncodeLZ(const QByteArray &data)
{
    const auto *d = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    QByteArray out;
    const quint32 size = quint32(n);
    out.append(char(size & 0xFF))
        .append(char(size >> 8 & 0xFF))
        .append(char(size >> 16 & 0xFF))
        .append(char(size >> 24 & 0xFF));
    // Hash chains over 3-byte prefixes of positions already packed.
    constexpr int HashSize = 1 << 14;
    // head holds the newest position for each hash, and prev links each position to the older one
    // with the same hash. Chains are therefore walked newest first.
    std::vector<qsizetype> head(HashSize, -1);
    std::vector<qsizetype> prev(size_t(n), -1);
    const auto hash = [&](qsizetype i) {
        // The hash reads three bytes, so callers only use it when i + 2 < n.
        return int((d[i] << 8 ^ d[i + 1] << 4 ^ d[i + 2]) & (HashSize - 1));
    };
    const auto insert = [&](qsizetype i) {
        if (i + 2 < n) {
            const int h = hash(i);
            prev[size_t(i)] = head[size_t(h)];
            head[size_t(h)] = i;
        }
    };
    qsizetype i = 0;
    while (i < n) {
        // A placeholder for the flag byte, filled in at the end of the group.
        const qsizetype flagPos = out.size();
        out.append('\0');
        unsigned char flags = 0;
        for (int bit = 0; bit < 8 && i < n; ++bit) {
            int bestLen = 0;
            qsizetype bestPos = 0;
            if (i + 2 < n) {
                int steps = 0;
                for (qsizetype a = head[size_t(hash(i))]; a >= 0 && steps < MaxChainSteps;
                     a = prev[size_t(a)], ++steps) {
                    // the referenced window slot must not have been written over since
                    if (i - a > WindowSize - MaxMatch)
                        break;
                    int len = 0;
                    // A match may run past i into the bytes it encodes. The decoder's byte-by-byte
                    // copy reproduces this.
                    while (len < MaxMatch && i + len < n && d[a + len] == d[i + len])
                        ++len;
                    if (len > bestLen) {
                        bestLen = len;
                        bestPos = a;
                        if (len == MaxMatch)
                            break;
                    }
                }
            }
            if (bestLen >= MinMatch) {
                // The decoder writes input byte 0 at window slot 4078, so input position bestPos
                // sits at (4078 + bestPos) mod 4096. For bestPos = 100 that is slot 82.
                const int p = int((WindowStart + bestPos) % WindowSize);
                out.append(char(p & 0xFF));
                out.append(char(((p >> 8) << 4) | (bestLen - MinMatch)));
                for (int k = 0; k < bestLen; ++k)
                    insert(i + k);
                i += bestLen;
            } else {
                flags |= char(1u << bit);
                out.append(char(d[i]));
                insert(i);
                ++i;
            }
        }
        out[flagPos] = char(flags);
    }
    return out;
}

bool DecodeLZString(const QByteArray &buf, const QString &OutFile)
{
    // QSaveFile writes to a temporary file and replaces OutFile on commit. A damaged stream still
    // produces an empty file.
    QFile::remove(OutFile);
    QSaveFile file(OutFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(DecodeLZ(buf));
    return file.commit();
}

bool DecodeLZFile(const QString &InFile, const QString &OutFile)
{
    QFile in(InFile);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    return DecodeLZString(bytes, OutFile);
}

} // namespace kx
