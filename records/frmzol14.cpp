/*
 * The backup window's panel asks for a file, checks it and the database with checkBackupFile and
 * checkDatabaseFile, asks the user, and then runs writeBackup or restoreDatabase inside busyWith.
 * busyWith sets busy_, disables both buttons and drives a ProgressDisplay: the dialog below, or
 * one a test installed with setProgressDisplay. What an operation has to say is shown only after
 * the display has ended, in the outcome line and in one message box. The file line is read again
 * after each outcome, and whenever the window comes to the front while nothing is busy.
 */
#include "records/frmzol14.h"

#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/paths.h"
#include "records/dbbackup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <memory>

namespace zol {

namespace {

// Shared by the save and open dialogs; the first pattern, *.mdb, is the one offered.
const QString kFilter = QStringLiteral("数据库文件 (*.mdb);;所有文件 (*)");

// A dialog that appears only when the step lasts, and keeps the program
// from starting anything else meanwhile.
class DialogProgress : public ProgressDisplay {
public:
    // Each step gets a new dialog, replacing any earlier one. The empty cancel text leaves it
    // without a cancel button, and it appears only after 500 ms.
    void begin(QWidget* window, const QString& text) override
    {
        dialog_ = std::make_unique<QProgressDialog>(text, QString(), 0, 100, window);
        dialog_->setWindowTitle(QStringLiteral("数据备份"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(500);
        dialog_->setAutoClose(false);
        dialog_->setValue(0);
    }
    // The figure is capped at 99, so the dialog never reaches its maximum of 100, where it would
    // reset; end() removes it instead.
    void show(int percent) override
    {
        // Often called: the window is painted when the figure changes, and
        // at least a few times a second.
        percent = qBound(0, percent, 99);
        // A repeated figure is skipped unless 200 ms have passed since the last paint. For
        // example, 40 then 40 again 100 ms later skips the second call, while 40 again at 250 ms
        // repaints. The first call after begin always paints, because painted_ is not yet valid.
        if (!dialog_ || (percent == dialog_->value() && painted_.isValid() && painted_.elapsed() < 200))
            return;
        dialog_->setValue(percent);
        // Until the dialog shows and shuts out the other windows, nothing the
        // user does is taken up.
        QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        painted_.start();
    }
    // Once the dialog is gone, show() returns at once until the next begin().
    void end() override { dialog_.reset(); }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer painted_;
};

// Set only through setProgressDisplay; while it is null, every panel shares the one static dialog.
ProgressDisplay* installedDisplay = nullptr;

ProgressDisplay& progressDisplay()
{
    static DialogProgress dialog;
    return installedDisplay ? *installedDisplay : dialog;
}

} // namespace

void setProgressDisplay(ProgressDisplay* display) { installedDisplay = display; }

DataBackup::DataBackup(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);

