/*
 * Reads the item texts from a file in the program folder and runs the test window built on them.
 * `Form_Load` fills `Items` once. Each test then starts in `beginTest`, on load and on every show
 * the program asks for. That step takes the subject's age and sex from frmzol2 and clears
 * `Answers` and `CurItem`. The answer and move buttons work on `CurItem`, `Answers` and the
 * buttons' enabled state. 完成 turns `Answers` into raw and standard scores in the shared score
 * globals. It then shows the profile or E-N result window, depending on the chart kind the
 * subclass passed in.
 */
#include "testing/questionnaire.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/wholefile.h"
#include "testing/frmzol1.h"
#include "testing/frmzol2.h"
#include "testing/frmzol20.h"
#include "testing/zolmodule1.h"

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStringDecoder>

namespace zol {

namespace {
// 88 lines of a few dozen characters take some 10 KB; a file many times
// that size is not an item file.
constexpr qint64 kItemFileMaxBytes = 4 * 1024 * 1024;
} // namespace

QString itemFilePath() { return programFile(QStringLiteral("zolitems.txt")); }

bool readItemFile(const QString& path, QStringList* items, QString* message)
{
    items->clear();
    // A missing file gets its own message, telling the user what to put there; every other read
    // fault shares one message built from the fault.
    const WholeFile file = readWholeFile(path, kItemFileMaxBytes);
    if (file.fault == FileFault::Missing) {
        *message = QStringLiteral("找不到题目文件：%1\n请把经授权的88道题目原文放入此文件"
                                  "（UTF-8编码，每行一题）后再开始测试。")
                       .arg(shownPath(path));
        return false;
    }
    if (!file.ok()) {
        *message = QStringLiteral("无法读取题目文件：%1\n%2。请检查该文件后再开始测试。")
                       .arg(shownPath(path), fileFaultText(file.fault, kItemFileMaxBytes, file.error));
        return false;
    }
    const QByteArray& bytes = file.bytes;
    // Any invalid UTF-8 byte rejects the whole file rather than letting replacement characters
    // appear in the items.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *message = QStringLiteral("题目文件不是UTF-8编码的文本：%1\n请以UTF-8编码保存该文件"
                                  "（每行一题）后再开始测试。")
                       .arg(shownPath(path));
        return false;
    }
    QStringList found;
    // `trimmed()` also drops a trailing '\r', so CRLF files work. A final newline yields an empty
    // last piece that is skipped, so 88 lines plus a newline count as 88.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString item = line.trimmed();
        if (!item.isEmpty())
            found << item;
    }
    // More lines and fewer lines are both refused; the count shown is the number of non-empty
    // lines found.
    if (found.size() != kItemCount) {
        *message = QStringLiteral("题目文件中有%1道题目，应为%2道（每行一题）：%3\n"
                                  "请检查该文件后再开始测试。")
                       .arg(found.size())
                       .arg(kItemCount)
                       .arg(shownPath(path));
        return false;
    }
    *items = found;
    return true;
}

