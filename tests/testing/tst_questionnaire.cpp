// The scoring key, the item file and the questionnaire windows Frmzol3 and
// Frmzol23, answered as the tested person does.
#include "testwindows.h"

#include "testing/interpretation.h"
#include "testing/questionnaire.h"
#include "testing/scoringkey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace zol;
using namespace zoltest;

namespace {

// Checks the scoring key against a scoring sheet copied by hand, the reader of the 88-line item
// file against good and bad files, and the two questionnaire windows by clicking their buttons.
// ScoringKeyTest compares ScoringKey, itemKey and scoreAnswers with kSheet. ItemFileTest puts
// content or a special path at itemFilePath and calls readItemFile. QuestionnaireTest opens
// Frmzol3 or Frmzol23 after loadSetupWindows, then drives the buttons: Command1 answers 是,
// Command2 answers 否, Command3 and Command4 move back and forward, Command5 finishes and Command6
// quits. The score and plot globals are shared with the result windows, so several tests preset
// them to show that they are reset or left alone.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kQuit = QStringLiteral("测试还没有结束，你真的要提前结束个性测试吗！");

// The scoring sheet, copied here by hand and not from the program, in the
// order P, E, N, L: the items keyed 是 and the items keyed 否 of each scale.
struct SheetScale {
    // Item numbers, 1 to 88, whose 是 answer scores a point on this scale.
    QList<int> yes;
    // Item numbers whose 否 answer scores a point on this scale; N has none.
    QList<int> no;
};
// The scale totals follow from the list sizes: P 12+11=23, E 18+3=21, N 24+0=24, L 5+15=20. That
// makes 88 items in all, the maxima checked below.
const SheetScale kSheet[4] = {
    {{22, 26, 30, 34, 46, 50, 66, 68, 75, 76, 81, 85}, {2, 6, 9, 11, 18, 38, 42, 56, 62, 72, 88}},
    {{1, 5, 10, 13, 14, 17, 25, 33, 37, 41, 49, 53, 55, 61, 65, 71, 80, 84}, {21, 29, 45}},
    {{3, 7, 12, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51, 57, 59, 63, 67, 69, 73, 74, 77, 78, 82, 86}, {}},
    {{20, 32, 36, 58, 87}, {4, 8, 16, 24, 28, 40, 44, 48, 52, 54, 60, 64, 70, 79, 83}},
};

} // namespace

class ScoringKeyTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemBelongsToExactlyOneScale()
    {
        // Counts how often each item number appears across all keyed lists. A count of 1 for each
        // of 88 in-range numbers proves that every item is keyed exactly once.
        std::map<int, int> seen;
        std::map<Scale, int> sizes;
        for (const ScaleKey& s : ScoringKey()) {
            // Both lists are walked through one pointer, so the comparison list == &s.keyedYes
            // tells which answer the key expects for the current item.
            for (const auto* list : {&s.keyedYes, &s.keyedNo})
                for (int n : *list) {
                    ++seen[n];
                    ++sizes[s.scale];
                    // The lookup by item number must agree with the table it comes from, on the
                    // scale and on the keyed answer.
                    QCOMPARE(int(itemKey(n).scale), int(s.scale));
                    QCOMPARE(itemKey(n).keyed, list == &s.keyedYes ? kYes : kNo);
                }
        }
        // Exactly 88 distinct numbers; together with the range and count checks, no item is
        // missing or repeated.
        QCOMPARE(int(seen.size()), kItemCount);
        for (const auto& [item, times] : seen) {
            QVERIFY(item >= 1 && item <= kItemCount);
            QCOMPARE(times, 1);
        }
        // The questionnaire's maxima.
        QCOMPARE(sizes[Scale::P], 23);
        QCOMPARE(sizes[Scale::E], 21);
        QCOMPARE(sizes[Scale::N], 24);
        QCOMPARE(sizes[Scale::L], 20);
    }

    // One item answered, the others left open: the answer scores a point on
    // the sheet's scale exactly when the sheet keys it so. Moving an item to
    // another scale or turning its keyed answer round fails here.
    void oneAnswerScoresAsTheSheetSays_data()
    {
        // One data row per item, so a failure names the item it concerns.
        QTest::addColumn<int>("item");
        for (int n = 1; n <= kItemCount; ++n)
            QTest::addRow("item %d", n) << n;
    }
    void oneAnswerScoresAsTheSheetSays()
    {
        QFETCH(int, item);
        for (const QString& answer : {kYes, kNo}) {
            // Index 0 is unused because answers are indexed by item number. Every entry except the
            // tested one stays empty, and empty entries must score nothing.
            std::array<QString, kItemCount + 1> answers{};
            answers[item] = answer;
            QList<int> expected;   // P, E, N, L
            for (const SheetScale& scale : kSheet)
                expected << int((answer == kYes ? scale.yes : scale.no).contains(item));
            // Scores the whole answer array in one call; the result must match the sheet on all
            // four scales at once.
            const RawScores raw = scoreAnswers(answers);
            QCOMPARE((QList<int>{raw.p, raw.e, raw.n, raw.l}), expected);
        }
    }
};

