// Archives of the zip writer read back by an independent reader (Python's
// zipfile): the pieces of one entry, compressed apart on several threads,
// must come out as the one content in order with a matching checksum.

#include "estimate_viewer/export/zip_writer.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ramiqo {
namespace {

// Text compresses well, Random hardly at all, and Empty yields zero-length pieces.
enum class Content { Text, Random, Empty };

// pieces and pieceSize shape the one large entry. threads and level go to the ZipWriter.
struct ZipCase {
    const char* name;
    std::size_t pieces;
    unsigned threads;
    int level;
    Content content;
    std::size_t pieceSize;
};

void PrintTo(const ZipCase& c, std::ostream* os) { *os << c.name; }

// Pieces are deterministic in (content, index, size), so the test can rebuild the expected entry
// by calling this again.
std::string MakePiece(Content content, std::size_t index, std::size_t size) {
    std::string out;
    if (content == Content::Empty) return out;
    if (content == Content::Random) {
        // The seed is index + 1, so each piece has its own byte sequence, and each byte is the low
        // eight bits of one draw.
        std::mt19937 random(unsigned(index) + 1);
        for (std::size_t i = 0; i < size; ++i) out.push_back(char(random() & 0xFF));
        return out;
    }
    // Whole row elements are repeated until size is reached, so a piece may overshoot size by part
    // of one row. Both sides call this function, so the overshoot is harmless.
    while (out.size() < size)
        out += "<row r=\"" + std::to_string(index) + "\"><c r=\"A1\"><v>" + std::to_string(out.size()) + "</v></c></row>";
    return out;
}

// Every entry's content as the reader sees it; "BAD" when its check fails.
std::vector<std::string> ReadBack(const QString& zipPath) {
    // python3 first runs testzip, which checks every member's CRC; any failure prints only "BAD".
    // Otherwise it writes, per entry, its name, a newline, its length, a newline and its raw
    // bytes.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "if z.testzip() is not None: sys.stdout.write('BAD'); sys.exit(0)\n"
                                 "for i in z.infolist():\n"
                                 "    d = z.read(i)\n"
                                 "    sys.stdout.buffer.write(i.filename.encode() + b'\\n' + str(len(d)).encode() + "
                                 "b'\\n' + d)\n"),
                  zipPath});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    std::vector<std::string> contents;
    if (out == "BAD") return {"BAD"};
    qsizetype at = 0;
    // Entries are split by the stated length, not by newlines, because content may itself hold
    // newlines or arbitrary bytes. Each result is "name:content".
    while (at < out.size()) {
        const qsizetype nameEnd = out.indexOf('\n', at);
        const qsizetype sizeEnd = out.indexOf('\n', nameEnd + 1);
        // A missing newline means the output stopped early, which is reported like a failed check.
        if (nameEnd < 0 || sizeEnd < 0) return {"BAD"};
        const qsizetype size = out.mid(nameEnd + 1, sizeEnd - nameEnd - 1).toLongLong();
        contents.push_back(out.mid(at, nameEnd - at).toStdString() + ":" + out.mid(sizeEnd + 1, size).toStdString());
        at = sizeEnd + 1 + size;
    }
    return contents;
}

class ZipWriterTest : public testing::TestWithParam<ZipCase> {};

// Writes a small entry, a pieced entry built by the callback for each index, and an empty entry,
// then reads them back. The pieced entry must equal the pieces joined in index order, whatever
// thread compressed each one.
TEST_P(ZipWriterTest, ReaderGetsThePiecesBackInOrder) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 missing";
    const ZipCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ZipWriter zip(file, c.threads, c.level);
    zip.Add("first.txt", "klein bestand");
    // The callback appends each piece to out.
    zip.Add("map/groot.xml", c.pieces, [&](std::size_t index, std::string& out) {
        out += MakePiece(c.content, index, c.pieceSize);
    });
    zip.Add("last.txt", "");
    zip.Finish();
    file.close();

    std::string whole;
    for (std::size_t i = 0; i < c.pieces; ++i) whole += MakePiece(c.content, i, c.pieceSize);
    const std::vector<std::string> expected = {"first.txt:klein bestand", "map/groot.xml:" + whole, "last.txt:"};
    const std::vector<std::string> got = ReadBack(path);
    // On a count mismatch, up to 80 characters of the first entry are shown, such as "BAD".
    ASSERT_EQ(got.size(), expected.size()) << (got.empty() ? "" : got[0].substr(0, 80));
    // The entries are compared with == so a failure names only the entry instead of printing
    // megabytes of content.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << "entry " << i;
}

// The cases cover one piece and one thread, more pieces than threads, threads left idle,
// incompressible bytes, an entry made only of empty pieces, and the highest level.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ZipWriterTest,
    testing::Values(ZipCase{"OnePieceOneThread", 1, 1, 1, Content::Text, 1000},
                    ZipCase{"MorePiecesThanThreads", 7, 2, 1, Content::Text, 200000},
                    ZipCase{"FewerPiecesThanThreads", 2, 4, 6, Content::Text, 50000},
                    ZipCase{"UncompressibleBytes", 3, 2, 1, Content::Random, 300000},
                    ZipCase{"EmptyPieces", 5, 2, 1, Content::Empty, 0},
                    ZipCase{"BestCompression", 4, 3, 9, Content::Text, 100000}),
    [](const testing::TestParamInfo<ZipCase>& info) { return std::string(info.param.name); });

// An exception thrown by the callback for piece 2 must come out of Add as ZipWriteError. A device
// where every write fails must also end in ZipWriteError; without /dev/full the second half is
// skipped.
TEST(ZipWriterErrors, FailingPieceAndFullDeviceAreReported) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ZipWriter zip(buffer, 2, 1);
    EXPECT_THROW(zip.Add("x", 4,
                         [](std::size_t index, std::string& out) {
                             if (index == 2) throw ZipWriteError("stuk mislukt");
                             out = "inhoud";
                         }),
                 ZipWriteError);

    QFile readOnly(QStringLiteral("/dev/full"));
    // Unbuffered, so the failing write happens within Add rather than at a later flush.
    if (!readOnly.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) GTEST_SKIP() << "/dev/full missing";
    ZipWriter full(readOnly, 1, 1);
    EXPECT_THROW(full.Add("x", std::string(1 << 20, 'a')), ZipWriteError);
}

}  // namespace
}  // namespace ramiqo
