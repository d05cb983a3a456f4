// The streaming JSON writer: separators, string escapes and shortest round-trip numbers.
#include "jsonwriter.h"

#include <charconv>
#include <cmath>

namespace ruziv {

QByteArray ShortestNumber(double v)
{
    if (!std::isfinite(v))
        return QByteArrayLiteral("null");
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

void JsonWriter::separate()
{
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!hasElement.empty()) {
        if (hasElement.back())
            out += ',';
        hasElement.back() = true;
    }
    if (lineBreak) {
        out += '\n';
        lineBreak = false;
    }
}

void JsonWriter::beginObject()
{
    separate();
    out += '{';
    hasElement.push_back(false);
}

void JsonWriter::endObject()
{
    hasElement.pop_back();
    if (lineBreak) {
        out += '\n';
        lineBreak = false;
    }
    out += '}';
}

void JsonWriter::beginArray()
{
    separate();
    out += '[';
    hasElement.push_back(false);
}

void JsonWriter::endArray()
{
    hasElement.pop_back();
    out += ']';
}

void JsonWriter::key(const QString &name)
{
    value(name);
    out += ':';
    afterKey = true;
}

void JsonWriter::value(double v)
{
    separate();
    out += ShortestNumber(v);
}

void JsonWriter::value(int v)
{
    separate();
    out += QByteArray::number(v);
}

void JsonWriter::value(const QString &v)
{
    separate();
    out += '"';
    for (const char c : v.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void JsonWriter::boolean(bool v)
{
    separate();
    out += v ? "true" : "false";
}

void JsonWriter::null()
{
    separate();
    out += "null";
}

void JsonWriter::newline()
{
    lineBreak = true;
}

} // namespace ruziv