class ItemFileTest : public WindowFixture {
    Q_OBJECT
private slots:
    void init() { startWindows(); }
    void cleanup() { stopWindows(); }

    // We ship placeholders of our own, never the published wording.
    void shippedFileHoldsPlaceholders()
    {
        // The shipped file must install and then read back as exactly 88 items.
        QVERIFY(installShippedItems(folder->path()));
        QStringList items;
        QString message;
        QVERIFY(readItemFile(itemFilePath(), &items, &message));
        QCOMPARE(items.size(), kItemCount);
        for (int n = 1; n <= kItemCount; ++n) {
            // Each item opens with its own number, so item n sits at index n - 1 and none is
            // shifted.
            QVERIFY(items[n - 1].startsWith(QStringLiteral("第%1题：").arg(n)));
            QVERIFY(items[n - 1].contains(QStringLiteral("经授权的题目原文")));
        }
    }

    void fileMustHold88Items_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("says");
        // Builds count lines, 题目1, 题目2 and so on, each followed by the given line ending.
        auto lines = [](int count, const QByteArray& ending) {
            QByteArray b;
            for (int i = 1; i <= count; ++i)
                b += "题目" + QByteArray::number(i) + ending;
            return b;
        };
        QTest::newRow("88 lines") << lines(88, "\n") << true << "";
        // A BOM and a blank line come first, then 44 numbered lines, a line of spaces and 44 more
        // numbered 1 to 44 again. Blank lines are dropped, which leaves 88 items whose last is
        // 题目44.
        QTest::newRow("CRLF, BOM, blank lines")
            << QByteArray("\xEF\xBB\xBF\r\n") + lines(44, "\r\n") + "   \r\n" + lines(44, "\r\n")
            << true << "";
        // A count one short or one over must be refused, and the message must state the count
        // found.
        QTest::newRow("87 lines") << lines(87, "\n") << false << QStringLiteral("有87道题目");
        QTest::newRow("89 lines") << lines(89, "\n") << false << QStringLiteral("有89道题目");
        QTest::newRow("empty file") << QByteArray() << false << QStringLiteral("有0道题目");
        // The bad line comes on top of 87 good lines, so the line count is right and only the
        // encoding can cause the refusal.
        QTest::newRow("not UTF-8") << QByteArray("\xD6\xD0\xCE\xC4\n") + lines(87, "\n") << false
                                   << QStringLiteral("UTF-8");
        // Not an item file at all: answered at once, with the true cause.
        QTest::newRow("FIFO") << QByteArray("<fifo>") << false << QStringLiteral("不是普通文件");
        QTest::newRow("link to /dev/zero") << QByteArray("</dev/zero>") << false << QStringLiteral("不是普通文件");
        QTest::newRow("folder") << QByteArray("<folder>") << false << QStringLiteral("文件夹");
        QTest::newRow("link to nothing") << QByteArray("</gone>") << false << QStringLiteral("指向的文件不存在");
        QTest::newRow("loop of links") << QByteArray("<loop>") << false << QStringLiteral("循环");
        QTest::newRow("sparse, a terabyte") << QByteArray("<sparse>") << false << QStringLiteral("太大");
    }
    void fileMustHold88Items()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, accepted);
        QFETCH(QString, says);
        // The path as native bytes, for the POSIX calls below.
        const QByteArray path = QFile::encodeName(itemFilePath());
        if (content == "<fifo>")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (content == "<folder>")
            QVERIFY(QDir().mkdir(itemFilePath()));
        else if (content == "<sparse>")
            QVERIFY(writeFile(itemFilePath(), {}) && ::truncate(path.constData(), qint64(1) << 40) == 0);
        else if (content == "<loop>")
            QCOMPARE(::symlink(path.constData(), path.constData()), 0);
        else if (content.startsWith("</"))
            QCOMPARE(::symlink(content.mid(1).chopped(1).constData(), path.constData()), 0);
        else
            QVERIFY(writeFile(itemFilePath(), content));
        QStringList items;
        QString message;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(readItemFile(itemFilePath(), &items, &message), accepted);
        // Each case must be decided within a second. Opening a FIFO with no writer blocks, and
        // reading a terabyte would take far longer.
        QVERIFY(clock.elapsed() < 1000);
        if (accepted) {
            QCOMPARE(items.size(), kItemCount);
            QCOMPARE(items.first(), QStringLiteral("题目1"));
            // Blanks and line ends are not part of an item.
            QVERIFY(items.last() == QStringLiteral("题目44") || items.last() == QStringLiteral("题目88"));
        } else {
            QVERIFY2(message.contains(says), qPrintable(message));
            // A refused file must leave no partial item list behind.
            QVERIFY(items.isEmpty());
        }
    }
};

