#include "command_line.h"

#include <QFileInfo>
#include <QUrl>

namespace ramiqo {
namespace {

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

QString GetKeyValue(QString Key, QString Text)
{
    if (!Key.startsWith(u'/') && !Key.endsWith(u'=') && !Key.endsWith(u'"')) Key += u'=';
    if (Find(Key, Text) == 0) return {};

    TrimLeadingSpaces(Text);
    if (Text.startsWith(u'<')) Text.remove(0, 1);
    TrimLeadingSpaces(Text);

    const qsizetype a = Find(Key, Text);
    qsizetype b = Text.indexOf(u'=', a > 0 ? a - 1 : 0) + 1;
    // A Windows caller ends an unquoted value with a "/" switch; here "/" is the
    // path separator, so only a "/" that starts a new word ends the value.
    QString delimiter = QStringLiteral(" /");
    if (b > 0 && b < Text.size() && Text[b] == u'"') {
        ++b;
        delimiter = QStringLiteral("\"");
    }
    if (b > 0 && b < Text.size() && Text[b] == u'\'') {
        ++b;
        delimiter = QStringLiteral("'");
    }
    if (Key.endsWith(u'>')) {
        delimiter = QStringLiteral("<");
        b = Text.indexOf(u'>') + 1;
    }
    if (b == 0) return {};

    Text.remove(0, b);
    TrimLeadingSpaces(Text);
    const qsizetype cut = Text.indexOf(delimiter);
    if (cut >= 0) Text.truncate(cut);

    for (QChar c : {u' ', u'"', u' ', u'<', u' ', u'>', u' '}) Strip(Text, c);
    return Text;
}

QString PlainFileParameter(const QString& parameter)
{
    const QString path = parameter.startsWith(QStringLiteral("file://")) ? QUrl(parameter).toLocalFile() : parameter;
    return IsExistingFile(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

TCommandLine ReadCommandLine(const QStringList& parameters)
{
    TCommandLine result;
    for (const QString& given : parameters) {
        QString parameter = given;
        parameter.replace(u'^', u' ');
        const QString cuf = GetKeyValue(QStringLiteral("CUFFILE"), parameter);
        if (IsExistingFile(cuf)) {
            result.ExternUser = true;
            result.StartFile = QFileInfo(cuf).absoluteFilePath();
        } else if (const QString plain = PlainFileParameter(given); !plain.isEmpty()) {
            // The desktop and file managers hand the file as it is, without a key.
            result.ExternUser = true;
            result.StartFile = plain;
        }
        const QString osf = GetKeyValue(QStringLiteral("OSFCUFFILE"), parameter);
        if (IsExistingFile(osf)) {
            result.ExternUser = true;
            result.DovUser = true;
        }
    }
    return result;
}

}  // namespace ramiqo
