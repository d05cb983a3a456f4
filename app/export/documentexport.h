// The composed report written out as a document: a PDF file (with its bookmarks), or a word-
// processor document (.docx) that holds each report page as a full-page vector picture behind the
// text.
#pragma once

#include "app/messagesink.h"
#include "app/report/page.h"

#include <QMarginsF>
#include <QString>

namespace ruziv {

enum class DocumentKind { Pdf = 1, Word = 2 };

// The extension of a kind ("pdf", "docx") and the chosen name with it: appended after a "."
// unless the name already ends in it (letter case ignored).
QString DocumentExtension(DocumentKind kind);
QString WithDocumentExtension(const QString &path, DocumentKind kind);

// Writes the report as PDF; on failure shows path + " に出力できません。" (critical, "PDF出力").
bool ExportPdf(const QString &path, const report::ReportDocument &doc, const QString &title,
               MessageSink &sink, ProgressObserver &observer);

// Writes the report as a .docx: A4 portrait with the report's margins (mm), one page per report
// page holding the whole page as one vector picture (SVG) behind the text, with a raster picture
// at FallbackDpi for readers without SVG. Progress is the page number; a cancel request between
// pages stops it without a file or a message.
inline constexpr int FallbackDpi = 150;
bool ExportWord(const QString &path, const report::ReportDocument &doc, const QMarginsF &marginsMm,
                MessageSink &sink, ProgressObserver &observer);

} // namespace ruziv
