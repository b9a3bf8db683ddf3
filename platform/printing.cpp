#include "platform/printing.h"

#include "platform/dialogs.h"
#include "platform/enginefile.h"
#include "platform/partfiles.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zol {

namespace {

class RealPrintService : public PrintService {
public:
    bool choose(QPrinter& printer, QWidget* parent, const PdfOffer& pdf) override
    {
        if (QPrinterInfo::availablePrinters().isEmpty())
            return choosePdfFile(printer, pdf);
        // Qt's dialog offers the system's printers and a PDF file as well.
        QPrintDialog dialog(&printer, parent);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile);
        const bool chosen = dialog.exec() == QDialog::Accepted;
        if (chosen && !printer.outputFileName().isEmpty())
            rememberFileDialogFolder(printer.outputFileName());
        return chosen;
    }
};

PrintService*& installed()
{
    static PrintService* service = nullptr;
    return service;
}

// Why a file could not be written, from the system's error; ofFile says
// whether the error is the file's own rather than its folder's.
QString causeOf(int error, const QString& path, bool ofFile = false)
{
    const QString folder = shownPath(QFileInfo(path).absolutePath());
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹 %1 不存在。").arg(folder);
    case EACCES:
    case EPERM:
        return ofFile ? QStringLiteral("这个文件不允许改写。")
                       : QStringLiteral("没有在文件夹 %1 中写文件的权限。").arg(folder);
    case EROFS:
        return QStringLiteral("这个磁盘是只读的。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满。");
    case EISDIR:
        return QStringLiteral("这个名字是一个文件夹。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    case ENOMEM:
        return QStringLiteral("内存不足，PDF文件没有做完。");
    default:
        return QStringLiteral("请检查文件夹是否存在、是否可写，磁盘是否已满。");
    }
}

