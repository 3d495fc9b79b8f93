/*
 * These tests check how ParseRenderOptions turns the renderer's command line into options or
 * refuses it with a Dutch message. Each accepted case compares every parsed field: orientation,
 * header, footer, load-error handling, input and output. Each refused case requires the options to
 * be absent and the error to contain a given phrase. The accepted input includes the exact
 * parameter text the publication builds, given both split into arguments and as one single
 * argument.
 */
#include "pdf/render_options.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace ramiqo::pdf {
namespace {

// The parameter text the publication hands over, with paths that hold spaces.
const QString kPublicationText = QStringLiteral(
    "-O Landscape --header-html \"/tmp/m p/CufHeader00.html\" --footer-html \"/tmp/m p/CufFooter00.html\" "
    "--load-error-handling ignore \"/tmp/m p/CufProject00.html\" \"/home/a b/Project X.pdf\"");

// The expected option values for one accepted argument list.
struct AcceptedCase {
    const char* name;
    QStringList arguments;
    Orientation orientation;
    QString header;
    QString footer;
    LoadErrorHandling loadErrors;
    QString input;
    QString output;
};

class AcceptedCommandLine : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedCommandLine, YieldsTheOptions)
{
    const AcceptedCase& c = GetParam();
    // parsed.options is empty on refusal, with the reason in parsed.error. The ASSERT prints that
    // reason and keeps the field checks from dereferencing an empty result.
    const ParsedCommandLine parsed = ParseRenderOptions(c.arguments);
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->orientation, c.orientation);
    EXPECT_EQ(parsed.options->headerHtml, c.header);
    EXPECT_EQ(parsed.options->footerHtml, c.footer);
    EXPECT_EQ(parsed.options->loadErrors, c.loadErrors);
    EXPECT_EQ(parsed.options->input, c.input);
    EXPECT_EQ(parsed.options->output, c.output);
}

// splitCommand strips the quotes, so paths with spaces arrive whole. Given as one argument, the
// same text must be split by the parser itself. Options also take the --name=value form. With only
// two files the defaults are portrait, no header or footer, and Abort. -q and
// --load-media-error-handling are accepted without changing loadErrors, and "PORTRAIT" shows
// orientation values are case-insensitive. After "--", "-d.html" counts as the input file.
INSTANTIATE_TEST_SUITE_P(
    Variants, AcceptedCommandLine,
    ::testing::Values(
        AcceptedCase{"PublicationTextSplit", QProcess::splitCommand(kPublicationText), Orientation::Landscape,
                     "/tmp/m p/CufHeader00.html", "/tmp/m p/CufFooter00.html", LoadErrorHandling::Ignore,
                     "/tmp/m p/CufProject00.html", "/home/a b/Project X.pdf"},
        AcceptedCase{"PublicationTextAsOneArgument", {kPublicationText}, Orientation::Landscape,
                     "/tmp/m p/CufHeader00.html", "/tmp/m p/CufFooter00.html", LoadErrorHandling::Ignore,
                     "/tmp/m p/CufProject00.html", "/home/a b/Project X.pdf"},
        AcceptedCase{"LongFormsWithEquals",
                     {"--orientation=landscape", "--header-html=h.html", "--footer-html=f.html",
                      "--load-error-handling=skip", "d.html", "p.pdf"},
                     Orientation::Landscape, "h.html", "f.html", LoadErrorHandling::Skip, "d.html", "p.pdf"},
        AcceptedCase{"OnlyFilesGivesPortraitWithoutBands", {"d.html", "p.pdf"}, Orientation::Portrait, "", "",
                     LoadErrorHandling::Abort, "d.html", "p.pdf"},
        AcceptedCase{"QuietAndMediaHandlingAccepted",
                     {"-q", "-O", "PORTRAIT", "--load-media-error-handling", "ignore", "d.html", "p.pdf"},
                     Orientation::Portrait, "", "", LoadErrorHandling::Abort, "d.html", "p.pdf"},
        AcceptedCase{"DoubleDashEndsOptions", {"--", "-d.html", "p.pdf"}, Orientation::Portrait, "", "",
                     LoadErrorHandling::Abort, "-d.html", "p.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

// messagePart is a phrase the error text must contain.
struct RefusedCase {
    const char* name;
    QStringList arguments;
    const char* messagePart;
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, GivesADutchMessage)
{
    const RefusedCase& c = GetParam();
    const ParsedCommandLine parsed = ParseRenderOptions(c.arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.messagePart))) << parsed.error.toStdString();
}

// Exactly one input and one output are required, so zero, one or three files fail alike. An
// unknown option is named in the message. An option at the end without its value is refused, as
// are values outside the known orientations or load-error handlings. An empty output name is
// refused too.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedCommandLine,
    ::testing::Values(RefusedCase{"Nothing", {}, "precies een invoerdocument"},
                      RefusedCase{"OutputMissing", {"-O", "Landscape", "d.html"}, "precies een invoerdocument"},
                      RefusedCase{"ThreeFiles", {"d.html", "e.html", "p.pdf"}, "precies een invoerdocument"},
                      RefusedCase{"UnknownOption", {"--grayscale", "d.html", "p.pdf"}, "Onbekende optie: --grayscale"},
                      RefusedCase{"ValueMissingAtEnd", {"d.html", "p.pdf", "--header-html"}, "verwacht een waarde"},
                      RefusedCase{"BadOrientation", {"-O", "Sideways", "d.html", "p.pdf"}, "paginarichting"},
                      RefusedCase{"BadLoadHandling", {"--load-error-handling", "never", "d.html", "p.pdf"},
                                  "abort, ignore of skip"},
                      RefusedCase{"EmptyOutputName", {"d.html", ""}, "Lege bestandsnaam"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ramiqo::pdf
