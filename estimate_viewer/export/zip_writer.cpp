#include "estimate_viewer/export/zip_writer.h"

#include <QSaveFile>

#include <QDateTime>

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>

namespace ramiqo {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint16_t kVersion = 20;  // 2.0: deflate
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint64_t kMaxClassicSize = 0xFFFFFFFFu;
constexpr std::size_t kMaxEntries = 0xFFFF;

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char((v >> shift) & 0xFF));
}

[[noreturn]] void TooLarge() { throw ZipWriteError("het bestand wordt groter dan 4 GB"); }

std::uint32_t Narrow(std::uint64_t v) {
    if (v >= kMaxClassicSize) TooLarge();
    return std::uint32_t(v);
}

// The zlib streams are closed however a piece ends.
struct Deflater {
    z_stream stream{};
    explicit Deflater(int level) {
        // Raw deflate (negative window bits): the archive carries its own
        // checksum and sizes.
        if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw ZipWriteError("de compressie kan niet worden gestart");
    }
    ~Deflater() { deflateEnd(&stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

}  // namespace

ZipWriter::ZipWriter(QIODevice& device, unsigned threads, int level)
    : device_(device),
      threads_(threads ? threads : std::max(1u, std::thread::hardware_concurrency())),
      level_(level) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    dosTime_ = std::uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    dosDate_ = std::uint16_t(((std::clamp(d.year(), 1980, 2107) - 1980) << 9) | (d.month() << 5) | d.day());
}

void ZipWriter::Add(std::string_view name, std::string_view content) {
    Add(name, 1, [content](std::size_t, std::string& out) { out.append(content); });
}

// Each piece is a deflate stream of its own, ended with a sync flush (an
// empty stored block, byte-aligned, not final) and the last one with the
// final block; laid end to end they form one valid stream. Only references
// across piece borders are lost, which costs little in size.
ZipWriter::Piece ZipWriter::Compress(std::size_t index, bool last, const PieceProducer& produce) const {
    std::string raw;
    produce(index, raw);
    if (raw.size() >= kMaxClassicSize) TooLarge();
    Piece piece;
    piece.size = raw.size();
    piece.crc = std::uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(raw.data()), raw.size()));

    Deflater deflater(level_);
    z_stream& z = deflater.stream;
    piece.deflated.resize(deflateBound(&z, uLong(raw.size())) + 16);
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(piece.deflated.data());
    z.avail_out = uInt(piece.deflated.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if ((last && result != Z_STREAM_END) || (!last && result != Z_OK) || z.avail_in != 0)
        throw ZipWriteError("de compressie is mislukt");
    piece.deflated.resize(piece.deflated.size() - z.avail_out);
    return piece;
}

void ZipWriter::Add(std::string_view name, std::size_t pieces, const PieceProducer& produce) {
    if (entries_.size() >= kMaxEntries) throw ZipWriteError("te veel onderdelen");
    Entry entry;
    entry.name = std::string(name);
    entry.offset = Position();
    // Written now with zero checksum and sizes and filled in at the end, so
    // that the pieces can go to the device as soon as they are packed.
    WriteLocalHeader(entry);

    pieces = std::max<std::size_t>(pieces, 1);
    // Pieces are made a round at a time, one per thread, this thread
    // included, and written in order after the round.
    std::vector<Piece> round(threads_);
    std::vector<std::exception_ptr> failures(threads_);
    for (std::size_t first = 0; first < pieces; first += threads_) {
        const std::size_t count = std::min<std::size_t>(threads_, pieces - first);
        auto work = [&](std::size_t slot) {
            try {
                const std::size_t index = first + slot;
                round[slot] = Compress(index, index + 1 == pieces, produce);
            } catch (...) {
                failures[slot] = std::current_exception();
            }
        };
        {
            std::vector<std::jthread> helpers;
            helpers.reserve(count - 1);
            for (std::size_t slot = 1; slot < count; ++slot) helpers.emplace_back(work, slot);
            work(0);
        }
        for (std::size_t slot = 0; slot < count; ++slot) {
            if (failures[slot]) std::rethrow_exception(failures[slot]);
            Piece& piece = round[slot];
            entry.crc = std::uint32_t(crc32_combine(entry.crc, piece.crc, z_off_t(piece.size)));
            entry.size += piece.size;
            entry.compressed += piece.deflated.size();
            Write(piece.deflated.data(), piece.deflated.size());
            piece = Piece{};
        }
    }
    Narrow(entry.size);
    Narrow(entry.compressed);

    const std::uint64_t end = Position();
    if (!device_.seek(qint64(entry.offset))) throw ZipWriteError(device_.errorString().toStdString());
    WriteLocalHeader(entry);
    if (!device_.seek(qint64(end))) throw ZipWriteError(device_.errorString().toStdString());
    entries_.push_back(std::move(entry));
}

// The fields the local and the central header share, in the same order.
void ZipWriter::PutSharedFields(std::string& out, const Entry& entry) const {
    Put16(out, kVersion);  // needed to extract
    Put16(out, 0);         // flags
    Put16(out, kDeflated);
    Put16(out, dosTime_);
    Put16(out, dosDate_);
    Put32(out, entry.crc);
    Put32(out, Narrow(entry.compressed));
    Put32(out, Narrow(entry.size));
    Put16(out, std::uint16_t(entry.name.size()));
    Put16(out, 0);  // extra field
}

void ZipWriter::WriteLocalHeader(const Entry& entry) {
    std::string header;
    Put32(header, kLocalHeaderSignature);
    PutSharedFields(header, entry);
    header += entry.name;
    Write(header.data(), header.size());
}

void ZipWriter::Finish() {
    if (finished_) return;
    const std::uint64_t start = Position();
    std::string directory;
    for (const Entry& e : entries_) {
        Put32(directory, kCentralHeaderSignature);
        Put16(directory, kVersion);  // made by
        PutSharedFields(directory, e);
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, Narrow(e.offset));
        directory += e.name;
    }
    const std::uint32_t headersSize = Narrow(directory.size());
    Put32(directory, kEndSignature);
    Put16(directory, 0);  // this disk
    Put16(directory, 0);  // disk of the directory
    Put16(directory, std::uint16_t(entries_.size()));
    Put16(directory, std::uint16_t(entries_.size()));
    Put32(directory, headersSize);
    Put32(directory, Narrow(start));
    Put16(directory, 0);  // comment
    Write(directory.data(), directory.size());
    finished_ = true;
}

void ZipWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const qint64 chunk = qint64(std::min<std::size_t>(size, std::size_t(1) << 30));
        const qint64 written = device_.write(data, chunk);
        if (written <= 0) throw ZipWriteError(device_.errorString().toStdString());
        data += written;
        size -= std::size_t(written);
    }
}

std::uint64_t ZipWriter::Position() const { return std::uint64_t(device_.pos()); }

std::optional<QString> SaveArchive(const QString& path, const std::function<void(ZipWriter&)>& fill) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    try {
        ZipWriter zip(file);
        fill(zip);
        zip.Finish();
    } catch (const ZipWriteError& e) {
        file.cancelWriting();
        return QString::fromUtf8(e.what());
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

}  // namespace ramiqo
