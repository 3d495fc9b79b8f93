// tesloka-cli: the classification tree and the clipboard copies of Tesloka
// on the command line, from the same loader the window uses.
//
//   tesloka-cli tree NAME [--reserved] [--upper]
//   tesloka-cli copy NAME CODE... [--reserved] [--upper] [--ibis]

#include "class_tree.h"
#include "table_source.h"

#include "common/console_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Exit code for every usage error, unknown table, missing table or unknown code.
constexpr int kBadInput = 2;

using common::WriteText;

int Usage()
{
    WriteText(stderr, QStringLiteral("Gebruik:\n"
                                 "  tesloka-cli tree NAAM [--reserved] [--upper]\n"
                                 "  tesloka-cli copy NAAM CODE... [--reserved] [--upper] [--ibis]\n"
                                 "NAAM: NLSfB0, NLSfB1, NLSfB2, NLSfB3, NLSfB4, STABU2 of NEN2699.\n"));
    // Usage both prints the help and supplies the exit code, so callers can return it directly.
    return kBadInput;
}

struct Arguments {
    QString command;
    QString table;
    QStringList codes;
    bool reserved = false;
    bool upper = false;
    bool ibis = false;
};

// Options may stand anywhere among the arguments, and everything not starting with -- is
// positional. A wrong command or a wrong count returns false with no error text, so main prints
// only the usage.
bool Parse(const QStringList& args, Arguments& out, QString& error)
{
    QStringList positional;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--reserved"))
            out.reserved = true;
        else if (arg == QLatin1String("--upper"))
            out.upper = true;
        else if (arg == QLatin1String("--ibis"))
            out.ibis = true;
        else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("Onbekende optie: %1\n").arg(arg);
            return false;
        } else
            positional.append(arg);
    }
    // Both the command and the table name are required.
    if (positional.size() < 2)
        return false;
    out.command = positional.takeFirst();
    out.table = positional.takeFirst();
    out.codes = positional;
    if (out.command == QLatin1String("tree"))
        return out.codes.isEmpty() && !out.ibis;
    // copy needs at least one code; any other command word is rejected.
    return out.command == QLatin1String("copy") && !out.codes.isEmpty();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Arguments args;
    QString error;
    if (!Parse(app.arguments().mid(1), args, error)) {
        WriteText(stderr, error);
        return Usage();
    }

    // ChoiceOfResource ignores case, so "nlsfb0" works; ResourceName below gives the canonical
    // spelling for reading the table and for messages.
    const int choice = tesloka::ChoiceOfResource(args.table);
    if (choice == tesloka::kPlaceholder) {
        WriteText(stderr, QStringLiteral("Onbekende classificatietabel: %1\n").arg(args.table));
        return Usage();
    }
    const tesloka::TableText table = tesloka::ReadTable(tesloka::ResourceName(choice));
    if (!table.found) {
        WriteText(stderr, table.error + QLatin1Char('\n'));
        return kBadInput;
    }

    tesloka::ClassTree tree;
    // Same options as the window's reload: the table index, reserved codes and the case rule.
    tree.Load(table.lines, {choice, args.reserved, args.upper});

    if (args.command == QLatin1String("tree")) {
        QString out;
        for (int node : tree.TreeOrder()) {
            const auto& n = tree.node(node);
            // Two spaces of indent per depth, then the caption, level and code separated by tabs.
            out += QString(2 * tree.depth(node), QLatin1Char(' ')) + n.caption + QLatin1Char('\t') + n.entry.level +
                   QLatin1Char('\t') + n.entry.code + QLatin1Char('\n');
        }
        WriteText(stdout, out);
        return 0;
    }

    for (const QString& code : args.codes) {
        // FindCode ignores the padding space. A code absent from the loaded tree stops the run
        // before anything is written to stdout.
        const int node = tree.FindCode(code);
        if (node < 0) {
            WriteText(stderr, QStringLiteral("Code \"%1\" komt niet voor in de getoonde tabel %2.\n")
                              .arg(code, tesloka::ResourceName(choice)));
            return kBadInput;
        }
        // Checking a node also checks its ancestors, so their lines appear in the copy as well, in
        // tree order.
        tree.SetChecked(node, true);
    }
    // CopySelection also unchecks; its empty result cannot occur here, because at least one code
    // was checked.
    WriteText(stdout, tree.CopySelection(args.ibis));
    return 0;
}
