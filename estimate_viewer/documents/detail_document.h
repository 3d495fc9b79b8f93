#pragma once
// The detail page of the line tree's selection: project data and totals, one
// bundling with its totals (and, for a building part, the lines under it), or
// one estimate line with all its fields.

#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/cuf/records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ramiqo {

// The lines of one building part (the window keeps them for the basket;
// no upper bound).
struct PartLines {
    std::vector<ItemRecord> lines;
    // Texts written to status panel 0 while collecting, in order.
    QStringList statusTexts;
};

// The lines directly under the first bundling at the building-part level whose
// "CODE OMSCHRIJVING" equals `titel`. Nested bundlings' lines are not taken.
PartLines CollectPartLines(const EstimateSession& session, const QString& titel);

// The lines directly under one bundling element. Used for a selected node, so
// that two building parts with the same code and name each list their own lines.
PartLines CollectPartLines(const EstimateSession& session, const CufNode& bundling);

struct DetailDocument {
    enum class Outcome {
        Nothing,   // no selection: nothing changes
        InfoPage,  // a node without record that is not the project: show InfoUrl
        Document,  // `bytes` is the page to show
    };
    Outcome outcome = Outcome::Nothing;
    QByteArray bytes;
    bool collectLineEnabled = false;  // "Verzamel regel"
    bool copyPartEnabled = false;     // "Kopiëren bouwdeel"
    bool linesCollected = false;      // CollectPartLines ran: `partLines` replaces the lines the window kept
    PartLines partLines;
};

// The selection as the tree shows it: the node's text and its record (none
// for the root). `element` is the bundling the node was read from, when known.
struct DetailSelection {
    QString nodeText;
    const ItemRecord* record = nullptr;
    CufNode element;
};

// ShowDocument without the window: works out the page of a selection.
// `showAll` is "Toon alle velden".
DetailDocument BuildDetailDocument(const EstimateSession& session, const DetailSelection* selection, bool showAll);

// The selection of a line-tree node.
DetailSelection SelectionOf(const TreeNode& node);

// Writes the page to the working file (detailFile), replacing it; throws
// DocumentWriteError when it cannot.
void WriteDetailDocument(const QString& path, const QByteArray& bytes);

// "001", "012", "1000": line numbers of the building-part list.
QString LineNumberText(int number);

}  // namespace ramiqo
