#pragma once
// A window started in folders of its own, with the browser panels left out
// unless a test asks for them.

#include "common/update_check.h"
#include "main_window.h"
#include "recent_files.h"
#include "wait_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace ramiqo {

// The window's control (or timer, action, menu) with this object name; a
// missing one fails the test.
template <class T>
T* Find(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found) ADD_FAILURE() << "no " << name << " in the window";
    return found;
}

// The wait window, or null before the window first needed one.
inline WaitWindow* WaitWindowOf(const MainWindow& w)
{
    return w.findChild<WaitWindow*>(QStringLiteral("waitWindow"));
}

// The trees' models, read through the views that show them.
inline const EstimateTreeModel& LineModel(const MainWindow& w)
{
    return *static_cast<const EstimateTreeModel*>(Find<QTreeView>(w, "lineTree")->model());
}

inline const EstimateTreeModel& ChapterModel(const MainWindow& w)
{
    return *static_cast<const EstimateTreeModel*>(Find<QTreeView>(w, "chapterTree")->model());
}

namespace testing_support {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* d : {"bin", "tmp", "config"}) ASSERT_TRUE(QDir(root.path()).mkpath(d));
        env.programFolder = root.filePath("bin");
        env.tempFolder = root.filePath("tmp") + "/";
        env.settingsFile = root.filePath("config/Ramiqo/Ramiqo.ini");
        // The vendor's site is never asked from a test.
        previousCheck = common::SetUpdateCheckHandler([this](const common::UpdateCheck& check) {
            askedUpdate = check.address;
            return offerUpdate;
        });
    }

    void TearDown() override
    {
        window.reset();
        common::SetUpdateCheckHandler(previousCheck);
    }

    // Where the window keeps "Recente bestanden": beside its settings file.
    static QString RecentFilesListOf(const StartEnvironment& e)
    {
        return QFileInfo(e.settingsFile).absoluteDir().filePath(QString::fromUtf8(kRecentFilesName));
    }

    QString Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    MainWindow& Start(QStringList parameters = {})
    {
        env.parameters = std::move(parameters);
        window = std::make_unique<MainWindow>(env);
        return *window;
    }

    // A small estimate: two chapters, a nested paragraph, three lines.
    QString WriteEstimate(const QString& name)
    {
        return Write(root.filePath(name),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Proef\"/>"
                     "<BEGROTING><BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\">"
                     "<BEGROTINGSREGEL CODE=\"a1\" OMSCHRIJVING=\"Beton storten\" HOEVEELHEID=\"2.5\"/>"
                     "<BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Poeren\">"
                     "<BEGROTINGSREGEL OMSCHRIJVING=\"Poer\"/><BEGROTINGSREGEL OMSCHRIJVING=\"Wapening\"/>"
                     "</BUNDELING></BUNDELING><BUNDELING CODE=\"22\" OMSCHRIJVING=\"Buitenwanden\"/>"
                     "</BEGROTING></CUF>\n");
    }

    bool offerUpdate = false;
    QString askedUpdate;
    common::UpdateCheckHandler previousCheck;
    QTemporaryDir root;
    StartEnvironment env;
    std::unique_ptr<MainWindow> window;
};

}  // namespace testing_support
}  // namespace ramiqo
