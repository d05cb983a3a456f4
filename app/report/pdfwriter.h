// Writing a composed report to PDF: pages painted through QPdfWriter (fonts embedded, text
// selectable), then the outline (the index entries as bookmarks at their pages and levels) and
// the document title added with the qpdf library.
#pragma once

#include "page.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ruziv::report {

// Writes doc to path (composed in memory, replaced in one rename); false with a reason in error
// (and the errno of a failed write in writeStatus) when the file cannot be written, an existing
// file then untouched.
bool WritePdf(const ReportDocument &doc, const QString &path, const QString &title,
              QString *error = nullptr, int *writeStatus = nullptr);

// The PDF with the outline of index (bookmarks) and the title added; nothing with a reason in
// error when the bytes are not a PDF.
std::optional<QByteArray> WithPdfOutline(const QByteArray &pdf,
                                         const std::vector<IndexEntry> &index, const QString &title,
                                         QString *error = nullptr);

} // namespace ruziv::report
