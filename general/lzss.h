// The compressed-resource format of the program's pictures and animations: a 4-byte size (least
// significant byte first), then groups of a flag byte and up to eight items; flag bit 1 = one
// literal byte, 0 = a two-byte reference (12-bit window position, length 3–18) into a 4096-byte
// window that starts zero-filled with the write position at 4078 (LZSS).
#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

// The unpacked bytes; a damaged stream (cut inside an item, or unpacking to another size than
// its header says) gives an empty result. Never reads or writes outside its buffers.
QByteArray DecodeLZ(const QByteArray &buf);
// Packs data in the same format (greedy longest match).
QByteArray EncodeLZ(const QByteArray &data);

// Replaces OutFile by the unpacked bytes of buf; true when written (an empty file for damage).
bool DecodeLZString(const QByteArray &buf, const QString &OutFile);
// Unpacks InFile into OutFile; a missing InFile does nothing (false).
bool DecodeLZFile(const QString &InFile, const QString &OutFile);

} // namespace kx
