#include "common/dialogs.h"
#include "common/update_offer.h"
#include "common/version.h"

#include "local_http_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* kNewer = "[update]\r\nnewversion=1.2.0.1\r\nlocalversion={APP}\\Ramiqo.exe\r\n";
// Offers exactly the local version, so no update follows.
constexpr const char* kSame = "[update]\r\nnewversion=1.2.0.0\r\nlocalversion={APP}\\Ramiqo.exe\r\n";

// An installation at version 1.2.0.0 and a server that may offer 1.2.0.1.
class UpdateCheck : public ::testing::Test {
protected:
    // The program file has no extension although the control texts name it with `.exe`; an offer
    // in the first test depends on that name being resolved.
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        QFile program(app.filePath("Ramiqo"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("\x7f" "ELF" + common::MakeVersionRecord({1, 2, 0, 0}));
    }

    // `connected` always answers true, so only tests that change it or the address exercise the
    // connection check.
    common::UpdateCheck Check(const QString& path) {
        common::UpdateCheck check;
        check.address = server.Url(path);
        check.downloadFolder = download.path();
        check.logFolder = docs.path();
        check.timeout = 2s;
        check.connected = [] { return true; };
        common::FolderMarkers markers;
        markers.app = app.path();
        check.markers = markers;
        return check;
    }

    // Folders are listed as well, so a leftover folder shows up just like a leftover file.
    QStringList DownloadFolderFiles() const { return QDir(download.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // An absent log file reads as empty, which is what a check without errors should leave.
    QByteArray Log() const {
        QFile f(QDir(docs.path()).filePath("WUPDATE.LOG"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared before the folders, so it is constructed first and already listening when `SetUp`
    // checks it.
    TestHttpServer server;
    QTemporaryDir app, download, docs;
};

TEST_F(UpdateCheck, NewerVersionOfferedAndControlFileKept) {
    server.routes["/download/Ramiqo_update.INF"] = {200, kNewer};
    EXPECT_TRUE(common::NewVersionAvailable(Check("/download/Ramiqo_update.INF")));
    EXPECT_EQ(DownloadFolderFiles(), QStringList{"Ramiqo_update.INF"});  // no WUPD file left
    // The streamed message shows the whole request when the header is missing.
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: TWebUpdate\r\n")) << server.lastRequest.toStdString();
    EXPECT_TRUE(server.lastRequest.contains("Pragma: no-cache\r\n"));
    EXPECT_TRUE(Log().isEmpty());
}

// A control file saved by an editor that puts a byte-order mark first: the mark must not
// hide the first section, or no update is ever offered.
TEST_F(UpdateCheck, ByteOrderMarkDoesNotHideTheFirstSection) {
    server.routes["/download/Ramiqo_update.INF"] = {200, QByteArray("\xef\xbb\xbf") + kNewer};
    EXPECT_TRUE(common::NewVersionAvailable(Check("/download/Ramiqo_update.INF")));
}

// The time limit holds for the whole check: here the rules would read 10,000 times a file of
// 400 MB whose checksum matches (the first byte makes the sum 0, which counts as equal).
TEST_F(UpdateCheck, TimeLimitCoversTheRulesAsWellAsTheDownload) {
    QFile big(app.filePath("groot"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("\x01");
    ASSERT_TRUE(big.resize(400LL * 1024 * 1024));
    big.close();
    // 10,000 entries all name the same 400 MB file. Each sums to 0 and counts as equal, so the
    // rules would read the file again for every entry.
    QByteArray control = "[update]\r\nunconditional=1\r\n[files]\r\ncount=10000\r\n";
    for (int n = 1; n <= 10000; ++n)
        control += "[file" + QByteArray::number(n) + "]\r\nnewchecksum=7\r\nlocalversion={APP}\\groot\r\n";
    server.routes["/download/Ramiqo_update.INF"] = {200, control};
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(common::NewVersionAvailable(Check("/download/Ramiqo_update.INF")));
    EXPECT_LT(clock.elapsed(), 10000);  // the limit is 2 s; reading everything takes minutes
}

TEST_F(UpdateCheck, SameVersionReplacesOldControlFileAndOffersNothing) {
    QFile old(QDir(download.path()).filePath("Ramiqo_update.INF"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kNewer);
    old.close();
    server.routes["/download/Ramiqo_update.INF"] = {200, kSame};
    EXPECT_FALSE(common::NewVersionAvailable(Check("/download/Ramiqo_update.INF")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), kSame);
}

struct FailCase {
    const char* name;
    TestResponse response;
};

// Reuses the fixture's server and folders with one failing response per case.
class UpdateCheckFailures : public UpdateCheck, public ::testing::WithParamInterface<FailCase> {};

// The 400 ms limit and the 5 s bound catch a check that hangs. Exactly one connection shows that a
// failure is not retried.
TEST_P(UpdateCheckFailures, SilentNoOfferNothingLeftBehind) {
    server.routes["/u.INF"] = GetParam().response;
    auto check = Check("/u.INF");
    check.timeout = 400ms;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(common::NewVersionAvailable(check));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(DownloadFolderFiles().isEmpty()) << DownloadFolderFiles().join(",").toStdString();
    EXPECT_EQ(server.connections, 1);
}

// `truncated_body` declares 4000 bytes but sends far fewer before closing. `never_answers` accepts
// the connection and stays silent until the time limit ends the check.
INSTANTIATE_TEST_SUITE_P(
    Responses, UpdateCheckFailures,
    ::testing::Values(FailCase{"not_found", {404, kNewer}}, FailCase{"server_error", {500, kNewer}},
                      FailCase{"redirect_without_target", {302, kNewer}},
                      FailCase{"empty_body", {200, ""}},
                      FailCase{"truncated_body", {200, kNewer, 4000}},
                      FailCase{"never_answers", {200, kNewer, -1, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// With `localhost` in the address, the check asks `connected`; its false answer must stop the
// check before any connection reaches the server.
TEST_F(UpdateCheck, NoConnectionMeansNoRequest) {
    server.routes["/u.INF"] = {200, kNewer};
    auto check = Check("/u.INF");
    check.connected = [] { return false; };
    check.address.replace("127.0.0.1", "localhost");
    EXPECT_FALSE(common::NewVersionAvailable(check));
    EXPECT_EQ(server.connections, 0);
    // An address with 127.0.0.1 does not ask whether the machine is connected.
    EXPECT_TRUE(common::NewVersionAvailable(Check("/u.INF")));
}

// A folder with a child sits where the control file would be saved. The check must give up, log
// the exact line with CRLF, and leave only that folder.
TEST_F(UpdateCheck, ControlFileThatCannotBeReplacedIsLogged) {
    server.routes["/u.INF"] = {200, kNewer};
    const QString target = QDir(download.path()).filePath("u.INF");
    ASSERT_TRUE(QDir().mkpath(target + "/inside"));  // a folder of that name cannot be deleted
    EXPECT_FALSE(common::NewVersionAvailable(Check("/u.INF")));
    EXPECT_EQ(Log(), "Unable to delete file " + target.toUtf8() + "\r\n");
    EXPECT_EQ(DownloadFolderFiles(), QStringList{"u.INF"});  // the WUPD file is gone again
}

// `answer` is what the recorded dialog returns, `asked` whether a question is expected, and
// `close` the expected result of `CheckForUpdate`.
struct OfferCase {
    const char* name;
    const char* control;
    QMessageBox::StandardButton answer;
    bool asked;
    bool close;
};

class UpdateOffer : public UpdateCheck, public ::testing::WithParamInterface<OfferCase> {};

// `DialogRecorder` catches the message box and the opened address instead of showing them.
// `CheckForUpdate` returns whether the program should close.
TEST_P(UpdateOffer, DoorgaanOpensDownloadsPageAndCloses) {
    server.routes["/download/Tesloka_update.INF"] = {200, GetParam().control};
    common::DialogRecorder dialogs;
    dialogs.answers.push_back(GetParam().answer);
    EXPECT_EQ(common::CheckForUpdate(nullptr, "Tesloka", Check("/download/Tesloka_update.INF")), GetParam().close);
    ASSERT_EQ(dialogs.messages.size(), GetParam().asked ? 1u : 0u);
    if (GetParam().asked) {
        const auto& m = dialogs.messages[0];
        EXPECT_EQ(m.caption, "Update programma");
        EXPECT_EQ(m.icon, QMessageBox::Question);
        // No default button, so pressing Enter alone does not choose Doorgaan.
        EXPECT_EQ(m.defaultButton, QMessageBox::NoButton);
        EXPECT_EQ(m.buttons, (std::vector<common::DialogButton>{{QMessageBox::Yes, "Doorgaan"},
                                                                {QMessageBox::No, "Annuleren"}}));
        // Compared as UTF-8 bytes so that the special characters in the text are checked exactly.
        EXPECT_EQ(m.text.toUtf8(),
                  "Er is een nieuwe versie beschikbaar van de Tesloka. Deze kan worden gedownload vanaf Plenthor en "
                  "ge\xc3\xafnstalleerd.\r\nDe releasenotes zijn terug te vinden via de Info-knop rechts bovenin het "
                  "programmavenster.\r\nHet programma wordt afgesloten.\r\nWilt\xc2\xa0u\xc2\xa0" "doorgaan?");
    }
    // Only a yes opens the downloads page, and exactly once.
    if (GetParam().close) {
        ASSERT_EQ(dialogs.openedUrls.size(), 1u);
        EXPECT_EQ(dialogs.openedUrls[0].toString(), common::DownloadsPageAddress());
        EXPECT_TRUE(dialogs.openedUrls[0].toString().endsWith("/downloads"));
    } else {
        EXPECT_TRUE(dialogs.openedUrls.empty());
    }
}

// `NoButton` plays a dialog closed without choosing. With nothing newer, no question is asked at
// all.
INSTANTIATE_TEST_SUITE_P(Answers, UpdateOffer,
                         ::testing::Values(OfferCase{"doorgaan", kNewer, QMessageBox::Yes, true, true},
                                           OfferCase{"annuleren", kNewer, QMessageBox::No, true, false},
                                           OfferCase{"closed_otherwise", kNewer, QMessageBox::NoButton, true, false},
                                           OfferCase{"nothing_newer", kSame, QMessageBox::Yes, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handler takes the place of the network check and receives the default control address for
// the name. The previous handler is put back at the end.
TEST(UpdateCheckHandler, WindowTestsAnswerTheCheckThemselves) {
    QStringList asked;
    const auto previous = common::SetUpdateCheckHandler([&](const common::UpdateCheck& check) {
        asked << check.address;
        return true;
    });
    common::DialogRecorder dialogs;
    dialogs.answers.push_back(QMessageBox::No);
    EXPECT_FALSE(common::CheckForUpdate(nullptr, "Ramiqo"));
    EXPECT_EQ(asked, QStringList{common::UpdateControlAddress("Ramiqo")});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("van de Ramiqo."));
    common::SetUpdateCheckHandler(previous);
}

// The control address must be on the same host as the downloads page.
TEST(UpdateAddresses, OnTheVendorSite) {
    EXPECT_TRUE(common::UpdateControlAddress("Ramiqo").endsWith("/download/Ramiqo_update.INF"));
    EXPECT_TRUE(common::UpdateControlAddress("Tesloka").endsWith("/download/Tesloka_update.INF"));
    EXPECT_TRUE(common::UpdateControlAddress("Ramiqo").startsWith(QUrl(common::DownloadsPageAddress()).adjusted(QUrl::RemovePath).toString()));
}

}  // namespace
