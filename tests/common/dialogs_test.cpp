/*
 * Checks the dialog layer: MyDialog turns a caption, a text, button captions and standard-button
 * flags into a MessageRequest, and BuildMessageBox turns that request into a QMessageBox. Helpers
 * such as AskDoorgaan, ShowWarning, AskOpenFileName and OpenWithDefaultProgram pass their requests
 * to whichever handlers are active. Each test that uses the helpers first creates a
 * DialogRecorder, so no real window opens. The recorder collects messages, file requests and
 * opened URLs, and it hands out the answers queued in it. Recorders nest, and destroying the inner
 * one gives the requests back to the outer one. ToQtFilter is checked separately from a parameter
 * table.
 */
#include "common/my_dialog.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using common::DialogButton;
using common::MessageRequest;

// Three captions against two flags, one against two and none against two must all throw
// std::invalid_argument. ADD_FAILURE flags any construction that returns normally, and the exact
// what() text is compared so that a reworded message is caught.
TEST(MyDialog, CountMismatchFailsWithFixedMessage) {
    for (const QStringList& texts : {QStringList{"a", "b", "c"}, QStringList{"a"}, QStringList{}}) {
        try {
            common::MyDialog("c", "t", texts, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                             Qt::LeftToRight, QMessageBox::Ok);
            ADD_FAILURE() << "no error for " << texts.size() << " texts";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "DlgButtons and Buttons params should have the same count");
        }
    }
}

TEST(MyDialog, CaptionsFollowTheFixedButtonOrder) {
    // Passed in another order than laid out: captions still go yes first, then no, then cancel.
    const MessageRequest r = common::MyDialog(
        "Titel", "Tekst", {"Een", "Twee", "Drie"}, QMessageBox::Warning,
        QMessageBox::Cancel | QMessageBox::No | QMessageBox::Yes, Qt::RightToLeft, QMessageBox::No);
    // The vector is compared element by element, so both the flag-to-caption pairing and the order
    // count. With the flags Cancel|No|Yes and the captions Een, Twee, Drie, Yes still gets Een.
    const std::vector<DialogButton> expected = {
        {QMessageBox::Yes, "Een"}, {QMessageBox::No, "Twee"}, {QMessageBox::Cancel, "Drie"}};
    EXPECT_EQ(r.buttons, expected);
    EXPECT_EQ(r.caption, "Titel");
    EXPECT_EQ(r.text, "Tekst");
    EXPECT_EQ(r.icon, QMessageBox::Warning);
    EXPECT_EQ(r.direction, Qt::RightToLeft);
    // No is one of the flags, so the requested default is kept unchanged.
    EXPECT_EQ(r.defaultButton, QMessageBox::No);
}

TEST(MyDialog, BuiltBoxShowsOwnCaptionsAndNoDefaultWhenOkIsNotAButton) {
    const MessageRequest r = common::MyDialog("Update programma", "vraag", {"Doorgaan", "Annuleren"},
                                              QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                              Qt::LeftToRight, QMessageBox::Ok);
    // Ok is asked for as the default, but only Yes and No exist. The request therefore records
    // NoButton instead of a default that names no button.
    EXPECT_EQ(r.defaultButton, QMessageBox::NoButton);
    // The box is built without a parent. Its title, icon and captions must all come from the
    // request.
    const auto box = common::BuildMessageBox(r, nullptr);
    EXPECT_EQ(box->windowTitle(), "Update programma");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "Doorgaan");
    EXPECT_EQ(box->button(QMessageBox::No)->text(), "Annuleren");
    EXPECT_EQ(box->defaultButton(), nullptr);
    // A QPushButton in a dialog is auto-default by default, so Enter would still press the focused
    // button. With autoDefault off, Enter presses nothing, which keeps the "no default" result.
    EXPECT_FALSE(static_cast<QPushButton*>(box->button(QMessageBox::Yes))->autoDefault());
}

// Holds one answer to queue into the recorder and whether AskDoorgaan must then report going on.
struct AnswerCase {
    QMessageBox::StandardButton answer;
    bool doorgaan;
};

class AskDoorgaan : public ::testing::TestWithParam<AnswerCase> {};

// Yes gives true. No and NoButton both give false, so any answer other than Yes stops.
TEST_P(AskDoorgaan, OnlyYesGoesOn) {
    common::DialogRecorder dialogs;
    dialogs.answers.push_back(GetParam().answer);
    EXPECT_EQ(common::AskDoorgaan(nullptr, "Bestand niet gevonden", "tekst ?"), GetParam().doorgaan);
    // ASSERT ends the test before messages[0] is read if nothing was recorded.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest& m = dialogs.messages[0];
    EXPECT_EQ(m.caption, "Bestand niet gevonden");
    EXPECT_EQ(m.text, "tekst ?");
    EXPECT_EQ(m.icon, QMessageBox::Question);
    // The question always has two buttons, with fixed captions and Yes first.
    EXPECT_EQ(m.buttons, (std::vector<DialogButton>{{QMessageBox::Yes, "Doorgaan"}, {QMessageBox::No, "Annuleren"}}));
}

