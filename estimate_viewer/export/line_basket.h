#pragma once
// The line basket: estimate lines collected one by one into a small text file
// in the private temporary folder, and copied to the clipboard as
// tab-separated rows; and the copy of a whole building part in one step.
// Widget-free: the window owns the buttons, the message boxes and the
// clipboard, and asks this class for the file's side of each step.

#include "estimate_viewer/cuf/records.h"
#include "estimate_viewer/cuf/regional_settings.h"

#include <QString>

#include <optional>
#include <span>
#include <stdexcept>

namespace ramiqo {

// Texts of the basket buttons and messages.
inline constexpr const char* kCollectCaption = "Verzamel regel";
inline constexpr const char* kBasketOnClipboard = "Selectie op klembord";
inline constexpr const char* kWarningCaption = "Waarschuwing";
// "Verzamel regel(3)"; the plain caption for an empty basket.
QString CollectCaption(int basketCounter);

// Header rows, without their line end.
QString LineHeader();      // 11 columns, basket of single lines
QString BundlingHeader();  // 19 columns, building part

// Rows without their line end. Numbers are written as the spreadsheet reads
// them ("12.5" -> "12,5", zero and empty -> " ").
QString LineRow(const ItemRecord& record, const RegionalSettings& settings);
QString BundlingTitleRow(const ItemRecord& title, const RegionalSettings& settings);
QString BundlingLineRow(const ItemRecord& line, const RegionalSettings& settings);

// The basket file cannot be created, written, read or removed. The message is
// for the user.
class BasketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LineBasket {
public:
    // `filePath` is basketFile ("CufArtikel00.xml" in the temporary folder).
    LineBasket(QString filePath, RegionalSettings settings);

    const QString& FilePath() const { return filePath_; }
    // The lines collected since the basket file was created ("Verzamel regel" shows the count).
    int Counter() const { return counter_; }
    bool FileExists() const;

    // "Verzamel regel": appends the record's line row, creating
    // the file (with the line header when `headerWanted`) when there is none.
    // Returns false, writing nothing, when there is no record.
    bool CollectLine(PBoomTreeNodeData record, bool headerWanted);

    // "Kopiëren bouwdeel", up to the copy: the file anew with the
    // building part's title row and its line rows. Earlier rows are dropped.
    bool WriteBuildingPart(PBoomTreeNodeData title, std::span<const ItemRecord> lines,
                           bool headerWanted);

    // Write2Clip's text: every line of the file followed by CR LF; nullopt when
    // there is no basket file. The file stays until Discard, so that nothing
    // is lost when the clipboard cannot be filled.
    std::optional<QString> ClipboardText() const;
    // Removes the basket file after its text went to the clipboard.
    void Discard();

    // The poll's check: when the file is gone the counter returns to 0.
    // Returns true when the file is gone.
    bool ResetWhenGone();

private:
    void Append(const QString& text, bool create);

    QString filePath_;
    RegionalSettings settings_;
    int counter_ = 0;
};

}  // namespace ramiqo
