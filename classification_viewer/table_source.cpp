/*
 * Finds, reads and describes classification tables. ReadTable searches the given folders in order
 * and then the built-in resource folder. It takes the first readable <name>.txt it finds, matched
 * without regard to case, decodes its bytes as Windows-1252 and splits the text into lines. When
 * no file is found it returns a Dutch error that names the folders. TableOriginText and
 * MissingTableExplanation turn the result into the status-bar line and the explanation the window
 * shows in place of the tree.
 */
#include "table_source.h"

#include "class_tree.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <array>

namespace tesloka {

namespace {

// Appended last in ReadTable, so a file in any of the table folders wins over the built-in copy;
// comparing a folder with this value sets builtIn.
const QString kBuiltInFolder = QStringLiteral(":/tesloka/tabellen");

// 0x80 to 0x9F of Windows-1252; the other bytes equal their Latin-1 code points.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Edition of each table the program carries, as the status bar names it.
QString BuiltInEdition(const QString& resourceName)
{
    // Only NLSfB1 carries a different edition; every other name, known or not, gets the default.
    if (resourceName.compare(QLatin1String("NLSfB1"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("herziening 2021");
    return QStringLiteral("editie 2005");
}

// The column name line 1 of a table carries.
QString ColumnName(const QString& resourceName)
{
    // An unknown name maps to 0 and so gets the NL-SfB column name, as the five NL-SfB tables do.
    const int choice = ChoiceOfResource(resourceName);
    if (choice == kStabu2)
        return QStringLiteral("tekst_Stabu2");
    if (choice == kNEN2699)
        return QStringLiteral("tekst_NEN2699");
    return QStringLiteral("tekst_NL-SfB");
}

// The file in `folder` named <name>.txt, ignoring case; empty when there is none.
QString FindInFolder(const QString& folder, const QString& name)
{
    const QString wanted = name + QStringLiteral(".txt");
    const QDir dir(folder);
    // Listing the folder instead of opening the path directly lets the match ignore case, so
    // nlsfb0.TXT is found for NLSfB0; a folder that does not exist lists nothing and yields an
    // empty path.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

}  // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the text is sized once and filled in place;
    // e.g. byte 0xE9 gives U+00E9, and byte 0x80 takes entry 0 of the table.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QStringList TableFolders()
{
    QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Fallback when Qt reports no data location: the XDG default below the home folder.
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return {dataHome + QStringLiteral("/Tesloka/tabellen"), QStringLiteral("/usr/share/tesloka/tabellen")};
}

TableText ReadTable(const QString& resourceName) { return ReadTable(resourceName, TableFolders()); }

TableText ReadTable(const QString& resourceName, const QStringList& folders)
{
    TableText result;
    QStringList places = folders;
    places.append(kBuiltInFolder);
    // A file that is found but cannot be opened does not end the search: the next folder is tried,
    // and finally the built-in copy.
    for (const QString& folder : places) {
        const QString path = FindInFolder(folder, resourceName);
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        result.found = true;
        result.builtIn = folder == kBuiltInFolder;
        result.origin = path;
        result.lines = SplitTableLines(DecodeWindows1252(file.readAll()));
        return result;
    }
    // value(0) gives an empty string when no folders were passed, and the message then shows a
    // question mark.
    const QString userFolder = folders.value(0);
    result.error = QStringLiteral("De classificatietabel \"%1\" is niet gevonden.\n"
                                  "Plaats het bestand \"%1.txt\" in de map %2")
                       .arg(resourceName, userFolder.isEmpty() ? QStringLiteral("?") : userFolder);
    // With the default folders this adds the system-wide folder as the second place.
    if (folders.size() > 1)
        result.error += QStringLiteral(" (of voor alle gebruikers in %1)").arg(folders.mid(1).join(QStringLiteral(", ")));
    result.error += QLatin1Char('.');
    return result;
}

QString TableOriginText(const QString& resourceName, const TableText& table)
{
    // simplified() trims the chooser text and collapses its whitespace for a one-line status text.
    const QString name = ChooserText(ChoiceOfResource(resourceName)).simplified();
    if (!table.found)
        return QStringLiteral("%1: niet gevonden").arg(name);
    if (table.builtIn)
        return QStringLiteral("%1: ingebouwde tabel, %2").arg(name, BuiltInEdition(resourceName));
    return QStringLiteral("%1: %2").arg(name, table.origin);
}

QString MissingTableExplanation(const QString& resourceName, const QStringList& folders)
{
    const QString name = ChooserText(ChoiceOfResource(resourceName)).simplified();
    QString text = QStringLiteral("De tabel \"%1\" is niet in Tesloka ingebouwd en staat niet op deze computer.\n\n"
                                  "Wie de tabel heeft, bijvoorbeeld met een licentie van de uitgever, zet het bestand "
                                  "\"%2.txt\" in de map:\n\n%3")
                       .arg(name, resourceName, folders.value(0));
    // With the default folders this names the system-wide folder for all users.
    if (folders.size() > 1)
        text += QStringLiteral("\n\nVoor alle gebruikers kan het ook in %1.").arg(folders.mid(1).join(QStringLiteral(", ")));
    text += QStringLiteral("\n\nKies de tabel daarna opnieuw.\n\n"
                           "Het bestand is tekst in de tekenset Windows-1252. Regel 1 is \"Class-codenotatie\", "
                           "een tab en \"%1\"; regel 2 is een tab en de titel van de tabel; daarna volgt per regel "
                           "één codering: de code, een tab en de omschrijving.")
                .arg(ColumnName(resourceName));
    return text;
}

}  // namespace tesloka
