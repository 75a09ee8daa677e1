#include "creator/frmpreview.h"
#include "creatorfixture.h"

#include "storage/quizfile.h"
#include "storage/record.h"

#include <algorithm>
#include <sys/stat.h>

using namespace examo;
using examo::testing::CreatorTest;
using examo::testing::readBytes;
using examo::testing::writeBytes;
using examo::testing::xorAll;

namespace {
const std::string kMc = "m\xA9Which animal?\xA9"
                        "Cow\xA9Hen\xA9Pig\xA9Goat\xA9none\xA9 2";
const std::string kTf = "t\xA9"
                        "Cows moo.\xA9none\xA9 0";
const std::string kWave = std::string("RIFF\0\0\0\0WAVE", 12) + "fmt ";
} // namespace

TEST_F(CreatorTest, SaveAsWritesTheQuizFileByteForByte) {
    start();
    type(form.txtTitle, QStringLiteral(" Farm "));
    type(form.txtTeacher, QStringLiteral("Grade 3"));
    addMultipleChoice(QStringLiteral("Which animal?"), 2);
    addTrueFalse(QStringLiteral("Cows moo."), 0);
    fileDialogs.paths.push_back(dir.path("Farm.exm"));
    form.cmdOkay->click();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
    // The first question keeps the media box's first text, "None", as it stands.
    const std::string firstMc = "m\xA9Which animal?\xA9"
                                "Cow\xA9Hen\xA9Pig\xA9Goat\xA9None\xA9 2";
    EXPECT_EQ(readBytes(dir.path("Farm.exm")), xorAll(" Farm \xA9Grade 3", 29) + "\r\n" +
                                                   xorAll(firstMc, 29) + "\r\n" + xorAll(kTf, 29) +
                                                   "\r\n\r\n");
    EXPECT_EQ(fileDialogs.calls[0].kind, fakes::FakeFileDialogs::Kind::Save);
    EXPECT_EQ(fileDialogs.calls[0].request.defaultExt, "exm");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ExamoMe Test Creator - Farm.exm"));
    EXPECT_EQ(mod.CurrentFile, dir.path("Farm.exm"));
    EXPECT_EQ(form.mnuRecent[1]->text().toStdString(), dir.path("Farm.exm")); // capitals kept
    EXPECT_TRUE(form.mnuFileRecent->menuAction()->isVisible());
    // The player reads the same questions back.
    const auto back = quizfile::Read(dir.path("Farm.exm"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.contents.title, "Farm");
    EXPECT_EQ(back.contents.records, (std::vector<std::string>{firstMc, kTf}));
}

TEST_F(CreatorTest, SavingGathersMediaBesideTheQuizAsBareNames) {
    std::filesystem::create_directories(dir.path("pics"));
    std::filesystem::create_directories(dir.path("quiz"));
    writeBytes(dir.path("pics/dog.bmp"), "BM dog");
    writeBytes(dir.path("pics/cat.bmp"), "BM cat");
    writeBytes(dir.path("quiz/cat.bmp"), "BM another cat");
    writeBytes(dir.path("quiz/own.wav"), kWave);
    start();
    type(form.txtTitle, QStringLiteral("T"));
    type(form.txtTeacher, QStringLiteral("C"));
    addMultipleChoice(QStringLiteral("Dog"), 0, QString::fromStdString(dir.path("pics/dog.bmp")));
    addTrueFalse(QStringLiteral("Cat"), 0, QString::fromStdString(dir.path("pics/cat.bmp")));
    addTrueFalse(QStringLiteral("Own"), 0, QString::fromStdString(dir.path("quiz/own.wav")));
    addTrueFalse(QStringLiteral("Missing"), 0, QStringLiteral("/nowhere/gone.avi"));
    addTrueFalse(QStringLiteral("None"), 0);
    ASSERT_TRUE(mod.SaveQuiz(dir.path("quiz/q.exm")));
    EXPECT_EQ(readBytes(dir.path("quiz/dog.bmp")), "BM dog");
    EXPECT_EQ(readBytes(dir.path("quiz/cat.bmp")), "BM another cat"); // neither copied nor renamed
    auto media = [this](int n) {
        return record::ParseQuestion(mod.QuestionRecords[n]).question->media;
    };
    EXPECT_EQ(media(1), "dog.bmp");
    EXPECT_EQ(media(2), dir.path("pics/cat.bmp"));
    EXPECT_EQ(media(3), "own.wav"); // already in the quiz's folder
    EXPECT_EQ(media(4), "/nowhere/gone.avi");
    EXPECT_EQ(media(5), "none");
    EXPECT_EQ(shell.operations.size(), 1u);
    EXPECT_GE(pump.paintRuns, 5);
    // Saving again copies nothing more.
    ASSERT_TRUE(mod.SaveQuiz(dir.path("quiz/q.exm")));
    EXPECT_EQ(shell.operations.size(), 1u);
}

// A quiz from someone else may name any file as its media: saving it copies only pictures,
// sounds and movies beside the quiz, never the teacher's private files, and says what it left.
TEST_F(CreatorTest, AHostileQuizCannotCopyTheTeachersFilesBesideItself) {
    std::filesystem::create_directories(dir.path("home/.ssh"));
    std::filesystem::create_directories(dir.path("class/quiz"));
    writeBytes(dir.path("home/.ssh/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----");
    writeBytes(dir.path("class/grades.ods"), "PK grades");
    writeBytes(dir.path("home/key.bmp"), "-----BEGIN OPENSSH PRIVATE KEY-----");
    writeBytes(dir.path("home/moo.wav"), kWave);
    const std::vector<std::string> named = {dir.path("home/.ssh/id_rsa"), "../grades.ods",
                                            dir.path("home/key.bmp"), dir.path("home/moo.wav")};
    std::vector<std::string> records;
    for (const std::string& media : named)
        records.push_back(record::BuildTrueFalse("t", "Q", media, 0));
    ASSERT_TRUE(quizfile::Write(dir.path("class/quiz/in.exm"), "T", "C", records));
    start();
    fileDialogs.paths.push_back(dir.path("class/quiz/in.exm"));
    form.mnuFileOpen->trigger();
    ASSERT_TRUE(mod.SaveQuiz(dir.path("class/quiz/in.exm")));

    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path("class/quiz")))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"in.exm", "moo.wav"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "These files are not pictures, sounds or movies that ExamoMe plays, so they were "
              "not copied beside the test:\nQuestion 1: " +
                  named[0] + "\nQuestion 2: ../grades.ods\nQuestion 3: " + named[2]);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Exclamation);
}

