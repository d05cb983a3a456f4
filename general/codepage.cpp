// CP932 conversion through iconv.
#include "codepage.h"

#include <QList>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace kx {

namespace {

// Converts one buffer; on an unconvertible sequence writes `substitute` in the target code and
// skips `skip` input bytes.
QByteArray Convert(const char *to, const char *from, const QByteArray &in, int skip,
                   const QByteArray &substitute)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char buf[4096];
    while (srcLeft > 0) {
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, int(sizeof buf - dstLeft));
        if (rc == size_t(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL: substitute and step over one input unit
            out.append(substitute);
            size_t step = std::min(size_t(skip), srcLeft);
            src += step;
            srcLeft -= step;
        }
    }
    char *dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, int(sizeof buf - dstLeft));
    iconv_close(cd);
    return out;
}

} // namespace

QByteArray ToShiftJis(const QString &text)
{
    // UTF-32 input so that a character is always one 4-byte unit to step over.
    QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    return Convert("CP932", "UTF-32LE", in, 4, "?");
}

QString FromShiftJis(const QByteArray &bytes)
{
    QByteArray utf8 = Convert("UTF-8", "CP932", bytes, 1, "\xEF\xBF\xBD");
    return QString::fromUtf8(utf8);
}

} // namespace kx
