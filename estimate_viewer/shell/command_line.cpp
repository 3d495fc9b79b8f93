/*
 * Parses "KEY=value" parameters, matching keys through a letter fold, and turns them into a
 * CommandLine. GetKeyValue finds the key, picks a delimiter from the character after "=", cuts the
 * value there and strips spaces, quotes and angle brackets from both ends. ReadCommandLine looks
 * up CUFFILE and OSFCUFFILE in each parameter and otherwise tries the parameter as a plain path.
 */
#include "command_line.h"

#include <QFileInfo>
#include <QUrl>

namespace ramiqo {
namespace {

// Only a-z and four accented lower-case letters are folded: é keeps its accent as É, while ü, ë
// and à lose theirs.
QChar FoldLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') return QChar(char16_t(u - u'a' + u'A'));
    switch (u) {
    case u'ü': return QChar(u'U');
    case u'é': return QChar(u'É');
    case u'ë': return QChar(u'E');
    case u'à': return QChar(u'A');
    default: return c;
    }
}

QString Fold(const QString& s)
{
    QString out = s;
    for (QChar& c : out) c = FoldLetter(c);
    return out;
}

// 1-based position of key in text after folding, 0 when absent.
qsizetype Find(const QString& key, const QString& text)
{
    // indexOf gives -1 when absent, which the +1 turns into 0; a match at the very start gives 1.
    return Fold(text).indexOf(Fold(key)) + 1;
}

void TrimLeadingSpaces(QString& s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n] == u' ') ++n;
    s.remove(0, n);
}

void Strip(QString& s, QChar c)
{
    while (!s.isEmpty() && s.back() == c) s.chop(1);
    qsizetype n = 0;
    while (n < s.size() && s[n] == c) ++n;
    s.remove(0, n);
}

bool IsExistingFile(const QString& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

}  // namespace

QString GetKeyValue(QString key, QString text)
{
    // Keys beginning with "/" or ending in "=" or a double quote are used as given; "CUFFILE"
    // becomes "CUFFILE=".
    if (!key.startsWith(u'/') && !key.endsWith(u'=') && !key.endsWith(u'"')) key += u'=';
    if (Find(key, text) == 0) return {};

    TrimLeadingSpaces(text);
    if (text.startsWith(u'<')) text.remove(0, 1);
    TrimLeadingSpaces(text);

    const qsizetype a = Find(key, text);
    // a is 1-based, so a - 1 is the key's 0-based start; b is just past the first "=" from there,
    // or 0 when none. Example: "CUFFILE=x.xml" gives a = 1, "=" at 7, b = 8.
    qsizetype b = text.indexOf(u'=', a > 0 ? a - 1 : 0) + 1;
    // A Windows caller ends an unquoted value with a "/" switch; here "/" is the
    // path separator, so only a "/" that starts a new word ends the value.
    QString delimiter = QStringLiteral(" /");
    // A quoted value ends at the closing quote of the same kind instead of at " /".
    if (b > 0 && b < text.size() && text[b] == u'"') {
        ++b;
        delimiter = QStringLiteral("\"");
    }
    if (b > 0 && b < text.size() && text[b] == u'\'') {
        ++b;
        delimiter = QStringLiteral("'");
    }
    // A key ending in ">" takes what follows the first ">" up to the next "<", as in a tag.
    if (key.endsWith(u'>')) {
        delimiter = QStringLiteral("<");
        b = text.indexOf(u'>') + 1;
    }
    if (b == 0) return {};

    text.remove(0, b);
    TrimLeadingSpaces(text);
    const qsizetype cut = text.indexOf(delimiter);
    if (cut >= 0) text.truncate(cut);

    // The strips run in this order, so spaces left inside a quote or bracket are removed after it.
    for (QChar c : {u' ', u'"', u' ', u'<', u' ', u'>', u' '}) Strip(text, c);
    return text;
}

QString PlainFileParameter(const QString& parameter)
{
    const QString path = parameter.startsWith(QStringLiteral("file://")) ? QUrl(parameter).toLocalFile() : parameter;
    return IsExistingFile(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

CommandLine ReadCommandLine(const QStringList& parameters)
{
    CommandLine result;
    for (const QString& given : parameters) {
        QString parameter = given;
        // "^" counts as a space for the key lookups only; the plain-path test below uses the
        // parameter unchanged.
        parameter.replace(u'^', u' ');
        const QString cuf = GetKeyValue(QStringLiteral("CUFFILE"), parameter);
        // A later parameter naming an existing file overwrites startFile, so the last such
        // parameter wins.
        if (IsExistingFile(cuf)) {
            result.externalCaller = true;
            result.startFile = QFileInfo(cuf).absoluteFilePath();
        } else if (const QString plain = PlainFileParameter(given); !plain.isEmpty()) {
            // The desktop and file managers hand the file as it is, without a key.
            result.externalCaller = true;
            result.startFile = plain;
        }
        const QString osf = GetKeyValue(QStringLiteral("OSFCUFFILE"), parameter);
        // The CUFFILE lookup above also matches inside "OSFCUFFILE=", so startFile is already set
        // from this value.
        if (IsExistingFile(osf)) {
            result.externalCaller = true;
            result.commentLayout = true;
        }
    }
    return result;
}

}  // namespace ramiqo
