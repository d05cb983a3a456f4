// The streaming JSON writer: separators, string escapes and shortest round-trip numbers.
#include "jsonwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ruziv {

namespace {

// Writes the shortest decimal text that reads back as exactly v ("0.1", "1e-05"), "null" when
// not finite, at `to` (room for 32 characters); the end of what it wrote.
char *WriteShortest(char *to, double v)
{
    if (!std::isfinite(v)) {
        std::memcpy(to, "null", 4);
        return to + 4;
    }
    return std::to_chars(to, to + 32, v).ptr;
}

// The piece a writer with a sink hands over at a time.
constexpr qsizetype PieceSize = 16 * 1024;

} // namespace

JsonWriter::JsonWriter(JsonSink s) : sink(std::move(s))
{
    out.resize(PieceSize);
}

void JsonWriter::reserve(qsizetype characters)
{
    // With a sink the buffer only ever holds one piece, so reserving is skipped there; otherwise
    // the buffer only grows, never shrinks.
    if (!sink && characters > out.size())
        out.resize(characters);
}

void JsonWriter::handOver()
{
    // After one failed hand-over no further pieces go to the sink, but `used` is still reset so
    // the buffer keeps being reused; finish() reports the failure.
    if (used > 0 && !sinkFailed)
        sinkFailed = !sink(out.constData(), used);
    used = 0;
}

char *JsonWriter::room(qsizetype characters)
{
    // With a sink the full buffer is handed over first; the buffer grows only when the request
    // still does not fit, to at least double plus 256 (16384 grows to 33024).
    if (used + characters > out.size()) {
        if (sink)
            handOver();
        if (used + characters > out.size())
            out.resize(std::max(used + characters, 2 * out.size() + 256));
    }
    return out.data() + used;
}

bool JsonWriter::finish()
{
    put('\n');
    handOver();
    return !sinkFailed;
}

void JsonWriter::put(const char *text, qsizetype length)
{
    std::memcpy(room(length), text, size_t(length));
    used += length;
}

QByteArray JsonWriter::document()
{
    put('\n');
    // The buffer is cut to the text and returned, so no more may be written after this.
    out.resize(used);
    return out;
}

void JsonWriter::separate()
{
    // A value right after its key follows the colon directly, with no comma and no line break.
    if (afterKey) {
        afterKey = false;
        return;
    }
    // A comma goes before every element of an open container except its first; a top-level value
    // has no container and gets none.
    if (!hasElement.empty()) {
        if (hasElement.back())
            put(',');
        hasElement.back() = true;
    }
    // The pending line break comes after the comma, so the new line starts with the element.
    if (lineBreak) {
        put('\n');
        lineBreak = false;
    }
}

void JsonWriter::beginObject()
{
    separate();
    put('{');
    hasElement.push_back(false);
}

void JsonWriter::endObject()
{
    hasElement.pop_back();
    // A pending line break also goes before a closing brace; endArray() does not do this.
    if (lineBreak) {
        put('\n');
        lineBreak = false;
    }
    put('}');
}

void JsonWriter::beginArray()
{
    separate();
    put('[');
    hasElement.push_back(false);
}

void JsonWriter::endArray()
{
    hasElement.pop_back();
    put(']');
}

void JsonWriter::key(const QString &name)
{
    // The name is written as a string value so that it gets the member's comma; afterKey then
    // keeps the value that follows from getting another.
    value(name);
    put(':');
    afterKey = true;
}

void JsonWriter::value(double v)
{
    separate();
    // WriteShortest does not move `used`, so it is set from the end pointer it returns.
    used = WriteShortest(room(32), v) - out.constData();
}

void JsonWriter::values(const double *v, qsizetype count)
{
    if (count <= 0)
        return;
    // Only the first element goes through separate(); the others get their comma directly, and 33
    // characters is that comma plus the 32 that WriteShortest may use.
    value(v[0]);
    for (qsizetype k = 1; k < count; ++k) {
        char *at = room(33);
        *at = ',';
        used = WriteShortest(at + 1, v[k]) - out.constData();
    }
}

void JsonWriter::value(int v)
{
    separate();
    char *at = room(16);
    // An int takes at most 11 characters ("-2147483648"), well within the 16 requested.
    used = std::to_chars(at, at + 16, v).ptr - out.constData();
}

void JsonWriter::value(const QString &v)
{
    separate();
    put('"');
    const QByteArray utf8 = v.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            put('\\');
            put(c);
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            put("\\u00", 4);
            put(hex[u >> 4]);
            put(hex[u & 15]);
        } else {
            put(c);
        }
    }
    put('"');
}

void JsonWriter::boolean(bool v)
{
    separate();
    v ? put("true", 4) : put("false", 5);
}

void JsonWriter::null()
{
    separate();
    put("null", 4);
}

void JsonWriter::newline()
{
    // This only sets a flag; the next separate() or endObject() writes the newline.
    lineBreak = true;
}

} // namespace ruziv
