#pragma once
// Small tables in the code style of each classification, written the way the
// table files are: header, title, then code TAB description.

#include "class_tree.h"

#include <QStringList>

#include <initializer_list>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    shown.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    *os << '"' << shown.toStdString() << '"';
}

namespace tesloka::testing {

inline QStringList Table(std::initializer_list<const char*> entries)
{
    QStringList lines{QStringLiteral("Class-codenotatie\ttekst_NL-SfB"), QStringLiteral("\tTabel")};
    for (const char* entry : entries)
        lines.append(QString::fromUtf8(entry));
    return lines;
}

// Each node in tree order as indent + caption + " [" + level + "]".
inline QStringList Render(const ClassTree& tree)
{
    QStringList out;
    for (int node : tree.TreeOrder()) {
        const auto& n = tree.node(node);
        out.append(QString(2 * tree.depth(node), QLatin1Char(' ')) + n.caption + QStringLiteral(" [") + n.entry.level +
                   QLatin1Char(']'));
    }
    return out;
}

// NL-SfB 0 shape: one-digit groups beside two-digit groups, three-digit codes padded.
inline QStringList NLSfB0Fixture()
{
    return Table({"0\tPLANOLOGISCHE GEBIEDEN", "00\t-gereserveerd-", "01\t-gereserveerd-",
                  "02\tINTERNATIONALE en NATIONALE PLANOLOGISCHE GEBIEDEN",
                  "03\tREGIONALE en SUBREGIONALE PLANOLOGISCHE GEBIEDEN", "031\tStreken", "032\tGewesten",
                  "0321\tStadsgewesten", "04\tSTEDELIJKE GEBIEDEN"});
}

// NEN 2699 shape: 13- and 15-character codes are siblings at level 4.
inline QStringList NEN2699Fixture()
{
    return Table({"1a\tBODEM", "1a.11\tBodemvoorzieningen", "1a.11.10\tGrond, algemeen",
                  "1a.11.10.20-0\tOntgraven", "1a.11.10.20-060\tOntgraven, afvoeren", "1b\tWATER"});
}

}  // namespace tesloka::testing
