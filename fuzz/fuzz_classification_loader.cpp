// One input as a classification table: found in a tables folder as Tesloka
// finds it, then loaded under every table's placement rules and options,
// checked, copied and searched as a user would.

#include "class_tree.h"
#include "scratch_folder.h"
#include "table_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteInput(data, size, QStringLiteral("NLSfB2.txt"));
    const tesloka::TableText table =
        tesloka::ReadTable(QStringLiteral("nlsfb2"), {fuzzing::ScratchFolder().path()});
    const QStringList lines = table.found ? table.lines
                                          : tesloka::SplitTableLines(tesloka::DecodeWindows1252(
                                                QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    for (int choice = 0; choice < tesloka::kChoiceCount; ++choice) {
        for (int variant = 0; variant < 4; ++variant) {
            tesloka::ClassTree tree;
            tesloka::LoadOptions options;
            options.choice = choice;
            options.showReserved = variant & 1;
            options.upperCase = variant & 2;
            tree.Load(lines, options);
            const std::vector<int> order = tree.TreeOrder();
            for (size_t i = 0; i < order.size(); i += 3) tree.SetChecked(order[i], true);
            if (!order.empty()) tree.SetChecked(order.back(), false);
            (void)tree.CopySelection(variant & 1);
            for (size_t i = 0; i < order.size(); ++i) {
                (void)tree.CopyLine(order[i], true);
                (void)tree.depth(order[i]);
                if (i < 16) (void)tree.FindCode(tree.node(order[i]).entry.code);
            }
        }
    }
    return 0;
}
