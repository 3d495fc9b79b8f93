/*
 * Keeps a tab-separated basket file of estimate rows for later pasting. CollectLine appends one
 * line row and starts the file, with an optional header, when it is absent. WriteBuildingPart
 * replaces the file with a title row and its lines. counter_ counts rows collected since the file
 * was last started, and ResetWhenGone clears it once the file has disappeared. ClipboardText reads
 * the file back with CR LF line ends, and Discard deletes it. Every write reopens the file, so
 * apart from counter_ all state lives in the file itself.
 */
#include "estimate_viewer/export/line_basket.h"

#include "estimate_viewer/cuf/converters.h"
#include "estimate_viewer/cuf/text_output.h"
#include "estimate_viewer/documents/project_document.h"

#include <QFile>
#include <QStringList>

namespace ramiqo {

namespace {

const QString kTab = QStringLiteral("\t");

// Tabs go between cells only. Each cell is added through AppendTableField rather than copied as
// is.
QString Join(const QStringList& cells)
{
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += kTab;
        AppendTableField(row, cells[i]);
    }
    return row;
}

}  // namespace

// A counter of 0 or below gives the plain caption; 3 gives the caption followed by "(3)".
QString CollectCaption(int basketCounter)
{
    const QString plain = QString::fromUtf8(kCollectCaption);
    return basketCounter > 0 ? plain + QLatin1Char('(') + QString::number(basketCounter) + QLatin1Char(')')
                             : plain;
}

QString LineHeader()
{
    return QStringLiteral("Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tMateriaalnorm"
                          "\tMaterieelnorm\tOnderaannemingsnorm\tStelpostnorm\tOverigenorm");
}

QString BundlingHeader()
{
    return QStringLiteral("Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tUrentotaal"
                          "\tLoontotaal\tMateriaalnorm\tMateriaaltotaal\tMaterieelnorm\tMaterieeltotaal"
                          "\tOnderaannemingsnorm\tOnderaannemingstotaal\tStelpostnorm\tStelposttotaal"
                          "\tOverigenorm\tOverigetotaal\tTotaal");
}

QString LineRow(const ItemRecord& r, const RegionalSettings& rs)
{
    auto n = [&rs](const QString& v) { return NumberShown(v, rs, false); };
    // Eleven cells, matching LineHeader. Numbers are shown through NumberShown with the basket's
    // regional settings.
    return Join({CellSafeText(r.CODE), CellSafeText(r.OMSCHRIJVING), n(r.HOEVEELHEID), r.HOEVEELHEID_EENHEID,
                 n(r.UUR_NORM), n(r.UUR_TARIEF), n(r.MATERIAALPRIJS), n(r.MATERIEELPRIJS),
                 n(r.ONDERAANNEMINGSPRIJS), n(r.STELPOST), n(r.OVERIGE_KOSTEN)});
}

QString BundlingTitleRow(const ItemRecord& t, const RegionalSettings& rs)
{
    // Nineteen cells, matching BundlingHeader, with the title total from SpreadsheetTitleTotal in
    // the last column.
    auto n = [&rs](const QString& v) { return NumberShown(v, rs, false); };
    const QString none;
    // A title has no provisional-sum total: columns 15 to 17 stay empty and
    // its other costs stand in column 18.
    return Join({CellSafeText(t.TITEL_CODE), CellSafeText(t.TITEL_OMSCHRIJVING), n(t.TITEL_TERUGDEEL_HOEVEELHEID),
                 t.TITEL_EENHEID, none, none, n(t.TITEL_UREN), n(t.TITEL_LOONKOSTEN), none,
                 n(t.TITEL_MATERIAALKOSTEN), none, n(t.TITEL_MATERIEELKOSTEN), none,
                 n(t.TITEL_ONDERAANNEMING), none, none, none, n(t.TITEL_OVERIGE_KOSTEN),
                 SpreadsheetTitleTotal(t, rs, false)});
}

