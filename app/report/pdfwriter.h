// Writing a composed report to PDF: pages painted through QPdfWriter (fonts embedded, text
// selectable), then the outline (the index entries as bookmarks at their pages and levels) and
// the document title added with the qpdf library.
#pragma once

#include "page.h"

#include <QString>

namespace ruziv::report {

// Writes doc to path; false with a reason in error when the file cannot be written.
bool WritePdf(const ReportDocument &doc, const QString &path, const QString &title,
              QString *error = nullptr);

// Adds the outline of index and the title to an existing PDF file (rewritten in place).
bool AddPdfOutline(const QString &path, const std::vector<IndexEntry> &index, const QString &title,
                   QString *error = nullptr);

} // namespace ruziv::report