QuestionnaireForm::QuestionnaireForm(const QString& name, ChartKind chart)
    : Form(name), chart_(chart)
{
    setWindowTitle(QStringLiteral("ZOL人格问卷成人版"));
    setFixedDialogBorder();
    setClientSize(7890, 5160);
    setBackColor(this, QColor(224, 224, 224));

    Label1 = makeLabel(this, QStringLiteral("Vormel人格问卷成人版"), 2520, 720, 3375, 375);
    Label1->setFont(vbFont(QStringLiteral("楷体_GB2312"), 15, true));
    setForeColor(Label1, kBlue);

    Frame1 = makeFrame(this, QStringLiteral("测题"), 960, 1560, 6135, 2055);
    setForeColor(Frame1, kBlue);
    Label2 = makeLabel(Frame1, QString(), 360, 480, 375, 495);
    Label2->setFont(vbFont(QStringLiteral("宋体"), 12));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeColor(Label2, kPink);
    Label3 = makeLabel(Frame1, QString(), 840, 480, 4455, 735);
    Label3->setFont(vbFont(QStringLiteral("楷体_GB2312"), 12));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeColor(Label3, kBlue);
    Label4 = makeLabel(Frame1, QString(), 5400, 480, 615, 375);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForeColor(Label4, kPink);
    Command1 = makeButton(Frame1, QStringLiteral("是"), 2160, 1320, 615, 375);
    Command2 = makeButton(Frame1, QStringLiteral("否"), 3840, 1320, 615, 375);

    Command3 = makeButton(this, QStringLiteral("向前"), 1800, 4080, 840, 375);
    Command4 = makeButton(this, QStringLiteral("向后"), 2640, 4080, 840, 375);
    Command5 = makeButton(this, QStringLiteral("完成"), 4440, 4080, 840, 375);
    Command6 = makeButton(this, QStringLiteral("结束"), 5280, 4080, 840, 375);

    // 是 comes first, so it has the focus when the window opens.
    const QList<QWidget*> order = {Command1, Command2, Command4, Command5, Command6, Command3};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    centerOnScreen();
}

void QuestionnaireForm::Form_Load()
{
    QStringList texts;
    QString message;
    // On failure the error is shown but the test still begins, with every item text empty.
    hasItems_ = readItemFile(itemFilePath(), &texts, &message);
    if (!hasItems_)
        ErrorBox(message);
    // `Items[0]` stays unused, so `Items[n]` is item n for n from 1 to `kItemCount`.
    for (int n = 1; n <= kItemCount; ++n)
        Items[n] = hasItems_ ? texts.at(n - 1) : QString();
    beginTest();
}

// Every showing starts a new test: nothing of an earlier one is kept.
void QuestionnaireForm::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example a restore from minimized;
    // they must not wipe a test in progress.
    if (!e->spontaneous())
        beginTest();
    Form::showEvent(e);
}

void QuestionnaireForm::beginTest()
{
    // The subject's window must already hold age and sex; they are copied into `gAge` and `gSex`
    // here, at the start of every test.
    Frmzol2Form& subject = frmzol2();
    gAge = subject.Text3->text();
    gSex = subject.sexText();
    CurItem = 1;
    for (QString& a : Answers)
        a.clear();
    clearScores();
    setItemText(Items[1]);
    Label4->clear();
    Label2->setText(QStringLiteral("1."));
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command6})
        b->setEnabled(true);
    // 完成 stays off until the last item is answered or an answer is replaced.
    Command5->setEnabled(false);
    Command1->setFocus();
}

// The item label holds three lines of the design size. A longer item is
// drawn in a smaller size of the same face, so that the subject never
// answers an item cut short; items that fit keep the design size.
void QuestionnaireForm::setItemText(const QString& text)
{
    constexpr double kSmallest = 6;
    QFont font = vbFont(QStringLiteral("楷体_GB2312"), 12);
    // The font is rebuilt at 12 points on every call, so a short item after a long one goes back
    // to the design size.
    const QRect room = Label3->contentsRect();
    auto fits = [&] {
        return QFontMetrics(font).boundingRect(room, Qt::TextWordWrap, text).height()
               <= room.height();
    };
    // Steps of 0.5 point from 12 down to 6, at most 12 tries. At 6 points the text is set even if
    // it still overflows.
    while (!fits() && font.pointSizeF() > kSmallest)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    Label3->setFont(font);
    Label3->setText(text);
}

void QuestionnaireForm::showItem(int n, bool indented)
{
    // Items reached by answering are indented with four spaces; items reached with 向前 or 向后 are
    // not.
    setItemText(indented ? QStringLiteral("    ") + Items[n] : Items[n]);
    Label2->setText(QString::number(n) + QLatin1Char('.'));
    Label4->setText(Answers[n]);
}