QString BundlingLineRow(const ItemRecord& r, const RegionalSettings& rs)
{
    auto n = [&rs](const QString& v) { return NumberShown(v, rs, false); };
    // The norms sit in the norm columns of BundlingHeader, and the total columns between them stay
    // empty.
    const QString none;
    // A line row ends after column 17: the two title totals are not written.
    return Join({CellSafeText(r.CODE), CellSafeText(r.OMSCHRIJVING), n(r.HOEVEELHEID), r.HOEVEELHEID_EENHEID,
                 n(r.UUR_NORM), n(r.UUR_TARIEF), none, none, n(r.MATERIAALPRIJS), none,
                 n(r.MATERIEELPRIJS), none, n(r.ONDERAANNEMINGSPRIJS), none, n(r.STELPOST), none,
                 n(r.OVERIGE_KOSTEN)});
}

LineBasket::LineBasket(QString filePath, RegionalSettings settings)
    : filePath_(std::move(filePath)), settings_(std::move(settings))
{
}

bool LineBasket::FileExists() const
{
    return QFile::exists(filePath_);
}

void LineBasket::Append(const QString& text, bool create)
{
    QFile file(filePath_);
    // Creating truncates any existing file; otherwise the text is added at the end. The text is
    // written as UTF-8.
    const QIODevice::OpenMode mode =
        create ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(mode))
        throw BasketError("Het verzamelbestand " + filePath_.toStdString()
                          + " kan niet worden geschreven: " + file.errorString().toStdString());
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed flush throws BasketError just as a failed open does, so the caller
    // never gets a silently partial row.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw BasketError("Het verzamelbestand " + filePath_.toStdString()
                          + " kan niet worden geschreven: " + file.errorString().toStdString());
}

bool LineBasket::CollectLine(PBoomTreeNodeData record, bool headerWanted)
{
    if (!record)
        return false;
    // Whether to create depends only on the file existing, so the header is written at most once
    // per file.
    const bool create = !FileExists();
    QString text;
    if (create && headerWanted)
        text += LineHeader() + QStringLiteral("\r\n");
    text += LineRow(*record, settings_) + QStringLiteral("\r\n");
    Append(text, create);
    // A new file restarts the count at 1; otherwise the count grows by one per collected line.
    counter_ = create ? 1 : counter_ + 1;
    return true;
}

bool LineBasket::WriteBuildingPart(PBoomTreeNodeData title, std::span<const ItemRecord> lines,
                                   bool headerWanted)
{
    if (!title)
        return false;
    QString text;
    if (headerWanted)
        text += BundlingHeader() + QStringLiteral("\r\n");
    text += BundlingTitleRow(*title, settings_) + QStringLiteral("\r\n");
    for (const ItemRecord& line : lines)
        text += BundlingLineRow(line, settings_) + QStringLiteral("\r\n");
    // Always truncates, replacing any earlier collection, so the count restarts at 1.
    Append(text, true);
    counter_ = 1;
    return true;
}

std::optional<QString> LineBasket::ClipboardText() const
{
    QFile file(filePath_);
    // No file gives nullopt; a file that exists but cannot be opened throws.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw BasketError("Het verzamelbestand " + filePath_.toStdString()
                          + " kan niet worden gelezen: " + file.errorString().toStdString());
    const QString content = QString::fromUtf8(file.readAll());
    // Line by line as a text reader sees it, every line then ended by CR LF.
    QStringList lines = content.split(QLatin1Char('\n'));
    // Dropping the empty piece after a final line feed keeps a trailing newline from adding a
    // line. Example: "a\r\nb\n" becomes "a\r\nb\r\n".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString text;
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

void LineBasket::Discard()
{
    QFile file(filePath_);
    // A missing file is not an error; only a failed removal throws.
    if (file.exists() && !file.remove())
        throw BasketError("Het verzamelbestand " + filePath_.toStdString()
                          + " kan niet worden verwijderd: " + file.errorString().toStdString());
}

bool LineBasket::ResetWhenGone()
{
    // Returns true and clears the counter only when the file is gone. While the file exists,
    // counter_ is left as it is.
    if (FileExists())
        return false;
    counter_ = 0;
    return true;
}

}  // namespace ramiqo
