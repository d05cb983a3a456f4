// A small streaming JSON writer for the JSON form of a case and the calculation outcome: numbers
// in their shortest round-trip form, so that a value read back is the same double.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace ruziv {

// Takes the next piece of the text; false when it could not be written (the writer then stops
// handing over pieces).
using JsonSink = std::function<bool(const char *data, qsizetype size)>;

class JsonWriter {
public:
    // Keeps the whole text (text(), document()).
    JsonWriter() = default;
    // Hands the text to sink in pieces and keeps only the piece being written, so that a long
    // output never lies in memory whole; finish() hands over the rest.
    explicit JsonWriter(JsonSink sink);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the current object.
    void key(const QString &name);
    void value(double v); // non-finite values are written as null
    // Elements of the open array, as value(double) writes them one by one.
    void values(const double *v, qsizetype count);
    void value(int v);
    void value(const QString &v);
    void boolean(bool v); // true / false
    void null();
    // Starts a new line before the next element (keeps long outputs readable).
    void newline();
    // Room for that many characters, written without growing the text on the way.
    void reserve(qsizetype characters);
    QByteArray text() const { return out.left(used); }
    // The whole text, ending in a newline as a file holds it (the writer is done then).
    QByteArray document();
    // Ends the text with a newline and hands over the rest; false when any piece could not be
    // written.
    bool finish();

private:
    void separate();
    // The text is written straight into the buffer, which grows by doubling (or, with a sink, is
    // handed over when full); `used` of it holds the text so far. room() makes space for that many
    // more characters and returns where they go.
    char *room(qsizetype characters);
    void handOver();
    void put(char c) { *room(1) = c, ++used; }
    void put(const char *text, qsizetype length);
    QByteArray out;
    qsizetype used = 0;
    JsonSink sink;
    bool sinkFailed = false;
    std::vector<bool> hasElement; // per open container: an element was written
    bool afterKey = false;
    bool lineBreak = false; // start a new line before the next element
};

} // namespace ruziv
