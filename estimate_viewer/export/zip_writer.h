#pragma once
// A zip archive written front to back onto a seekable device, every entry
// deflated. A large entry is made in pieces; the pieces are produced and
// compressed on several threads at once and stored in order, so that a
// workbook of a million cells is packed in a fraction of the time one
// compressor would take, with only a few pieces in memory at any moment.

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ramiqo {

// The archive could not be written. what() says why, in Dutch, for the user.
class ZipWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipWriter {
public:
    // Appends the bytes of piece `index` to `out`. Called from several
    // threads at once, each with its own `out`.
    using PieceProducer = std::function<void(std::size_t index, std::string& out)>;

    // `threads`: how many pieces are made at once; 0 takes the number of
    // processors. `level`: the zlib compression level.
    explicit ZipWriter(QIODevice& device, unsigned threads = 0, int level = 1);

    void Add(std::string_view name, std::string_view content);
    void Add(std::string_view name, std::size_t pieces, const PieceProducer& produce);
    // Writes the central directory; the archive is complete afterwards.
    void Finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
    };
    struct Piece {
        std::string deflated;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
    };

    Piece Compress(std::size_t index, bool last, const PieceProducer& produce) const;
    void Write(const char* data, std::size_t size);
    void PutSharedFields(std::string& out, const Entry& entry) const;
    void WriteLocalHeader(const Entry& entry);
    std::uint64_t Position() const;

    QIODevice& device_;
    unsigned threads_;
    int level_;
    std::uint16_t dosTime_ = 0, dosDate_ = 0;
    std::vector<Entry> entries_;
    bool finished_ = false;
};

// Writes an archive to `path`: made beside it by `fill` and moved over it
// only when complete, so a failure leaves an existing file as it was.
// Nothing when it was written; otherwise why not, for the user.
std::optional<QString> SaveArchive(const QString& path, const std::function<void(ZipWriter&)>& fill);

}  // namespace ramiqo
