#pragma once
// Plumbing shared by every document and report the program writes: HTML
// escaping of texts taken from an estimate file, and the working files
// themselves. It sits with the reading so that every layer above can use it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QStringView>

#include <stdexcept>
#include <string>
#include <string_view>

namespace ramiqo {

// Line end of every document and table the program writes.
inline constexpr char kLineEnd[] = "\r\n";

// A working file that cannot be created or written. The message is meant
// for the user (the window shows it in its general error report).
class DocumentWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Escapes "&", "<" and ">" so that a text from the file is shown as text and
// never read as markup. Quotes are left alone: no file text lands in an
// attribute value.
QString EscapeHtml(QStringView text);
void AppendEscapedHtml(QString& out, QStringView text);
// The same, encoded as UTF-8: large documents are put together as bytes, the
// form they are written in. A lone surrogate becomes U+FFFD.
void AppendEscapedHtml(std::string& out, QStringView text);
// `text` as UTF-8, unchanged otherwise.
void AppendUtf8(std::string& out, QStringView text);

// A field of a tab-separated row: each TAB, CR or LF inside it becomes one
// space, so a text from the file can neither split the row nor shift its
// columns.
QString TableField(QStringView text);
void AppendTableField(QString& row, QStringView text);
void AppendTableField(std::string& row, QStringView text);

// One working file, written from the start. Kept open while a document is
// written so that a pass of many rows does not reopen it per row; the bytes
// are the same. Every failure throws DocumentWriteError.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    void Create(const QString& path);
    bool IsOpen() const { return file_.isOpen(); }
    // Writes the text as UTF-8 followed by CR LF.
    void WriteLine(QStringView line);
    void WriteLine(const char* line);
    void WriteLine(QLatin1StringView line);
    // Writes bytes that are UTF-8 already, followed by CR LF.
    void WriteUtf8Line(std::string_view line);
    void WriteRaw(const QByteArray& bytes);
    void Close();
    // Closes without reporting errors; for clean-up after a failed pass.
    void Abandon();

private:
    [[noreturn]] void Fail(const char* what);
    void FlushIfFull();
    QFile file_;
    QByteArray buffer_;
    QStringEncoder utf8_{QStringEncoder::Utf8};
};

// Writes a finished document in one go (create, write, close).
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// The document type declaration and html start tag every page begins with.
inline constexpr char kXhtmlDoctype[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
inline constexpr char kXhtmlStart[] = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";

}  // namespace ramiqo