TEST_F(CreatorTest, AFailedMediaCopyLeavesItsFieldAsItWas) {
    writeBytes(dir.path("dog.bmp"), "BM dog");
    std::filesystem::create_directories(dir.path("quiz"));
    start();
    type(form.txtTitle, QStringLiteral("T"));
    type(form.txtTeacher, QStringLiteral("C"));
    addTrueFalse(QStringLiteral("Dog"), 0, QString::fromStdString(dir.path("dog.bmp")));
    shell.copyResult = 5;
    ASSERT_TRUE(mod.SaveQuiz(dir.path("quiz/q.exm")));
    EXPECT_EQ(dialogs.messages.at(0).text, "Error occurred!");
    EXPECT_EQ(record::ParseQuestion(mod.QuestionRecords[1]).question->media, dir.path("dog.bmp"));
}

TEST_F(CreatorTest, AnEmptyTitleOrAnUnwritableFileIsReportedAndNothingIsWritten) {
    struct Case {
        QString title;
        std::string path;
        std::string message;
        Dialogs::Icon icon;
    };
    for (const Case& c :
         {Case{QString(), "q.exm", "Please fill in all fields before attempting to save this test.",
               Dialogs::Icon::Critical},
          Case{QStringLiteral("T"), "no/such/folder/q.exm", "Error saving test!",
               Dialogs::Icon::Critical}}) {
        ExamoForge other{services, aviLibrary};
        other.module().Main();
        dialogs.messages.clear();
        type(other.window().txtTitle, c.title);
        type(other.window().txtTeacher, QStringLiteral("C"));
        other.window().optType[1]->click();
        type(other.window().txtTFquestion, QStringLiteral("Q"));
        other.window().cmdAdd->click();
        fileDialogs.paths.push_back(dir.path(c.path));
        other.window().cmdOkay->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text.rfind(c.message, 0), 0u);
        EXPECT_EQ(dialogs.messages[0].icon, c.icon);
        EXPECT_FALSE(std::filesystem::exists(dir.path(c.path)));
        EXPECT_EQ(other.window().windowTitle(),
                  QStringLiteral("Examo Me Test Creator - untitled.exm"));
        EXPECT_FALSE(other.window().mnuFileRecent->menuAction()->isVisible());
    }
}

