/*
 * Escapes texts for HTML, replaces TAB, CR and LF in table fields, and writes working files. Texts
 * are escaped into a QString, or through one UTF-8 encoder, which lets each caller swap ASCII
 * characters, straight into a byte string. TextFile gathers a document's bytes in its own buffer
 * and hands them to an unbuffered QFile once 64 KiB have gathered. Every failure closes the file,
 * drops unwritten bytes and throws DocumentWriteError. A caller creates the file, writes to it and
 * must call Close, because the destructor discards whatever is still buffered.
 */
#include "estimate_viewer/cuf/text_output.h"

#include <QFileInfo>

namespace ramiqo {

// Copies the runs between special characters whole: "a<b" appends "a", then "&lt;", and the final
// append after the loop adds "b".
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
    // The tail after the last special character, or the whole text when there was none.
    out.append(text.mid(start));
}

namespace {

// UTF-16 to UTF-8, each ASCII character first offered to `special`, which
// appends its own form and returns true, or returns false for the character
// itself.
template <typename Special>
void EncodeUtf8(std::string& out, QStringView text, Special special)
{
    // Bytes gather in a small buffer of our own: appending them one by one
    // to the string costs more than the encoding itself.
    char buf[512];
    std::size_t n = 0;
    // With n at most 504 before a character, its longest form (four UTF-8 bytes, or the five of
    // "&amp;") still ends inside the 512 bytes.
    constexpr std::size_t kRoom = sizeof buf - 8;  // the longest form a character takes
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (n > kRoom) {
            out.append(buf, n);
            n = 0;
        }
        const char32_t c = p[i];
        if (c < 0x80) {
            // A non-empty form replaces the character; an empty view keeps it, so a lambda
            // returning an empty view leaves the text unchanged.
            if (const std::string_view form = special(char(c)); !form.empty()) {
                form.copy(buf + n, form.size());
                n += form.size();
            } else {
                buf[n++] = char(c);
            }
            continue;
        }
        char32_t code = c;
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point and consumes both:
            // 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other surrogate
            // becomes U+FFFD.
            const bool paired = c < 0xDC00 && i + 1 < size && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF;
            code = paired ? 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[++i]) - 0xDC00) : 0xFFFD;
        }
        // The lead byte depends on size: below 0x800 two bytes, below 0x10000 three, otherwise
        // four. For example 0xE9 gives 0xC3 here and 0xA9 at the shared last step.
        if (code < 0x800) {
            buf[n++] = char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            buf[n++] = char(0xE0 | (code >> 12));
            buf[n++] = char(0x80 | ((code >> 6) & 0x3F));
        } else {
            buf[n++] = char(0xF0 | (code >> 18));
            buf[n++] = char(0x80 | ((code >> 12) & 0x3F));
            buf[n++] = char(0x80 | ((code >> 6) & 0x3F));
        }
        buf[n++] = char(0x80 | (code & 0x3F));
    }
    // Hands over what remains, nothing for an empty text.
    out.append(buf, n);
}

}  // namespace

void AppendEscapedHtml(std::string& out, QStringView text)
{
    EncodeUtf8(out, text, [](char c) -> std::string_view {
        switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        default:
            return {};
        }
    });
}

void AppendUtf8(std::string& out, QStringView text)
{
    EncodeUtf8(out, text, [](char) { return std::string_view(); });
}

void AppendTableField(std::string& row, QStringView text)
{
    EncodeUtf8(row, text, [](char c) {
        // Each TAB, CR or LF becomes one space, so a CR LF pair becomes two spaces.
        return c == '\t' || c == '\r' || c == '\n' ? std::string_view(" ") : std::string_view();
    });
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
    // Unwritten bytes are dropped without a report, since a destructor cannot throw; only Close
    // keeps the buffered tail.
    Abandon();
}

void TextFile::Create(const QString& path)
{
    // Reusing a TextFile discards whatever the previous file still had buffered.
    Abandon();
    file_.setFileName(path);
    // Unbuffered, so the own buffer is the only one and each flush is one write of its whole
    // content.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        Fail("kan niet worden aangemaakt");
    buffer_.resize(0);
    // Room for a full buffer plus one more line before the next flush.
    buffer_.reserve(kFlushAt + 4096);
}

void TextFile::FlushIfFull()
{
    // Below 64 KiB the bytes wait for the next row or for Close.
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
    // requiredSpace gives the worst-case UTF-8 size, plus two bytes for CR LF; the excess is cut
    // off once the real end is known.
    buffer_.resize(start + utf8_.requiredSpace(line.size()) + 2);
    char* end = utf8_.appendToBuffer(buffer_.data() + start, line);
    *end++ = '\r';
    *end++ = '\n';
    buffer_.resize(end - buffer_.constData());
    FlushIfFull();
}

void TextFile::WriteUtf8Line(std::string_view line)
{
    if (!file_.isOpen())
        Fail("is niet geopend");
    buffer_.append(line.data(), qsizetype(line.size()));
    buffer_.append(kLineEnd, 2);
    FlushIfFull();
}

void TextFile::WriteLine(const char* line)
{
    // The bytes are read as UTF-8.
    WriteLine(QString::fromUtf8(line));
}

void TextFile::WriteLine(QLatin1StringView line)
{
    WriteLine(QString(line));
}

void TextFile::Close()
{
    // Closing twice, or a file that was never created, does nothing.
    if (!file_.isOpen())
        return;
    // Writes the remaining bytes whatever their amount, then flushes before closing.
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
    // The message is built before Abandon, from the path and the error text the file holds at the
    // failure.
    const QString message = QStringLiteral("Het bestand %1 %2: %3")
                                .arg(QFileInfo(file_.fileName()).absoluteFilePath(),
                                     QString::fromUtf8(what), file_.errorString());
    Abandon();
    throw DocumentWriteError(message.toStdString());
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    // If Create or WriteRaw throws, the destructor closes the file on the way out.
    TextFile file;
    file.Create(path);
    file.WriteRaw(bytes);
    file.Close();
}

}  // namespace ramiqo
