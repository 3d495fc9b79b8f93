#include "estimate_viewer/cuf/text_output.h"

#include <QFileInfo>

namespace ramiqo {

void AppendEscapedHtml(QString& out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* entity = nullptr;
        if (c == u'&')
            entity = "&amp;";
        else if (c == u'<')
            entity = "&lt;";
        else if (c == u'>')
            entity = "&gt;";
        else
            continue;
        out.append(text.mid(start, i - start));
        out.append(QLatin1StringView(entity));
        start = i + 1;
    }
    out.append(text.mid(start));
}

QString TableField(QStringView text)
{
    QString field;
    AppendTableField(field, text);
    return field;
}

void AppendTableField(QString& row, QStringView text)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\t' && c != u'\r' && c != u'\n')
            continue;
        row += text.mid(run, i - run);
        row += u' ';
        run = i + 1;
    }
    row += text.mid(run);
}

QString EscapeHtml(QStringView text)
{
    QString out;
    out.reserve(text.size());
    AppendEscapedHtml(out, text);
    return out;
}

namespace {
// Large enough that a pass writes in a few hundred system calls.
constexpr qsizetype kFlushAt = 1 << 16;
}  // namespace

TextFile::~TextFile()
{
    Abandon();
}

void TextFile::Create(const QString& path)
{
    Abandon();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        Fail("kan niet worden aangemaakt");
    buffer_.resize(0);
    buffer_.reserve(kFlushAt + 4096);
}

void TextFile::FlushIfFull()
{
    if (buffer_.size() < kFlushAt)
        return;
    if (file_.write(buffer_) != buffer_.size())
        Fail("kan niet worden geschreven");
    // Keeps the buffer's memory for the next rows.
    buffer_.resize(0);
}

void TextFile::WriteRaw(const QByteArray& bytes)
{
    if (!file_.isOpen())
        Fail("is niet geopend");
    buffer_.append(bytes);
    FlushIfFull();
}

void TextFile::WriteLine(QStringView line)
{
    if (!file_.isOpen())
        Fail("is niet geopend");
    // Encodes straight into the buffer: no text of its own per row.
    const qsizetype start = buffer_.size();
    buffer_.resize(start + utf8_.requiredSpace(line.size()) + 2);
    char* end = utf8_.appendToBuffer(buffer_.data() + start, line);
    *end++ = '\r';
    *end++ = '\n';
    buffer_.resize(end - buffer_.constData());
    FlushIfFull();
}

void TextFile::WriteLine(const char* line)
{
    WriteLine(QString::fromUtf8(line));
}

void TextFile::WriteLine(QLatin1StringView line)
{
    WriteLine(QString(line));
}

void TextFile::Close()
{
    if (!file_.isOpen())
        return;
    if (!buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
        Fail("kan niet worden geschreven");
    buffer_.clear();
    if (!file_.flush())
        Fail("kan niet worden geschreven");
    file_.close();
}

void TextFile::Abandon()
{
    buffer_.clear();
    if (file_.isOpen())
        file_.close();
}

void TextFile::Fail(const char* what)
{
    const QString message = QStringLiteral("Het bestand %1 %2: %3")
                                .arg(QFileInfo(file_.fileName()).absoluteFilePath(),
                                     QString::fromUtf8(what), file_.errorString());
    Abandon();
    throw DocumentWriteError(message.toStdString());
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    TextFile file;
    file.Create(path);
    file.WriteRaw(bytes);
    file.Close();
}

}  // namespace ramiqo