TEST_F(CreatorTest, OpeningAQuizWithEmptyLinesFillsTheEditor) {
    writeBytes(dir.path("Unit1.EXM"), xorAll("Farm\xA9Grade 3", 29) + "\r\n\r\n" + xorAll(kMc, 29) +
                                          "\r\n\r\n" + xorAll(kTf, 29) + "\r\n" + xorAll(kTf, 29) +
                                          "\r\n\r\n");
    start();
    fileDialogs.paths.push_back(dir.path("Unit1.EXM"));
    form.mnuFileOpen->trigger();
    EXPECT_EQ(mod.QuestionCounter, 4);
    EXPECT_EQ(form.lblNumber->text(), QStringLiteral("Question # 4"));
    EXPECT_EQ(form.txtTitle->text(), QStringLiteral("Farm"));
    EXPECT_EQ(listEntries().size(), 3);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ExamoMe Test Creator - Unit1.EXM"));
    EXPECT_EQ(form.mnuRecent[1]->text().toStdString(), dir.path("Unit1.EXM")); // never lower-cased
    EXPECT_TRUE(form.cmdOkay->isEnabled());
}

TEST_F(CreatorTest, OpenRefusalsAndFailures) {
    writeBytes(dir.path("quiz.exm.bak"), "x");
    writeBytes(dir.path("broken.exm"), std::string("\0\0\0", 3));
    ASSERT_TRUE(quizfile::Write(dir.path("good.exm"), "T", "C", {kTf}));
    start();
    addTrueFalse(QStringLiteral("Kept"), 0);
    fileDialogs.paths = {std::nullopt, dir.path("quiz.exm.bak")};
    form.mnuFileOpen->trigger();
    form.mnuFileOpen->trigger();
    const std::string ask = "Save changes to Untitled?"; // answered No
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   ask, ask, "File does not appear to be a valid ExamoMe test."}));
    EXPECT_EQ(mod.QuestionCounter, 2); // the quiz on screen stays

    // A quiz that cannot be loaded leaves nothing of the one before: the state of File > New.
    dialogs.messages.clear();
    fileDialogs.paths = {dir.path("good.exm"), dir.path("broken.exm")};
    form.mnuFileOpen->trigger();
    form.mnuFileOpen->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u); // the good quiz was unchanged: nothing asked
    EXPECT_NE(dialogs.messages[1].text.find(dir.path("broken.exm")), std::string::npos);
    EXPECT_EQ(mod.QuestionCounter, 1); // an empty quiz
    EXPECT_EQ(form.cboExist->count(), 0);
    EXPECT_EQ(form.txtTitle->text(), QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ExamoMe Test Creator - untitled.exm"));
    EXPECT_EQ(mod.CurrentFile, "");
    EXPECT_EQ(mod.QuizFolder, "");
    EXPECT_TRUE(form.cmdOkay->isEnabled());
    form.mnuFileNew->trigger(); // nothing to save
    EXPECT_EQ(dialogs.messages.size(), 2u);

    // A named pipe is refused with the reader's message, at once, never waited on.
    ASSERT_EQ(::mkfifo(dir.path("pipe.exm").c_str(), 0600), 0);
    fileDialogs.paths = {dir.path("pipe.exm")};
    form.mnuFileOpen->trigger();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, "The file " + dir.path("pipe.exm") +
                                            " could not be opened as an ExamoMe test.  The file "
                                            "cannot be read.");
}