class QuestionnaireTest : public ItemsFixture {
    Q_OBJECT

    // The questionnaire on screen for a man aged 25.
    QuestionnaireForm& open(bool profile = true)
    {
        loadSetupWindows();
        // Both windows are used through QuestionnaireForm; profile picks Frmzol3, otherwise
        // Frmzol23.
        QuestionnaireForm& q = profile ? static_cast<QuestionnaireForm&>(Frmzol3())
                                       : static_cast<QuestionnaireForm&>(Frmzol23());
        q.Show();
        return q;
    }
    static void answerAll(QuestionnaireForm& q, QPushButton* button)
    {
        // Each click answers the shown item and moves on, except on item 88, where the window
        // stays. So 88 clicks leave CurItem at 88.
        for (int n = 1; n <= kItemCount; ++n)
            click(button);
        QCOMPARE(int(q.CurItem), kItemCount);
    }
    static void checkItemShown(QuestionnaireForm& q, int n, bool indented, const QString& answer)
    {
        QCOMPARE(int(q.CurItem), n);
        QCOMPARE(q.Label2->text(), QString::number(n) + QStringLiteral("."));
        // Label3 holds the item text, prefixed by four blanks only when the item was reached by
        // answering. Label4 shows the stored answer, or nothing if there is none.
        QCOMPARE(q.Label3->text(), (indented ? QStringLiteral("    ") : QString()) + q.Items[n]);
        QCOMPARE(q.Label4->text(), answer);
    }

private slots:
    void init() { startWithItems(); }
    void cleanup() { stopWindows(); }

