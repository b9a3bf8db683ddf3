#include "platform/printing.h"

#include "platform/dialogs.h"
#include "platform/partfiles.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <fcntl.h>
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

// The file a print writes to, made before anything is drawn: a page holds a
// client's results, so a file made here is its owner's alone whatever the
// umask; a file that exists keeps the mode its owner gave it (the printer
// writes into it in place). errno when it cannot be written.
struct OutputFile {
    bool created = false;
    bool existed = false;
    int error = 0;
};

OutputFile prepareOutputFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = createPrivateFile(path);
    if (fd >= 0) {
        ::close(fd);
        return {true, false, 0};
    }
    if (errno != EEXIST)
        return {false, false, errno};
    fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);  // no truncation yet
    if (fd < 0)
        return {false, true, errno};
    ::close(fd);
    return {false, true, 0};
}

QString whyNotWritable(const QString& path, const OutputFile& file)
{
    const QString folder = shownPath(QFileInfo(path).absolutePath());
    switch (file.error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹 %1 不存在。").arg(folder);
    case EACCES:
    case EPERM:
        return file.existed ? QStringLiteral("这个文件不允许改写。")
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
    default:
        return QStringLiteral("请检查文件夹是否存在、是否可写，磁盘是否已满。");
    }
}

QString printerFailure(const QPrinter& printer)
{
    return QStringLiteral("打印机“%1”无法打印（没有连接或拒绝了打印任务），没有打印。")
        .arg(printer.printerName());
}

// A write that failed after the file was opened: a file made for this print
// is taken away again, one that was there before may be left incomplete.
QString writeFailure(const QString& path, bool created)
{
    return QStringLiteral("写入文件 %1 时出错，没有打印。%2请检查磁盘是否已满。")
        .arg(shownPath(path), created ? QString()
                                      : QStringLiteral("这个文件原有的内容可能已经不完整。"));
}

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
    OutputFile out;
    if (!file.isEmpty()) {
        out = prepareOutputFile(file);
        if (out.error) {
            ErrorBox(QStringLiteral("无法写入文件 %1，没有打印。%2")
                         .arg(shownPath(file), whyNotWritable(file, out)));
            return PrintOutcome::Failed;
        }
    }

    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        const bool drawn = paint(painter, printer);
        const bool ended = painter.end();
        ok = drawn && ended && printer.printerState() != QPrinter::Error
             && printer.printerState() != QPrinter::Aborted;
    }
    if (ok && !file.isEmpty())
        ok = QFileInfo(file).size() > 0;
    if (!ok) {
        if (out.created)
            QFile::remove(file);
        ErrorBox(file.isEmpty() ? printerFailure(printer) : writeFailure(file, out.created));
        return PrintOutcome::Failed;
    }
    if (!file.isEmpty())
        MsgBox(QStringLiteral("打印完成：已保存为PDF文件 %1。").arg(shownPath(file)),
               vbOKOnly | vbInformation, QStringLiteral("信息"));
    return PrintOutcome::Printed;
}

} // namespace zol