TEST_F(CreatorTest, RecentFilesKeepTheFourNewestInPlace) {
    start();
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i) {
        paths.push_back(dir.path("q" + std::to_string(i) + ".exm"));
        ASSERT_TRUE(quizfile::Write(paths.back(), "T", "C", {kTf}));
        fileDialogs.paths.push_back(paths.back());
        form.mnuFileOpen->trigger();
    }
    auto entries = [this] {
        QStringList out;
        for (int n = 1; n <= 4; ++n)
            out << form.mnuRecent[static_cast<std::size_t>(n)]->text();
        return out;
    };
    const QStringList newest = {QString::fromStdString(paths[4]), QString::fromStdString(paths[3]),
                                QString::fromStdString(paths[2]), QString::fromStdString(paths[1])};
    EXPECT_EQ(entries(), newest);
    // Listed already: nothing moves, also when opened from the menu.
    fileDialogs.paths.push_back(paths[2]);
    form.mnuFileOpen->trigger();
    form.mnuRecent[4]->trigger();
    EXPECT_EQ(entries(), newest);
    EXPECT_EQ(mod.QuizFolder, dir.folder() + "/");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ExamoMe Test Creator - q2.exm"));

    form.close();
    EXPECT_EQ(settings.values.at({"ExamoForge", "Settings", "MRU1"}), paths[4]);
    EXPECT_EQ(settings.values.at({"ExamoForge", "Settings", "MRU4"}), paths[1]);
}

TEST_F(CreatorTest, StoredRecentFilesComeBackAndUntitledOnesStayHidden) {
    settings.values[{"ExamoForge", "Settings", "MRU1"}] = "/q/a.exm";
    settings.values[{"ExamoForge", "Settings", "MRU2"}] = "Untitled";
    start();
    EXPECT_TRUE(form.mnuFileRecent->menuAction()->isVisible());
    EXPECT_TRUE(form.mnuRecent[1]->isVisible());
    EXPECT_FALSE(form.mnuRecent[2]->isVisible());
    form.mnuRecent[1]->trigger(); // the file is gone: nothing happens
    EXPECT_TRUE(dialogs.messages.empty());
    form.close();
    EXPECT_EQ(settings.values.at({"ExamoForge", "Settings", "MRU3"}), "untitled");
}

TEST_F(CreatorTest, FileNewEmptiesTheQuiz) {
    start();
    addTrueFalse(QStringLiteral("Q"), 0);
    form.mnuFileNew->trigger();
    EXPECT_EQ(mod.QuestionCounter, 1);
    EXPECT_EQ(form.lblNumber->text(), QStringLiteral("Question # 1"));
    EXPECT_FALSE(form.cboExist->isEnabled());
    EXPECT_EQ(form.cboExist->currentText(), QStringLiteral("No questions yet."));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ExamoMe Test Creator - untitled.exm"));
    EXPECT_TRUE(form.cmdOkay->isEnabled());
}

