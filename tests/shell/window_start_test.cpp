/*
 * Checks what MainWindow does when it starts: which estimate it takes from the command line, the
 * settings or the demo file in bin, how settings place and size the window, the state its buttons,
 * checks and timers start in, and which working files are cleaned up. Each test writes its inputs
 * under the fixture's root and env folders and then calls Start, optionally with key=value
 * arguments.
 */
#include "window_fixture.h"

#include "build_config.h"
#include "common/desktop.h"
#include "wait_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace ramiqo {
namespace {

using StartTest = testing_support::WindowFixture;

TEST_F(StartTest, WithoutParametersTakesTheDemoEstimateAndStartsQuiet)
{
    // Without arguments or settings, the demo file ZIDErez.xml in bin becomes the current file.
    const QString demo = Write(root.filePath("bin/ZIDErez.xml"), "<CUF/>");
    MainWindow& w = Start();

    EXPECT_EQ(w.Session().CurrentFile(), demo);
    EXPECT_FALSE(w.ExternalCaller());
    EXPECT_FALSE(w.CommentLayout());
    EXPECT_EQ(w.windowTitle(), "Ramiqo");
    // The file field stays empty until a load pass has read the file.
    EXPECT_TRUE(Find<QLineEdit>(w, "fileEdit")->text().isEmpty()) << "the file shows only once it is read";
    EXPECT_EQ(w.StatusText(0), "Selecteer een CUF begroting");
    EXPECT_EQ(w.StatusText(1), "");
    // Status field 2 ends with four spaces, "versie" and the build's version string.
    EXPECT_TRUE(w.StatusText(2).endsWith("    versie " RAMIQO_VERSION_STRING));
    EXPECT_EQ(w.Addresses().infoUrl, QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/right_panel_cuf_info.html"));
    EXPECT_FALSE(Find<QPushButton>(w, "collectLineButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "copyBasketButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(w, "copyBuildingPartButton")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(w, "collectLineButton")->text(), "Verzamel regel");
    EXPECT_TRUE(Find<QPushButton>(w, "exportWorkbookButton")->isHidden());
    EXPECT_TRUE(Find<QPushButton>(w, "copyProjectButton")->isHidden());
    EXPECT_FALSE(Find<QToolButton>(w, "publishPdfButton")->isHidden());
    EXPECT_TRUE(Find<QLabel>(w, "loadingLabel")->isHidden());
    EXPECT_FALSE(Find<QCheckBox>(w, "showAllFieldsCheck")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(w, "exportHeaderCheck")->isChecked());
    EXPECT_TRUE(Find<QTimer>(w, "controlFilePollTimer")->isActive());
    // Only the start-up load timer waits, because the window has not been shown; the control-file
    // poll timer is already running.
    EXPECT_FALSE(Find<QTimer>(w, "startupLoadTimer")->isActive()) << "the start-up load waits for the window to be shown";
    EXPECT_FALSE(Find<QTimer>(w, "browserRetryTimer")->isActive());
    // With no stored place the window opens at (100, 60) with height 748 and a width of at least
    // 1280.
    EXPECT_EQ(w.pos(), QPoint(100, 60));
    EXPECT_EQ(w.height(), 748);
    EXPECT_GE(w.width(), 1280);
}

TEST_F(StartTest, CommandLineFileOverridesTheLastFile)
{
    const QString last = Write(root.filePath("data/laatste.xml"), "<CUF/>");
    const QString given = Write(root.filePath("data/Mijn bestanden/begroting.xml"), "<CUF/>");
    // The settings name a different last file; "#>D" is written as the current desktop width, as
    // in the placement test.
    Write(env.settingsFile, "#>D = " + QByteArray::number(common::DesktopWidth()) + "\r\n#>X = " + last.toUtf8() + "\r\n");
    // The spaces in the path are passed as '^', and the file field shows the path with its spaces
    // again.
    MainWindow& w = Start({"CUFFILE=" + QString(given).replace(' ', '^')});

    EXPECT_EQ(w.Session().CurrentFile(), given);
    // A CUFFILE argument marks the window as externally called and switches the info address to
    // the "_viacdv" page.
    EXPECT_TRUE(w.ExternalCaller());
    EXPECT_EQ(Find<QLineEdit>(w, "fileEdit")->text(), given);
    EXPECT_EQ(w.Addresses().infoUrl, QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST "/right_panel_cuf_info_viacdv.html"));
}

TEST_F(StartTest, PublishButtonHiddenOnlyForCallersWithoutThePdfTool)
{
    struct Case {
        const char* name;
        const char* key;
        bool toolPresent;
        bool hidden;
    };
    // The button is hidden only for an OSFCUFFILE caller without the tool; a CUFFILE caller sees
    // it even without the tool.
    const Case cases[] = {
        {"osf_without_tool", "OSFCUFFILE", false, true},
        {"osf_with_tool", "OSFCUFFILE", true, false},
        {"cuf_without_tool", "CUFFILE", false, false},
    };
    const QString file = Write(root.filePath("data/a.xml"), "<CUF/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tool = root.filePath("bin/ramiqo-pdf");
        // Only the presence of the file matters here; it is not made executable.
        if (c.toolPresent)
            Write(tool, "#!/bin/sh\n");
        else
            QFile::remove(tool);
        MainWindow& w = Start({QString(c.key) + "=" + file});
        EXPECT_EQ(Find<QToolButton>(w, "publishPdfButton")->isHidden(), c.hidden);
    }
}

TEST_F(StartTest, SettingsPlaceTheWindowAndNameTheLastFile)
{
    const QString last = Write(root.filePath("data/laatste.xml"), "<CUF/>");
    const int desktop = common::DesktopWidth();
    // T and L give the top and left, so L 30 and T 20 become pos (30, 20); W and H give the size,
    // S the width of the chapter panel.
    Write(env.settingsFile, QStringLiteral("#>D = %1\r\n#>T = 20\r\n#>L = 30\r\n#>W = 1500\r\n#>H = 700\r\n#>S = 250\r\n"
                                      "#>X = %2\r\n")
                           .arg(desktop)
                           .arg(last)
                           .toUtf8());
    MainWindow& w = Start();
    EXPECT_EQ(w.pos(), QPoint(30, 20));
    EXPECT_EQ(w.size(), QSize(1500, 700));
    EXPECT_EQ(w.Session().CurrentFile(), last);
    // The chapter panel width is only checked after show, once the layout has been applied.
    w.show();
    EXPECT_EQ(Find<QWidget>(w, "chapterPanel")->width(), 250);
}

TEST_F(StartTest, MissingLastFileFallsBackToTheDemoPath)
{
    MainWindow& w = Start();
    // With no settings at all, the demo path is used even though no file exists there.
    EXPECT_EQ(w.Session().CurrentFile(), root.filePath("bin/ZIDErez.xml")) << "even when the demo file is missing too";
}

TEST_F(StartTest, StaleBasketIsDeletedOtherWorkingFilesKept)
{
    // At start, CufArtikel00.xml in the temp folder is deleted while CufHeader00.html is left in
    // place.
    const QString basket = Write(env.tempFolder + "CufArtikel00.xml", "x");
    const QString header = Write(env.tempFolder + "CufHeader00.html", "x");
    Start();
    EXPECT_FALSE(QFile::exists(basket));
    EXPECT_TRUE(QFile::exists(header));
}

TEST_F(StartTest, SettingsFolderIsCreated)
{
    Start();
    // Start creates the settings folder config/Ramiqo under the root.
    EXPECT_TRUE(QDir(root.filePath("config/Ramiqo")).exists());
}

}  // namespace
}  // namespace ramiqo