// Whether path names a file already, and whether it may be replaced: a
// file its owner made read-only is not written over. errno when not.
int replaceable(const QString& path, bool* existed)
{
    struct stat st {};
    *existed = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (!*existed)
        return 0;
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Writes bytes into the file at path, which exists and is empty, and syncs
// it to the disk. errno when it fails.
int writeToDisk(const QString& path, const QByteArray& bytes)
{
    const int rc = writeThroughEngine(path, bytes.size(), [&](char* buffer, int n, sqlite3_int64 at) {
        std::memcpy(buffer, bytes.constData() + at, size_t(n));
        return SQLITE_OK;
    });
    if (rc == SQLITE_OK)
        return 0;
    return (rc & 0xff) == SQLITE_FULL ? ENOSPC : EIO;
}

QString printerFailure(const QPrinter& printer)
{
    return QStringLiteral("打印机“%1”无法打印（没有连接或拒绝了打印任务），没有打印。")
        .arg(printer.printerName());
}

// A PDF that could not be made or written whole; an earlier file of the
// name is still there as it was.
QString fileFailure(const QString& path, const QString& cause, bool existed)
{
    return QStringLiteral("无法写入PDF文件 %1，没有打印。%2%3")
        .arg(shownPath(path), cause,
             existed ? QStringLiteral("原来的同名文件保持原样。") : QString());
}

// The PDF of a print. Qt's writer does not say when a write fails, so it
// writes into memory, and the program writes the whole of it to the disk
// itself, beside the target under a passing name, and gives it the
// target's name only once it is there whole and synced: a full disk or a
// failed write never leaves a broken file under the user's name, nor takes
// away the file that was there. The passing file goes however the print
// ends, unless it was renamed.
class PdfOutput {
public:
    explicit PdfOutput(const QString& target) : target_(target)
    {
        error_ = replaceable(target, &existed_);
        refused_ = error_ != 0;
        if (refused_)
            return;
        part_ = PartFile::besideTarget(target);
        memory_ = part_ ? ::memfd_create("zolmiv-pdf", MFD_CLOEXEC) : -1;
        if (memory_ < 0)
            error_ = errno;
    }
    ~PdfOutput()
    {
        if (memory_ >= 0)
            ::close(memory_);
        if (part_ && !kept_)
            QFile::remove(part_->path());
    }
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // errno when the file cannot be made; refused: the file there may not
    // be replaced.
    int error() const { return error_; }
    bool refused() const { return refused_; }
    bool existed() const { return existed_; }
    // Where the writer writes: the memory, under a name it can open.
    QString writerPath() const { return QStringLiteral("/proc/self/fd/%1").arg(memory_); }

    // Writes what the writer made to the disk, and renames it over the
    // target. errno when that fails.
    int keep()
    {
        QFile memory;  // a descriptor of this object's own: it opens
        memory.open(memory_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        const QByteArray bytes = memory.readAll();
        // Nor does the writer say when memory ran out: a PDF ends in "%%EOF".
        if (!bytes.trimmed().endsWith("%%EOF"))
            return ENOMEM;
        if (const int error = writeToDisk(part_->path(), bytes))
            return error;
        // The file keeps the mode the replaced one's owner gave it; a new
        // one stays its owner's alone, as the passing file was made.
        struct stat replaced {};
        const QByteArray name = QFile::encodeName(target_);
        if (::stat(name.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
            ::fchmod(part_->handle(), replaced.st_mode & 07777);
        if (std::rename(QFile::encodeName(part_->path()).constData(), name.constData()) != 0)
            return errno;
        kept_ = true;
        return 0;
    }

private:
    QString target_;
    std::unique_ptr<PartFile> part_;
    int memory_ = -1;
    int error_ = 0;
    bool existed_ = false;
    bool refused_ = false;
    bool kept_ = false;
};

} // namespace

QString pdfFileName(const QStringList& parts, const QDate& date)
{
    QStringList name;
    for (const QString& part : parts)
        if (const QString safe = safeFileName(part); !safe.isEmpty())
            name << safe;
    name << date.toString(QStringLiteral("yyyy-MM-dd"));
    return name.join(QLatin1Char('-')) + QStringLiteral(".pdf");
}

bool choosePdfFile(QPrinter& printer, const PdfOffer& pdf)
{
    QString path = SaveFileDialog(pdf.title, QStringLiteral("PDF文件 (*.pdf)"), pdf.fileName);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}

PrintService& printService()
{
    static RealPrintService real;
    return installed() ? *installed() : real;
}

void setPrintService(PrintService* service) { installed() = service; }

PrintOutcome printJob(QWidget* parent, const QString& documentName, const QPageLayout& layout,
                      const PdfOffer& pdf, const std::function<bool(QPainter&, QPrinter&)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageLayout(layout);
    if (!printService().choose(printer, parent, pdf))
        return PrintOutcome::Cancelled;
    // The dialog may have changed paper or margins; the page is laid out for
    // the layout it was designed on.
    printer.setPageLayout(layout);

    const QString file = printer.outputFileName();
    std::optional<PdfOutput> out;
    if (!file.isEmpty()) {
        out.emplace(file);
        if (out->error()) {
            ErrorBox(fileFailure(file, causeOf(out->error(), file, out->refused()), out->existed()));
            return PrintOutcome::Failed;
        }
        printer.setOutputFileName(out->writerPath());
    }

    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        const bool drawn = paint(painter, printer);
        const bool ended = painter.end();
        ok = drawn && ended && printer.printerState() != QPrinter::Error
             && printer.printerState() != QPrinter::Aborted;
    }
    if (!out) {
        if (!ok) {
            ErrorBox(printerFailure(printer));
            return PrintOutcome::Failed;
        }
        return PrintOutcome::Printed;
    }
    const int error = ok ? out->keep() : 0;
    if (!ok || error) {
        ErrorBox(fileFailure(file, error ? causeOf(error, file) : QString(),
                             out->existed()));
        return PrintOutcome::Failed;
    }
    MsgBox(QStringLiteral("打印完成：已保存为PDF文件 %1。").arg(shownPath(file)),
           vbOKOnly | vbInformation, QStringLiteral("信息"));
    return PrintOutcome::Printed;
}

} // namespace zol