TEST_F(CreatorTest, TheCommandLineOpensAQuizOrHandsALogToTheViewer) {
    ASSERT_TRUE(quizfile::Write(dir.path("a.exm"), "T", "C", {kTf, kTf, kTf}));
    std::string logShown;
    mod.openLogViewer = [&](const std::string& path) { logShown = path; };
    program.command = dir.path("a.exm");
    start();
    EXPECT_EQ(mod.QuestionCounter, 4);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Examo Me Test Creator - untitled.exm"));
    EXPECT_FALSE(form.mnuFileRecent->menuAction()->isVisible());
    EXPECT_TRUE(logShown.empty());
    program.command = dir.path("a.log");
    mod.Main();
    EXPECT_EQ(logShown, dir.path("a.log"));

    // Relative names from another folder, inside a dotted one: made absolute on arrival.
    std::filesystem::create_directories(dir.path("x/a.b/c"));
    ASSERT_TRUE(quizfile::Write(dir.path("x/a.b/c/quiz.exm"), "T", "C", {kTf}));
    std::filesystem::current_path(dir.path("x"));
    program.command = "a.b/c/quiz.log";
    mod.Main();
    EXPECT_EQ(logShown, dir.path("x/a.b/c/quiz.log"));
    program.command = "a.b/c/quiz.exm";
    mod.Main();
    EXPECT_EQ(mod.QuestionCounter, 2);
    EXPECT_EQ(mod.QuizFolder, dir.path("x/a.b/c/"));
    std::filesystem::current_path(dir.folder());
}

TEST_F(CreatorTest, QuizTextIsShownAsTypedNeverAsMarkup) {
    const std::string question = "Is a<b and c>d true?";
    const std::string answer = "x<b>y</b>z";
    ASSERT_TRUE(quizfile::Write(
        dir.path("tags.exm"), "<i>Title</i>", "A&B",
        {record::BuildMultipleChoice("m", question, {answer, "b", "c", "d"}, "none", 1)}));
    program.command = dir.path("tags.exm");
    start();
    form.cmdPreview->click();
    ASSERT_NE(forge.previewer(), nullptr);
    const frmPreview& preview = *forge.previewer();
    const std::pair<const QLabel*, QString> shown[] = {
        {preview.lblTitle, QStringLiteral("<i>Title</i>")},
        {preview.lblTeacher, QStringLiteral("A&B")},
        {preview.lblMQuestion, QString::fromStdString(question)},
        {preview.lblMAnswer[0], QString::fromStdString(answer)}};
    for (const auto& [label, text] : shown) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_EQ(label->text(), text);
    }

    choose(0);
    EXPECT_EQ(form.txtMQuestion->text().toStdString(), question);
    EXPECT_EQ(form.txtManswer[0]->text().toStdString(), answer);
    EXPECT_EQ(form.txtTitle->text(), QStringLiteral("<i>Title</i>"));
    EXPECT_TRUE(listEntries().join(QLatin1Char('\n')).contains(QString::fromStdString(question)));
    for (const QLabel* label : form.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText)
            << label->objectName().toStdString() << label->text().toStdString();
    EXPECT_EQ(form.lblNumber->text(), QStringLiteral("Question # 1"));
}

TEST_F(CreatorTest, ARecordWithAStraySeparatorIsSavedAsItStandsWithoutGatheringItsMedia) {
    std::filesystem::create_directories(dir.path("quiz"));
    writeBytes(dir.path("secret.bmp"), "not for the class");
    const std::string stray = "t\xA9Q\xA9" + dir.path("secret.bmp") + "\xA9 0\xA9 extra";
    ASSERT_TRUE(quizfile::Write(dir.path("in.exm"), "T", "C", {stray, kTf}));
    start();
    fileDialogs.paths.push_back(dir.path("in.exm"));
    form.mnuFileOpen->trigger();
    ASSERT_TRUE(mod.SaveQuiz(dir.path("quiz/out.exm")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("quiz/secret.bmp")));
    EXPECT_TRUE(shell.operations.empty());
    const auto back = quizfile::Read(dir.path("quiz/out.exm"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.contents.records, (std::vector<std::string>{stray, kTf}));
}
