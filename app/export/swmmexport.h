// The case as an EPA SWMM 5.2 input file that solves the same problem: one storage node with the
// depth–area curve of the pond or storage pipe, each orifice and the spillway as an outlet with a
// rating curve from ruziv's outlet formulas, the pump with its switching rules, all into one
// junction that drains into an outfall (the place to join a network), the calculated inflow and
// a schematic map. Every name carries a prefix, so that several exports merge into one model.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QByteArray>
#include <QString>

namespace ruziv {

// The prefix of the names made from a case file's name: its ASCII letters, digits and
// underscores in upper case (other characters as one "_", a checksum of the name added when
// letters of other scripts were dropped), at most 24 characters, beginning with a letter; "POND"
// for a name with nothing to keep.
QString SwmmDefaultId(const QString &casePath);

// A prefix given by the user: a letter, then letters, digits and "_", at most 24 characters.
bool SwmmIdValid(const QString &id);

// The input file (UTF-8, LF) of a case with the results of its finished calculation, its names
// beginning with id (upper case; "POND" when empty).
QByteArray SwmmInputBytes(const CaseData &c, const CalcResults &r, const QString &id = QString());

// Writes the input file to path, replacing a file there only when complete. An unfinished
// calculation writes nothing. False after the message has gone to sink.
bool ExportSwmm(const QString &path, const CaseData &c, const CalcResults &r, const QString &id,
                MessageSink &sink);

} // namespace ruziv
