#pragma once
// The two files through which the program that started the viewer steers it
// afterwards: a stop file and a search-request file in the temporary folder.
// Widget-free: the window's timer calls PollControlFiles and acts on the answer.

#include <QString>
#include <optional>

namespace ramiqo {

struct ControlFileNames {
    QString stopFile;           // RamiqoStoppen.U00: its presence closes the viewer
    QString searchRequestFile;  // MorvelZoeken.U00: last line goes into the search box
};

// The number comes after the extension, as the steering programs expect.
ControlFileNames MakeControlFileNames(const QString& mapTemp, const QString& userNummer);

// How many characters of each request line count.
inline constexpr int kSearchRequestLineLimit = 200;

// The request text of a search-request file: the last line, each line cut to
// its first 200 characters; an empty file gives an empty text. nullopt when
// the file cannot be opened or read (the poll leaves it for the next tick).
std::optional<QString> ReadSearchRequest(const QString& path);

// What the search box should show for a request text: "xxx" asks for an
// empty box.
QString SearchBoxTextForRequest(const QString& request);

struct ControlPoll {
    bool stop = false;                 // close the window; the stop file stays
    std::optional<QString> searchText; // new text for the search box
};

// One tick of the poll. A readable search-request file is deleted here; one
// that exists but cannot be read is left alone and gives no search text.
// Nothing else is looked at once the stop file is seen.
ControlPoll PollControlFiles(const ControlFileNames& names);

}  // namespace ramiqo
