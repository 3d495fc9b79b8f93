#pragma once
// Small estimates written to a scratch folder, for tests that open files by path.

#include "estimate_viewer/trees/loading_pass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace ramiqo::testing {

class ScratchFiles {
public:
    QString Write(const std::string& bytes, const QString& name = QStringLiteral("begroting.xml")) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A CUF document around the given BEGROTING content.
inline std::string Cuf(const std::string& begroting, const std::string& project = "<PROJECTGEGEVENS/>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF>" + project + "<BEGROTING>" + begroting +
           "</BEGROTING></CUF>\n";
}

// A session after a display pass and the chapter tree at depth 1, as the window opens a file.
inline std::unique_ptr<EstimateSession> Open(ScratchFiles& files, const std::string& bytes) {
    auto session = std::make_unique<EstimateSession>(RegionalSettings::Dutch());
    session->SetCurrentFile(files.Write(bytes));
    if (session->RunPass(false)) session->BuildChapterTree();
    return session;
}

// Texts of the tree in depth-first order, each indented two spaces per level.
inline std::vector<std::string> Lines(const EstimateTree& tree) {
    std::vector<std::string> out;
    for (const TreeNode* node : tree.DepthFirst()) {
        int depth = 0;
        for (const TreeNode* p = node->Parent(); p; p = p->Parent()) ++depth;
        out.push_back(std::string(2 * static_cast<size_t>(depth), ' ') + node->Text().toStdString());
    }
    return out;
}

}  // namespace ramiqo::testing
