#pragma once

#include "pdf/render_options.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ramiqo::pdf {

struct RenderResult {
    std::optional<QByteArray> pdf;
    QString error;  // Dutch message when pdf is empty
};

// Loads the document, lets its scripts run, prints it and lays the header and footer
// pages over every printed page. Needs a running QGuiApplication; writes no files
// except for a private scratch folder that it removes again.
RenderResult RenderDocument(const RenderOptions& options);

}  // namespace ramiqo::pdf
