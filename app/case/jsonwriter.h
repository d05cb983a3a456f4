// A small streaming JSON writer for the JSON form of a case and the calculation outcome: numbers
// in their shortest round-trip form, so that a value read back is the same double.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace ruziv {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next member of the current object.
    void key(const QString &name);
    void value(double v); // non-finite values are written as null
    void value(int v);
    void value(const QString &v);
    void boolean(bool v); // true / false
    void null();
    // Starts a new line before the next element (keeps long outputs readable).
    void newline();
    const QByteArray &text() const { return out; }

private:
    void separate();
    QByteArray out;
    std::vector<bool> hasElement; // per open container: an element was written
    bool afterKey = false;
    bool lineBreak = false; // start a new line before the next element
};

// The shortest decimal text that reads back as exactly v ("0.1", "1e-05"); "null" when not finite.
QByteArray ShortestNumber(double v);

} // namespace ruziv
