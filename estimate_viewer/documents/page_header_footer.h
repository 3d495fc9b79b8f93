#pragma once
// The small pages laid out above and below every page of a published PDF:
// the page header (logo, project data, page numbers) and the page footer
// (the vendor credit line).

#include "estimate_viewer/cuf/records.h"

#include <QByteArray>
#include <QString>

namespace ramiqo {

// The header page. baseUrl is the vendor site's base address (no trailing
// slash); the logo is taken from it. The renderer loads the page once per
// output page with "?page=N&topage=M..." and its script fills in the numbers.
QByteArray PageHeaderDocument(const ProjectData& project, const QString& baseUrl);

// The footer page with the vendor credit text.
QByteArray PageFooterDocument(const QString& creditText);

// The program's credit line, used when the caller has none of its own.
QString DefaultCreditText();

}  // namespace ramiqo
