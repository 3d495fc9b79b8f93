#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ramiqo::pdf {

enum class Orientation { Portrait, Landscape };

// What to do when the main document itself does not load. Resources of the document
// (scripts, images) that fail never stop the rendering.
enum class LoadErrorHandling { Abort, Ignore, Skip };

struct RenderOptions {
    Orientation orientation = Orientation::Portrait;
    QString headerHtml;  // file or address of the page header; empty for none
    QString footerHtml;  // likewise for the page footer
    LoadErrorHandling loadErrors = LoadErrorHandling::Abort;
    // The image shown in place of the header's and footer's images: empty for their own
    // (our logo where one cannot be loaded), "none" for no image, else an image file.
    QString logo;
    QString input;
    QString output;
};

struct ParsedCommandLine {
    std::optional<RenderOptions> options;
    QString error;  // the Dutch message for the user when options is empty
};

// Reads the arguments after the program name. Accepts "--name value" and "--name=value"
// for every option, "-O" for "--orientation", and also the whole parameter text as one
// argument, as some launchers hand it over unsplit.
ParsedCommandLine ParseRenderOptions(const QStringList& arguments);

QString UsageText();

}  // namespace ramiqo::pdf