    // An item the label cannot hold at its design size is drawn smaller,
    // whole; one that fits keeps the design size.
    void itemIsShownWhole()
    {
        QuestionnaireForm& q = open();
        const int designPoints = q.Label3->font().pointSize();
        // Eighty copies of one CJK character, too long for the label at its design size. Command4
        // then moves to item 2 to show it.
        q.Items[2] = QString(80, QChar(0x4E2D));
        click(q.Command4);
        QVERIFY(q.Label3->font().pointSize() < designPoints);
        // At the reduced font, the wrapped text must fit within the label's height at its width.
        QVERIFY(q.Label3->heightForWidth(q.Label3->width()) <= q.Label3->height());
        click(q.Command3);
        QCOMPARE(q.Label3->font().pointSize(), designPoints);
    }

    void opensOnItemOne()
    {
        // Leftover counters that opening the window must clear to zero.
        gPRaw = gERaw = gNRaw = gLRaw = 7;
        gPScore = gEScore = gNScore = gLScore = 55;
        QuestionnaireForm& q = open();
        QCOMPARE(q.windowTitle(), QStringLiteral("ZOL人格问卷成人版"));
        QCOMPARE(q.Frame1->title(), QStringLiteral("测题"));
        QCOMPARE(q.Items[1], QStringLiteral("第1题：（此处填入经授权的题目原文）"));
        QCOMPARE(q.Items[88], QStringLiteral("第88题：（此处填入经授权的题目原文）"));
        checkItemShown(q, 1, false, QString());
        // On opening, only the finish button is closed.
        QVERIFY(!q.Command5->isEnabled());
        for (QPushButton* b : {q.Command1, q.Command2, q.Command3, q.Command4, q.Command6})
            QVERIFY(b->isEnabled());
        QCOMPARE(q.focusWidget(), q.Command1);
        QCOMPARE(rawScores(), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(standardScores(), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(gAge, QStringLiteral("25"));
        QCOMPARE(gSex, QStringLiteral("男"));
    }

    void answeringMovesOnUntilTheLastItem()
    {
        QuestionnaireForm& q = open();
        click(q.Command1);
        checkItemShown(q, 2, true, QString());    // reached by answering: four blanks
        QCOMPARE(q.Answers[1], kYes);
        // Answering 否 from item 2 to item 87 reaches item 88 without opening the finish button.
        for (int n = 2; n < kItemCount; ++n)
            click(q.Command2);
        checkItemShown(q, 88, true, QString());
        QVERIFY(!q.Command5->isEnabled());
        // 是 on the last item stays there and closes both answer buttons.
        click(q.Command1);
        checkItemShown(q, 88, true, kYes);
        QVERIFY(q.Command5->isEnabled());
        QVERIFY(!q.Command1->isEnabled());
        QVERIFY(!q.Command2->isEnabled());
        QVERIFY(q.Command3->isEnabled() && q.Command4->isEnabled());
    }

    void noOnTheLastItemKeepsTheAnswerButtons()
    {
        QuestionnaireForm& q = open();
        // All 否: the last click answers item 88 and stays there.
        answerAll(q, q.Command2);
        checkItemShown(q, 88, true, kNo);
        QVERIFY(q.Command5->isEnabled());
        QVERIFY(q.Command1->isEnabled() && q.Command2->isEnabled());
        // Going back opens them again after 是 had closed them.
        click(q.Command1);
        QCOMPARE(q.Answers[88], kYes);
        QVERIFY(q.Command1->isEnabled());   // a replacement closes nothing
        click(q.Command3);
        // Item 87 was reached by moving back, so it shows without indent but with its earlier 否.
        checkItemShown(q, 87, false, kNo);
    }

    void movingStopsAtBothEnds()
    {
        QuestionnaireForm& q = open();
        click(q.Command3);
        checkItemShown(q, 1, false, QString());
        QVERIFY(!q.Command3->isEnabled());
        click(q.Command4);
        // Leaving item 1 opens the back button again.
        QVERIFY(q.Command3->isEnabled());
        checkItemShown(q, 2, false, QString());   // reached by moving: no blanks
        for (int n = 2; n < kItemCount; ++n)
            click(q.Command4);
        checkItemShown(q, 88, false, QString());
        // On item 88 the forward button is still open; only a further click closes it, and the
        // item stays.
        QVERIFY(q.Command4->isEnabled());
        click(q.Command4);
        checkItemShown(q, 88, false, QString());
        QVERIFY(!q.Command4->isEnabled());
        QVERIFY(!q.Command5->isEnabled());   // moving never enables 完成
        for (const QString& a : q.Answers)
            QVERIFY(a.isEmpty());
    }

    void skippedItemIsAnsweredLater()
    {
        QuestionnaireForm& q = open();
        // Answers items 1 to 4 with 是, leaving item 5 on screen.
        for (int n = 1; n <= 4; ++n)
            click(q.Command1);
        click(q.Command4);                     // skip item 5
        checkItemShown(q, 6, false, QString());
        click(q.Command2);                     // 6
        click(q.Command1);                     // 7
        // Three steps back, from item 8 to 7, then 6, then 5.
        click(q.Command3);
        click(q.Command3);
        click(q.Command3);
        checkItemShown(q, 5, false, QString());
        click(q.Command2);                     // answers 5, moves on to 6
        QCOMPARE(q.Answers[5], kNo);
        checkItemShown(q, 6, true, kNo);
        QVERIFY(!q.Command5->isEnabled());
        // Answering 6 again replaces its answer and stays there.
        click(q.Command1);
        checkItemShown(q, 6, true, kYes);
        QCOMPARE(q.Answers[6], kYes);
        QCOMPARE(q.Answers[7], kYes);
        QVERIFY(q.Answers[8].isEmpty());
        QVERIFY(q.Command5->isEnabled());      // although 8 to 88 are unanswered
    }

    void finishScoresWhatWasAnswered_data()
    {
        QTest::addColumn<QString>("answer");   // 是, 否, or empty for none
        QTest::addColumn<QList<int>>("raw");   // P, E, N, L
        QTest::addColumn<QList<int>>("standard");
        // Man aged 25: NormMale20.
        QTest::newRow("every item 是") << kYes << QList<int>{12, 18, 24, 5}
                                      << QList<int>{75, 70, 80, 30};
        QTest::newRow("every item 否") << kNo << QList<int>{11, 3, 0, 15}
                                      << QList<int>{70, 35, 0, 60};
        QTest::newRow("no answers") << QString() << QList<int>{0, 0, 0, 0}
                                    << QList<int>{0, 0, 0, 0};
    }
    void finishScoresWhatWasAnswered()
    {
        QFETCH(QString, answer);
        QFETCH(QList<int>, raw);
        QFETCH(QList<int>, standard);
        QuestionnaireForm& q = open();
        // Every item gets the same answer. The raw scores then follow the sheet: 是 gives P 12, E
        // 18, N 24, L 5, and 否 gives P 11, E 3, N 0, L 15.
        if (!answer.isEmpty())
            answerAll(q, answer == kYes ? q.Command1 : q.Command2);
        // Whatever is left in the counters does not count.
        gPRaw = gERaw = gNRaw = gLRaw = 40;
        gNScore = 99;
        if (answer.isEmpty())
            q.Command5_Click();               // the button itself is still disabled
        else
            click(q.Command5);
        // Finishing hides Frmzol3 but leaves it loaded.
        QVERIFY(!q.isVisible());
        QVERIFY(DefaultForm<Frmzol3Form>::loaded());
        QCOMPARE(rawScores(), raw);
        QCOMPARE(standardScores(), standard);

        ResultForm& r = frmzol4();
        QVERIFY(r.isVisible());
        // The window lists the four raw scores followed by the four standard scores.
        QCOMPARE(scoreTexts(r), numbers(raw + standard));
        QCOMPARE(r.Text3->text(), interpretationSentence(Scale::N, standard[2]));
        QCOMPARE(subjectTexts(r), items(u"李四|男|25|本科|回族|教师|1|门诊"));
        // The profile is drawn once, on the shown window.
        QList<int> ys;
        for (int s : standard)
            ys << 5592 - 36 * s;
        verifyProfile(r, ys);
    }

    void everyYesProfileOfAManAged25()
    {
        QuestionnaireForm& q = open();
        answerAll(q, q.Command1);
        click(q.Command5);
        // The y values are 5592 minus 36 times each standard score: 75, 70, 80 and 30 give 2892,
        // 3072, 2712 and 4512.
        verifyProfile(frmzol4(), {2892, 3072, 2712, 4512});
    }

    void enWindowFeedsTheEnChart()
    {
        // Preset so the test can show that the E-N path leaves the P and L plot values unchanged.
        gPlotP = 11;
        gPlotL = 22;
        QuestionnaireForm& q = open(false);
        QCOMPARE(q.formName(), QStringLiteral("Frmzol23"));
        answerAll(q, q.Command1);
        click(q.Command5);
        // The E-N questionnaire finishes into frmzol21 and never loads frmzol4.
        QVERIFY(!DefaultForm<Frmzol4Form>::loaded());
        ResultForm& r = frmzol21();
        QVERIFY(r.isVisible());
        QCOMPARE(r.Label13->text(), QStringLiteral("70"));
        QCOMPARE(r.Label14->text(), QStringLiteral("80"));
        // E 70, N 80: the point lies right of and above the crossing.
        verifyEnPoint(r, QPoint(5160, 2760));
        QCOMPARE(int(gPlotP), 11);
        QCOMPARE(int(gPlotL), 22);
    }

    void showingAgainStartsAfresh()
    {
        QuestionnaireForm& q = open();
        for (int n = 1; n <= 10; ++n)
            click(q.Command1);
        // Going back to item 10 and answering 是 again replaces its answer, which opens the finish
        // button.
        click(q.Command3);
        click(q.Command1);
        QVERIFY(q.Command5->isEnabled());
        q.Hide();
        gERaw = 9;
        gEScore = 45;
        // While the window is hidden, the subject window gets age 61 and its second sex option.
        // After the new Show, gAge and gSex must hold these values.
        typeInto(frmzol2().Text3, QStringLiteral("61"));
        click(frmzol2().Option2);
        q.Show();
        checkItemShown(q, 1, false, QString());
        for (const QString& a : q.Answers)
            QVERIFY(a.isEmpty());
        QVERIFY(!q.Command5->isEnabled());
        QCOMPARE(int(gERaw), 0);
        QCOMPARE(int(gEScore), 0);
        QCOMPARE(gAge, QStringLiteral("61"));
        QCOMPARE(gSex, QStringLiteral("女"));
    }

    // The quit button and the close box ask first; OK ends the whole test.
    void quitAsksFirst_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Frmzol3, quit button") << true << false;
        QTest::newRow("Frmzol23, close box") << false << true;
    }
    void quitAsksFirst()
    {
        QFETCH(bool, profile);
        QFETCH(bool, closeBox);
        QuestionnaireForm& q = open(profile);
        click(q.Command1);
        // The first question is answered Cancel.
        dialogs->messageAnswers << vbCancel;
        if (closeBox)
            QVERIFY(!q.close());
        else
            click(q.Command6);
        // So far there is exactly one message, with this text, the title 提示, and OK and Cancel
        // buttons.
        verifyOneMessage(*dialogs, kQuit, QStringLiteral("提示"), vbOKCancel | vbInformation);
        QVERIFY(q.isVisible());
        checkItemShown(q, 2, true, QString());

        if (closeBox)   // OK
            q.close();
        else
            click(q.Command6);
        // Runs pending deletions so that unloaded windows are really gone before they are counted.
        flushDeletes();
        QCOMPARE(dialogs->count(), 2);
        // OK unloads every window, including the setup windows.
        QVERIFY(loadedFormNames().isEmpty());
    }
};

ZOL_TEST(ScoringKeyTest)
ZOL_TEST(ItemFileTest)
ZOL_TEST(QuestionnaireTest)
#include "tst_questionnaire.moc"
