/*
 * Turns the program's arguments into RenderOptions or into a Dutch error message that, for most
 * errors, ends with the usage text. ParseRenderOptions first splits a single unsplit parameter
 * text. It then takes each option with its value, either after "=" or from the next argument, and
 * collects everything else as positional. Exactly two non-empty positionals are required: the
 * input and the output. When an option is repeated, the later value wins.
 */
#include "pdf/render_options.h"

#include <QProcess>

namespace ramiqo::pdf {

namespace {

// The options are left empty, which tells the caller to show the message.
ParsedCommandLine Fail(const QString& message)
{
    return {std::nullopt, message};
}

std::optional<Orientation> ReadOrientation(const QString& value)
{
    // Case is ignored, so "landscape" and "LANDSCAPE" are both accepted.
    if (value.compare(u"Landscape", Qt::CaseInsensitive) == 0)
        return Orientation::Landscape;
    if (value.compare(u"Portrait", Qt::CaseInsensitive) == 0)
        return Orientation::Portrait;
    return std::nullopt;
}

std::optional<LoadErrorHandling> ReadLoadErrorHandling(const QString& value)
{
    if (value.compare(u"abort", Qt::CaseInsensitive) == 0)
        return LoadErrorHandling::Abort;
    if (value.compare(u"ignore", Qt::CaseInsensitive) == 0)
        return LoadErrorHandling::Ignore;
    if (value.compare(u"skip", Qt::CaseInsensitive) == 0)
        return LoadErrorHandling::Skip;
    return std::nullopt;
}

// A single argument that starts like an option and holds a space is a parameter text that
// reached us unsplit; a file name never starts with "-" in the calls we get.
QStringList SplitIfUnsplit(const QStringList& arguments)
{
    // The single argument "-O Landscape in.html out.pdf" becomes four arguments. The text
    // "in.html" alone is left as it is.
    if (arguments.size() == 1 && arguments.front().startsWith(u'-')
        && arguments.front().contains(u' '))
        return QProcess::splitCommand(arguments.front());
    return arguments;
}

}  // namespace

QString UsageText()
{
    return QStringLiteral(
        "Gebruik: ramiqo-pdf [-O Landscape|Portrait] [--header-html KOPTEKST.html] "
        "[--footer-html VOETTEKST.html] [--load-error-handling abort|ignore|skip] "
        "[--logo AFBEELDING|none] "
        "DOCUMENT.html UITVOER.pdf");
}

ParsedCommandLine ParseRenderOptions(const QStringList& rawArguments)
{
    const QStringList arguments = SplitIfUnsplit(rawArguments);
    RenderOptions options;
    QStringList positional;
    bool optionsEnded = false;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" and every argument after "--" count as positional.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            positional << argument;
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // The quiet flag takes no value and changes nothing.
        if (argument == u"-q" || argument == u"--quiet")
            continue;

        QString name = argument;
        std::optional<QString> value;
        // Only long options are split at "=": "--logo=none" gives name "--logo" and value "none",
        // and "--logo=" gives an empty value. "-O=Landscape" keeps its whole text as the name and
        // fails as unknown.
        if (const qsizetype equals = argument.indexOf(u'='); argument.startsWith(u"--") && equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        const bool known = name == u"-O" || name == u"--orientation" || name == u"--header-html"
            || name == u"--footer-html" || name == u"--load-error-handling"
            || name == u"--load-media-error-handling" || name == u"--logo";
        if (!known)
            return Fail(QStringLiteral("Onbekende optie: %1\n%2").arg(argument, UsageText()));
        // The next argument is taken as the value even when it starts with "-", so "--logo -O"
        // sets the logo to "-O".
        if (!value) {
            if (i + 1 >= arguments.size())
                return Fail(QStringLiteral("Optie %1 verwacht een waarde.\n%2").arg(name, UsageText()));
            value = arguments[++i];
        }

        if (name == u"-O" || name == u"--orientation") {
            const auto orientation = ReadOrientation(*value);
            if (!orientation)
                return Fail(QStringLiteral("Onbekende paginarichting: %1 (Landscape of Portrait)").arg(*value));
            options.orientation = *orientation;
        } else if (name == u"--header-html") {
            options.headerHtml = *value;
        } else if (name == u"--footer-html") {
            options.footerHtml = *value;
        } else if (name == u"--load-error-handling") {
            const auto handling = ReadLoadErrorHandling(*value);
            if (!handling)
                return Fail(QStringLiteral("Onbekende waarde voor %1: %2 (abort, ignore of skip)").arg(name, *value));
            options.loadErrors = *handling;
        } else if (name == u"--logo") {
            options.logo = *value;
        } else if (name == u"--load-media-error-handling") {
            // Media failures never stop the rendering; the value is only checked.
            if (!ReadLoadErrorHandling(*value))
                return Fail(QStringLiteral("Onbekende waarde voor %1: %2 (abort, ignore of skip)").arg(name, *value));
        }
    }

    // Both too few and too many positionals give this message.
    if (positional.size() != 2)
        return Fail(QStringLiteral("Geef precies een invoerdocument en een uitvoerbestand op.\n%1").arg(UsageText()));
    options.input = positional[0];
    options.output = positional[1];
    // Catches names given as empty arguments, such as "".
    if (options.input.isEmpty() || options.output.isEmpty())
        return Fail(QStringLiteral("Lege bestandsnaam.\n%1").arg(UsageText()));
    return {options, {}};
}

}  // namespace ramiqo::pdf
