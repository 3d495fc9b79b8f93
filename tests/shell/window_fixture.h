#pragma once
// A window started in folders of its own, with the browser panels left out
// unless a test asks for them.

#include "common/update_check.h"
#include "main_window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ramiqo::testing_support {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char* d : {"bin", "tmp", "config"}) ASSERT_TRUE(QDir(root.path()).mkpath(d));
        env.ProgramFolder = root.filePath("bin");
        env.TempFolder = root.filePath("tmp") + "/";
        env.IniFile = root.filePath("config/Ramiqo/Ramiqo.ini");
        // The vendor's site is never asked from a test.
        previousCheck = common::SetUpdateCheckHandler([this](const common::UpdateCheck& check) {
            askedUpdate = check.address;
            return offerUpdate;
        });
    }

    void TearDown() override
    {
        form.reset();
        common::SetUpdateCheckHandler(previousCheck);
    }

    QString Write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    TMainForm& Start(QStringList parameters = {})
    {
        env.Parameters = std::move(parameters);
        form = std::make_unique<TMainForm>(env);
        return *form;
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
    TStartEnvironment env;
    std::unique_ptr<TMainForm> form;
};

}  // namespace ramiqo::testing_support