void QuestionnaireForm::answer(const QString& given)
{
    const int i = CurItem;
    if (!Answers[i].isEmpty()) {
        // A second answer replaces the first; the item stays on screen.
        Answers[i] = given;
        Label4->setText(given);
        Command5->setEnabled(true);
        return;
    }
    Answers[i] = given;
    // A first answer to item i below the last moves on. Answering item 5 stores `Answers[5]`, sets
    // `CurItem` to 6 and shows item 6 with any answer it already has.
    if (i < kItemCount) {
        CurItem = qint16(i + 1);
        showItem(CurItem, true);
        return;
    }
    // The last item stays on screen.
    Label4->setText(given);
    Command5->setEnabled(true);
    // Only a 是 on the last item locks both answer buttons; a 否 leaves them usable.
    if (given == answerYes()) {
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    }
}

void QuestionnaireForm::Command1_Click() { answer(answerYes()); }

void QuestionnaireForm::Command2_Click() { answer(answerNo()); }

void QuestionnaireForm::Command3_Click()
{
    // At item 1 nothing moves, and this click only disables 向前. Moving from 2 to 1 leaves it
    // enabled until the next click.
    for (QPushButton* b : {Command4, Command1, Command2})
        b->setEnabled(true);
    if (CurItem > 1) {
        --CurItem;
        showItem(CurItem, false);
    } else {
        Command3->setEnabled(false);
    }
}

void QuestionnaireForm::Command4_Click()
{
    for (QPushButton* b : {Command3, Command1, Command2})
        b->setEnabled(true);
    // Mirrors `Command3_Click`: at the last item a click only disables 向后.
    if (CurItem < kItemCount) {
        ++CurItem;
        showItem(CurItem, false);
    } else {
        Command4->setEnabled(false);
    }
}

ResultForm& QuestionnaireForm::resultWindow()
{
    // The chart kind given by the subclass picks the result window: `frmzol4` for the profile,
    // `frmzol21` otherwise.
    if (chart_ == ChartKind::Profile)
        return frmzol4();
    return frmzol21();
}

void QuestionnaireForm::Command5_Click()
{
    Hide();

    // Counted afresh: whatever an earlier test left in the counters is gone.
    const RawScores raw = scoreAnswers(Answers);
    gPRaw = qint16(raw.p);
    gERaw = qint16(raw.e);
    gNRaw = qint16(raw.n);
    gLRaw = qint16(raw.l);
    clearStandardScores();
    ApplyNorms();

    // The E-N window draws its point itself while it loads; the profile is
    // drawn here once the window is on screen.
    ResultForm& result = resultWindow();
    // The window is shown before the profile chart and labels are written into it.
    result.Show();
    if (chart_ == ChartKind::Profile)
        ProfileChart(result);
    writeScoreLabels(result);
    writeSubjectLabels(result);
}

void QuestionnaireForm::Command6_Click()
{
    // Anything but OK keeps the test running unchanged.
    if (MsgBox(QStringLiteral("测试还没有结束，你真的要提前结束个性测试吗！"),
               vbOKCancel | vbInformation, QStringLiteral("提示"))
        != vbOK)
        return;
    // This window goes first, then windows 20, 2 and 1 in that order.
    Unload();
    unloadWindows({unloadOf<Frmzol20Form>, unloadOf<Frmzol2Form>, unloadOf<Frmzol1Form>});
}

// The close box asks the quit question too; on OK the whole test goes.
void QuestionnaireForm::Form_QueryUnload(bool& cancel)
{
    // The close itself is always cancelled; only `Command6_Click`, on OK, unloads this window and
    // the others.
    cancel = true;
    Command6_Click();
}

// The two windows differ only in form name and chart kind; everything else is shared.
Frmzol3Form::Frmzol3Form() : QuestionnaireForm(QStringLiteral("Frmzol3"), ChartKind::Profile) {}

Frmzol23Form::Frmzol23Form() : QuestionnaireForm(QStringLiteral("Frmzol23"), ChartKind::EN) {}

} // namespace zol