INSTANTIATE_TEST_SUITE_P(Answers, AskDoorgaan,
                         ::testing::Values(AnswerCase{QMessageBox::Yes, true}, AnswerCase{QMessageBox::No, false},
                                           AnswerCase{QMessageBox::NoButton, false}));

TEST(DialogLayer, BoxesAreRecordedWithIconAndCaption) {
    common::DialogRecorder dialogs;
    common::ShowWarning(nullptr, "Elementinfo");
    common::ShowInformation(nullptr, "Selectie op klembord", "Ramiqo");
    common::ShowError(nullptr, "Schrijven mislukt", "Ramiqo");
    ASSERT_EQ(dialogs.messages.size(), 3u);
    // ShowWarning was given only a text, so the caption is the helper's own fixed one. The other
    // two calls pass their caption as the second argument.
    EXPECT_EQ(dialogs.messages[0].caption, "Waarschuwing");
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.messages[1].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.messages[1].text, "Selectie op klembord");
    EXPECT_EQ(dialogs.messages[2].icon, QMessageBox::Critical);
    // Every box has exactly one Ok entry, and its caption is empty.
    for (const auto& m : dialogs.messages)
        EXPECT_EQ(m.buttons, (std::vector<DialogButton>{{QMessageBox::Ok, ""}}));
}

// The first file question takes the only queued answer. The second finds the queue empty and
// returns an empty string, just as a cancelled dialog would.
TEST(DialogLayer, FileQuestionsAndOpenedAddressesAreAnswered) {
    common::DialogRecorder dialogs;
    dialogs.fileAnswers = {"/data/a.xml"};
    EXPECT_EQ(common::AskOpenFileName(nullptr, "xml files (*.xml)|*.xml", "/home/u/Documenten"), "/data/a.xml");
    EXPECT_EQ(common::AskSaveFileName(nullptr, "Excel (*.xlsx)|*.xlsx", "", "", false), "");  // cancelled
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].kind, common::FileDialogKind::Open);
    // The recorded filter is already in Qt form, so the conversion happens before the handler sees
    // it.
    EXPECT_EQ(dialogs.fileRequests[0].qtFilter, "xml files (*.xml)");
    EXPECT_EQ(dialogs.fileRequests[0].start, "/home/u/Documenten");
    EXPECT_EQ(dialogs.fileRequests[1].kind, common::FileDialogKind::Save);
    // The final false argument is recorded as confirmOverwrite.
    EXPECT_FALSE(dialogs.fileRequests[1].confirmOverwrite);

    // Opening an address is only recorded, and the call still reports success.
    EXPECT_TRUE(common::OpenWithDefaultProgram(QUrl("https://example.org/downloads")));
    ASSERT_EQ(dialogs.openedUrls.size(), 1u);
    EXPECT_EQ(dialogs.openedUrls[0].toString(), "https://example.org/downloads");
}

// While the inner recorder lives it receives the messages. Once it is destroyed the outer one
// receives the next message, and the inner message never reaches the outer list.
TEST(DialogLayer, RecorderRestoresPreviousHandlers) {
    common::DialogRecorder outer;
    {
        common::DialogRecorder inner;
        common::ShowWarning(nullptr, "binnen");
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    common::ShowWarning(nullptr, "buiten");
    ASSERT_EQ(outer.messages.size(), 1u);
    EXPECT_EQ(outer.messages[0].text, "buiten");
}

struct FilterCase {
    QString windows;
    QString qt;
};

class FilterConversion : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterConversion, ToToolkitForm) { EXPECT_EQ(common::ToQtFilter(GetParam().windows), GetParam().qt); }

// Each description|patterns pair becomes the description with its patterns in parentheses. If the
// description already contains that same text, it is kept as it is; otherwise the patterns are
// appended, as for "Excel (xls)". Patterns separated by ";" become separated by blanks, pairs are
// joined by ";;", and the empty filter stays empty.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterConversion,
    ::testing::Values(FilterCase{"xml files (*.xml)|*.xml", "xml files (*.xml)"},
                      FilterCase{"Excel|*.xlsx", "Excel (*.xlsx)"},
                      FilterCase{"Excel (xls)|*.xlsx", "Excel (xls) (*.xlsx)"},
                      FilterCase{"CUF|*.xml;*.cuf|Alle bestanden (*.*)|*.*", "CUF (*.xml *.cuf);;Alle bestanden (*.*)"},
                      FilterCase{"", ""}));

}  // namespace