    makeLabel(this, QStringLiteral("测试记录数据库的备份与恢复"), 240, 180);
    fileLabel = makeLabel(this, QString(), 240, 540, 5500, 615);
    fileLabel->setWordWrap(true);
    fileLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* help = makeLabel(this,
                           QStringLiteral("备份：把全部测试记录保存到您选择的文件中。\n"
                                          "恢复：用您选择的备份文件中的记录替换现有的全部记录；"
                                          "替换前先把现有数据另存一份放在数据库旁边。"),
                           240, 1200, 5500, 855);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    backupButton = makeButton(this, QStringLiteral("备份数据…"), 1080, 2160, 1455, 375);
    restoreButton = makeButton(this, QStringLiteral("恢复数据…"), 3360, 2160, 1455, 375);
    outcomeLabel = makeLabel(this, QString(), 240, 2700, 5500, 555);
    outcomeLabel->setWordWrap(true);
    outcomeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(backupButton, &QPushButton::clicked, this, [this] { Backup(); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { Restore(); });
}

// A file that exists but cannot be read as the program's database shows only its path, with no
// count.
void DataBackup::showDatabase()
{
    const QString path = databasePath();
    QString text = QStringLiteral("数据库文件：%1").arg(shownPath(path));
    if (!QFileInfo(path).isFile()) {
        text += QStringLiteral("（还没有这个文件）");
    } else {
        const BackupCheck now = checkDatabaseFile(path);
        if (now.ok)
            text += QStringLiteral("，现有测试记录 %1 条").arg(now.rows);
    }
    // A long path may wrap past the label's height: the tool tip holds it whole.
    fileLabel->setText(text);
    fileLabel->setToolTip(text);
}

bool DataBackup::event(QEvent* e)
{
    // Not while a restore holds the database: reading it would wait for
    // the restore, which waits for this.
    if (e->type() == QEvent::WindowActivate && !busy_)
        showDatabase();
    return QFrame::event(e);
}

void DataBackup::setOutcome(const QString& text)
{
    outcomeLabel->setText(text);
    outcomeLabel->setToolTip(text);
    showDatabase();
}

// Returns false without running the work when another operation is under way. This matters because
// show() processes events, so a click can arrive mid-step. The display ends before the buttons
// come back, so nothing new starts while it is still up.
bool DataBackup::busyWith(const QString& text,
                          const std::function<bool(const std::function<void(int)>&)>& work)
{
    if (busy_)
        return false;
    busy_ = true;
    backupButton->setEnabled(false);
    restoreButton->setEnabled(false);
    ProgressDisplay& display = progressDisplay();
    display.begin(window(), text);
    const bool done = work([&display](int percent) { display.show(percent); });
    display.end();
    backupButton->setEnabled(true);
    restoreButton->setEnabled(true);
    busy_ = false;
    return done;
}

bool DataBackup::Backup()
{
    if (busy_)
        return false;
    // Today's date, as yyyy-MM-dd, makes the suggested name.
    const QString proposed =
        QStringLiteral("zol-备份-%1.mdb").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QString target = SaveFileDialog(QStringLiteral("数据备份"), kFilter, proposed);
    if (target.isEmpty())
        return false;
    // ".mdb" is added only when the name has no suffix: "copy" becomes "copy.mdb", while
    // "copy.bak" stays as it is.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".mdb");
    // What the work has to say is said once its progress display is gone.
    BackupOutcome outcome;
    busyWith(QStringLiteral("正在备份数据，请稍候……"), [&](const Progress& progress) {
        outcome = writeBackup(databasePath(), target, progress);
        return outcome.written;
    });
    // A damaged copy that was written puts its message in the outcome line; a copy that was not
    // written gets a short line there instead. Either way the box carries the full message, and
    // the method returns false.
    if (!outcome.written || outcome.damaged) {
        setOutcome(outcome.written ? outcome.message : QStringLiteral("备份没有完成。"));
        ErrorBox(outcome.message);
        return false;
    }
    const QString text =
        QStringLiteral("备份完成：%1 条测试记录已保存到 %2。").arg(outcome.rows).arg(shownPath(target));
    setOutcome(text);
    MsgBox(text, vbOKOnly | vbInformation, QStringLiteral("信息"));
    return true;
}

void DataBackup::tell(bool done, const QString& words)
{
    setOutcome(words);
    if (done)
        MsgBox(words, vbOKOnly | vbInformation, QStringLiteral("信息"));
    else
        ErrorBox(words);
}

bool DataBackup::Restore()
{
    if (busy_)
        return false;
    const QString source = OpenFileDialog(QStringLiteral("数据恢复"), kFilter);
    if (source.isEmpty())
        return false;
    const QString current = databasePath();
    // Restoring the database from itself is refused before anything is read.
    if (isSameFile(source, current)) {
        tell(false, QStringLiteral("所选文件就是正在使用的数据库文件 %1，请选择一个备份文件。").arg(shownPath(current)));
        return false;
    }
    const BackupCheck chosen = checkBackupFile(source);
    if (!chosen.ok) {
        tell(false, chosen.problem + QStringLiteral("不能用它恢复，现有数据没有改变。"));
        return false;
    }
    // A database that is none of the program's (damaged, another layout)
    // is kept as it is, once the user knows; one that cannot be read for
    // another reason is left for the user to look at rather than replaced
    // unseen.
    const BackupCheck now = checkDatabaseFile(current);
    // A current file that is replaceable (damaged, or of another layout) goes on to the question;
    // any other failure is refused here.
    if (!now.ok && !now.replaceable) {
        tell(false, now.problem + QStringLiteral("没有恢复，现有数据没有改变。"));
        return false;
    }
    // Asked before the progress shows; the restore asks again only should
    // it find the file damaged after all.
    auto replaceQuestion = [&](const QString& problem) {
        return QStringLiteral("所选备份文件 %1 中有 %2 条测试记录。\n%3"
                              "恢复时先把现有的数据库文件 %4 原样另存一份放在它旁边，再用备份中的记录替换它。"
                              "确定要恢复吗？")
            .arg(shownPath(source), QString::number(chosen.rows), problem, shownPath(current));
    };
    const QString question =
        now.ok ? QStringLiteral("所选备份文件 %1 中有 %2 条测试记录，现有数据库中有 %3 条。\n"
                                "恢复后现有的 %3 条记录将全部被备份中的记录替换"
                                "（现有数据会先另存一份）。确定要恢复吗？")
                     .arg(shownPath(source))
                     .arg(chosen.rows)
                     .arg(now.rows)
               : replaceQuestion(now.problem);
    // Anything but OK leaves everything as it was, and the user is told nothing more.
    if (MsgBox(question, vbOKCancel | vbInformation, QStringLiteral("询问")) != vbOK)
        return false;
    // When the check already found the file replaceable, the user agreed in the first question.
    // Otherwise a second box is asked while the progress display is still up, since the restore
    // found damage the check did not.
    const ReplaceQuestion replace = [&](const QString& problem) {
        return now.replaceable || MsgBox(replaceQuestion(problem), vbOKCancel | vbInformation, QStringLiteral("询问")) == vbOK;
    };

    RestoreOutcome outcome;
    busyWith(QStringLiteral("正在恢复数据，请稍候……"), [&](const Progress& progress) {
        outcome = restoreDatabase(current, source, progress, replace);
        return outcome.restored();
    });
    // A declined replacement is the user's own choice, so it gets no message.
    if (outcome.result == RestoreOutcome::Result::Declined)
        return false;
    // Words come from the outcome, so the line and the box say the same thing.
    tell(outcome.restored(), outcome.words);
    return outcome.restored();
}

Frmzol14Form::Frmzol14Form() : Form(QStringLiteral("frmzol14"))
{
    setWindowTitle(QStringLiteral("数据备份"));
    setFixedDialogBorder();
    setClientSize(6315, 4230);
    DataBackup1 = new DataBackup(this);
    place(DataBackup1, 120, 120, 5985, 3360);
    // Fills the file line at once, before the window is first activated.
    DataBackup1->showDatabase();
    Command1 = makeButton(this, QStringLiteral("退   出"), 4152, 3600, 1095, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    centerOnScreen();
}

} // namespace zol
