/*
 * Records print calls as pages of drawing operations measured in millimetres, then shows them in a
 * zoomable preview or paints them on a printer. StartDoc opens a recording; PrintLine, PrintText,
 * PrintParagraph, PrintTextWithin, DrawLine and DrawCircle append PrintOps to recording_doc_, and
 * ensureRoom and beginPage start pages and ask GetHeader and GetFooter for each page's header and
 * footer texts. EndDoc stores the finished document in last_: target 0 becomes preview_ and
 * repaints the pane, any other target goes through printDocument and printJob. Both paths draw
 * through paintPrintPage. All text is measured against one 720-dpi reference device, so a layout
 * does not depend on the screen or printer it ends on.
 */
#include "platform/curtprinter.h"

#include "platform/printing.h"

#include <QAction>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace zol {

namespace {

// Texts are measured and laid out at 720 dots to the inch: one point is ten
// pixels there, so every size the layouts use is a whole pixel size.
constexpr double kRefDpi = 720;
// About 28.35 reference pixels to the millimetre; every op coordinate in millimetres is multiplied
// by this when drawn, and every measured width is divided by it.
constexpr double kRefPxPerMm = kRefDpi / 25.4;
// Ten reference pixels per point, so a 12-point font is set at 120 pixels.
constexpr double kRefPxPerPoint = kRefDpi / 72;
// Unit of LineWidth and of the header and footer rules and frames: a width of 1 draws 0.2 mm, and
// 3 draws 0.6 mm.
constexpr double kMmPerLineWidth = 0.2;
constexpr int kPaneMargin = 10;  // pixels of grey around the previewed paper

// Header and footer stand this far (mm) outside the printable area; their
// rules half way.
constexpr double kHeaderGap = 3;
constexpr double kRuleGap = 1.5;

// Built once, on first use. It is a 1×1 image whose dots-per-metre give 720 dpi, and it serves as
// the paint device that fonts and text layouts are measured against.
const QPaintDevice& referenceDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // 720 / 0.0254 rounds to 28346 dots per metre on both axes.
        const int dpm = qRound(kRefDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

// The face names of the layouts do not exist here. The pages align columns
// with runs of blanks, so they need faces whose blank is exactly half a
// Chinese character wide; the AR PL faces are.
QString installedFace(const QString& name)
{
    if (name.startsWith(QStringLiteral("楷体")))
        return QStringLiteral("AR PL UKai CN");
    if (name == QStringLiteral("宋体"))
        return QStringLiteral("AR PL UMing CN");
    return name;
}

// The installed face is listed first and the layout's own name second as a fallback family. The
// pixel size is at least 1, and the weight is clamped to the 100–900 range that QFont accepts.
QFont referenceFont(const PrinterFont& f, double size)
{
    QFont font;
    font.setFamilies({installedFace(f.Name), f.Name});
    font.setPixelSize(qMax(1, qRound(size * kRefPxPerPoint)));
    font.setWeight(QFont::Weight(qBound(100, f.Weight, 900)));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    // Without hinting, the glyphs are not fitted to the reference device's pixel grid, so measured
    // advances scale in proportion when the page is painted at another resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFontMetricsF referenceMetrics(const PrinterFont& f, double size)
{
    return QFontMetricsF(referenceFont(f, size), &referenceDevice());
}

// The advance in reference pixels, divided by 28.35. For example, 567 pixels comes to 20 mm.
double widthMm(const PrinterFont& f, double size, const QString& text)
{
    return referenceMetrics(f, size).horizontalAdvance(text) / kRefPxPerMm;
}

double heightMm(const PrinterFont& f, double size)
{
    return referenceMetrics(f, size).height() / kRefPxPerMm;
}

double ascentMm(const PrinterFont& f, double size)
{
    return referenceMetrics(f, size).ascent() / kRefPxPerMm;
}

// A text too wide for its box is tried at sizes this many points apart.
constexpr double kFitStep = 0.5;

// The text broken where Unicode allows within width millimetres: its first
// line and the rest; the rest is empty where the text takes one line.
QPair<QString, QString> firstLine(const QString& text, const PrinterFont& f, double size,
                                  double width)
{
    QTextLayout layout(text, referenceFont(f, size), &referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(qMax(1.0, width * kRefPxPerMm));
    // At least one character is taken, so a box narrower than a single character still yields a
    // non-empty first line and the rest gets shorter.
    const int length = qMax(1, line.textLength());
    layout.endLayout();
    QString first = text.left(length);
    // Blanks at the break end the first line without being drawn; at least one character is kept.
    while (first.size() > 1 && first.back().isSpace())
        first.chop(1);
    // The rest loses the blanks around the break, so the second line does not start with one.
    return {first, text.mid(length).trimmed()};
}

QString cutToWidth(const QString& text, const PrinterFont& f, double size, double width)
{
    // A width below zero counts as zero. The text is shortened from the right and ends in an
    // ellipsis when it does not fit.
    return referenceMetrics(f, size).elidedText(text, Qt::ElideRight, qMax(0.0, width) * kRefPxPerMm);
}

QIcon themeIcon(const char* name) { return QIcon::fromTheme(QString::fromLatin1(name)); }

} // namespace

// The OLE layout keeps red in the low byte, then green, then blue: 0x0000FF is red and 0xFF0000 is
// blue.
QColor fromOleColor(OleColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

OleColor toOleColor(const QColor& color)
{
    return OleColor(color.red()) | (OleColor(color.green()) << 8) | (OleColor(color.blue()) << 16);
}

// There are 1440 twips to the inch. For example, 11906 twips × 25.4 / 1440 ≈ 210 mm.
double twipsToMm(double twips) { return twips / 1440.0 * 25.4; }

// The origin is moved to the top-left margin in device pixels; the scale then maps reference
// pixels to device pixels. On a 600-dpi printer, pxPerMm ≈ 23.62 and the scale ≈ 0.833.
void paintPrintPage(QPainter& painter, const PageSetup& setup, const PrintPage& page,
                    double pxPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(twipsToMm(setup.leftmargin) * pxPerMm, twipsToMm(setup.topmargin) * pxPerMm);
    // Everything is drawn in the units it was measured in.
    const double scale = pxPerMm / kRefPxPerMm;
    painter.scale(scale, scale);
    // One device pixel in reference units, used as the thinnest pen so that a zero or very small
    // LineWidth still shows.
    const double onePixel = 1 / scale;
    for (const PrintOp& op : page.ops) {
        const QColor colour = fromOleColor(op.color);
        switch (op.kind) {
        case PrintOp::Text: {
            const QFont font = referenceFont(op.font, op.font.Size);
            painter.setFont(font);
            painter.setPen(colour);
            const double ascent = QFontMetricsF(font, &referenceDevice()).ascent();
            // op.a is the top of the text; drawText takes a baseline, so the font's ascent is
            // added.
            painter.drawText(QPointF(op.a.x() * kRefPxPerMm, op.a.y() * kRefPxPerMm + ascent),
                             op.text);
            break;
        }
        case PrintOp::Line:
        case PrintOp::Circle: {
            // Width 1 gives 0.2 mm, or about 5.67 reference pixels, unless one device pixel is
            // wider.
            QPen pen(colour, qMax(op.lineWidth * kMmPerLineWidth * kRefPxPerMm, onePixel));
            // Flat caps end each stroke exactly at its end points, so the four sides of a frame
            // meet without overshooting.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (op.kind == PrintOp::Line)
                painter.drawLine(op.a * kRefPxPerMm, op.b * kRefPxPerMm);
            else
                painter.drawEllipse(op.a * kRefPxPerMm, op.radius * kRefPxPerMm,
                                    op.radius * op.aspect * kRefPxPerMm);
            break;
        }
        }
    }
    painter.restore();
}

// The paper on screen, at the control's zoom.
class PreviewPane : public QWidget {
public:
    explicit PreviewPane(CurtPrinter* owner) : QWidget(owner), owner_(owner) {}

protected:
    // The paper is drawn at the preview scale (pixels per millimetre) inside a grey margin, with a
    // shadow offset by 3 pixels. With no pages, the pane only asks its owner for a document.
    void paintEvent(QPaintEvent*) override
    {
        const PrintDocument& doc = owner_->preview_;
        if (doc.pages.isEmpty()) {
            owner_->paneNeedsDocument();
            return;
        }
        const PageSetup& s = owner_->setup_;
        const double scale = owner_->previewScale();
        const QRectF paper(kPaneMargin, kPaneMargin, twipsToMm(s.paperwidth) * scale,
                           twipsToMm(s.paperheight) * scale);
        QPainter p(this);
        p.fillRect(paper.translated(3, 3), QColor(96, 96, 96));
        p.fillRect(paper, Qt::white);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(paper);
        p.translate(paper.topLeft());
        // value() gives an empty page when page_ is out of range, so the paper is then drawn
        // blank.
        paintPrintPage(p, s, doc.pages.value(owner_->page_), scale);
    }

private:
    CurtPrinter* owner_;
};

CurtPrinter::CurtPrinter(const PageSetup& setup, QWidget* parent)
    : QWidget(parent), setup_(setup)
{
    // Each recording starts from Font's size, and the header and footer use the same face until
    // they are set otherwise.
    Font = setup.font;
    FontSize = Font.Size;
    HeaderStyle.Font = Font;
    FooterStyle.Font = Font;

    toolbar_ = new QToolBar(this);
    // Clamped to the four button styles: icon only, text only, text beside the icon and text under
    // the icon.
    toolbar_->setToolButtonStyle(Qt::ToolButtonStyle(qBound(0, setup.toolbarstyle, 3)));
    if (setup.toolbarcolor.isValid()) {
        toolbar_->setAutoFillBackground(true);
        QPalette pal = toolbar_->palette();
        pal.setColor(QPalette::Window, setup.toolbarcolor);
        toolbar_->setPalette(pal);
    }
    actionPrint = toolbar_->addAction(themeIcon("document-print"), QStringLiteral("打印"));
    actionPrint->setShortcut(QKeySequence::Print);
    toolbar_->addSeparator();
    actionZoomIn = toolbar_->addAction(themeIcon("zoom-in"), QStringLiteral("放大"));
    actionZoomIn->setShortcut(QKeySequence::ZoomIn);
    actionZoomOut = toolbar_->addAction(themeIcon("zoom-out"), QStringLiteral("缩小"));
    actionZoomOut->setShortcut(QKeySequence::ZoomOut);
    actionFit = toolbar_->addAction(themeIcon("zoom-fit-best"), QStringLiteral("整页"));
    toolbar_->addSeparator();
    actionPageUp = toolbar_->addAction(themeIcon("go-previous"), QStringLiteral("上一页"));
    actionPageUp->setShortcut(QKeySequence::MoveToPreviousPage);
    actionPageDown = toolbar_->addAction(themeIcon("go-next"), QStringLiteral("下一页"));
    actionPageDown->setShortcut(QKeySequence::MoveToNextPage);
    toolbar_->addSeparator();
    actionClose = toolbar_->addAction(themeIcon("window-close"), QStringLiteral("关闭"));
    toolbar_->addSeparator();
    status_ = new QLabel(toolbar_);
    toolbar_->addWidget(status_);

    // A print click does nothing while Busy() reports true; otherwise the print itself is left to
    // whoever handles PrintRequest.
    connect(actionPrint, &QAction::triggered, this, [this] {
        if (!Busy())
            emit PrintRequest();
    });
    connect(actionZoomIn, &QAction::triggered, this, [this] { stepZoom(+1); });
    connect(actionZoomOut, &QAction::triggered, this, [this] { stepZoom(-1); });
    // A zoom of 0 means "whole page": previewScale then fits the paper to the viewport.
    connect(actionFit, &QAction::triggered, this, [this] { setZoom(0); });
    connect(actionPageUp, &QAction::triggered, this, [this] { showPage(page_ - 1); });
    connect(actionPageDown, &QAction::triggered, this, [this] { showPage(page_ + 1); });
    connect(actionClose, &QAction::triggered, this, [this] { emit PreviewClosed(); });

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pane_ = new PreviewPane(this);
    scroll_->setWidget(pane_);
    // Lets eventFilter see the viewport's resizes, so a fitted page follows the window's size.
    scroll_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(scroll_, 1);
    // Sizes the pane before any document exists; the status then shows page 1 of 1.
    updatePreview();
}

CurtPrinter::~CurtPrinter() = default;

// The paper size comes from the setup in millimetres; FuzzyMatch lets a size close to a standard
// one take that standard size. The margins are the setup's own four.
QPageLayout CurtPrinter::pageLayout() const
{
    const QPageSize size(QSizeF(twipsToMm(setup_.paperwidth), twipsToMm(setup_.paperheight)),
                         QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(twipsToMm(setup_.leftmargin), twipsToMm(setup_.topmargin),
                                 twipsToMm(setup_.rightmargin), twipsToMm(setup_.bottommargin)),
                       QPageLayout::Millimeter);
}

// The printable width in millimetres, which is also the x of the right margin, because x is
// counted from the left margin. For example, (11906 − 1134 − 1134) twips ≈ 170 mm.
double CurtPrinter::RightEdge() const
{
    return twipsToMm(setup_.paperwidth - setup_.leftmargin - setup_.rightmargin);
}

double CurtPrinter::printableHeight() const
{
    return twipsToMm(setup_.paperheight - setup_.topmargin - setup_.bottommargin);
}

double CurtPrinter::TextWidth(const QString& text) const { return widthMm(Font, FontSize, text); }

double CurtPrinter::lineHeight(double size) const { return heightMm(Font, size); }

// Target 0 records for the preview; any other value becomes 1, the printer. The pages start empty,
// so the first output starts page 1 through ensureRoom or addFigure.
void CurtPrinter::StartDoc(int target)
{
    recording_doc_ = PrintDocument{target == 0 ? 0 : 1, {}};
    recording_ = true;
    cancelled_ = false;
    CurrentX = CurrentY = 0;
    FontSize = Font.Size;
    LineWidth = 1;
    TextMode = 0;
}

// Outside a recording this is ignored. Otherwise the text position returns to the left margin and
// the new page's header and footer are added.
void CurtPrinter::NewPage()
{
    if (!recording_)
        return;
    CurrentX = 0;
    beginPage();
}

// The page number is 1-based, taken as the page count after the append. The header and footer ops
// go into the new page before any content.
void CurtPrinter::beginPage()
{
    recording_doc_.pages.append(PrintPage());
    CurrentY = 0;
    const int number = recording_doc_.pages.size();
    QString texts[3];
    if (GetHeader) {
        GetHeader(number, texts[0], texts[1], texts[2]);
        addHeaderFooter(PrintOp::Header, HeaderStyle, texts);
    }
    // The three texts are cleared first, so a footer callback that fills only some of them does
    // not repeat header texts.
    if (GetFooter) {
        for (QString& t : texts)
            t.clear();
        GetFooter(number, texts[0], texts[1], texts[2]);
        addHeaderFooter(PrintOp::Footer, FooterStyle, texts);
    }
}

// Nothing is added when all three texts are empty. The texts sit at the left, centre and right of
// the printable width. A header's top is −3 mm − height, above the margin origin; a footer's top
// is printableHeight + 3 mm. With a text height of 4.2 mm, the header's top is −7.2 mm.
void CurtPrinter::addHeaderFooter(PrintOp::Place place, const PrintStyle& style,
                                  const QString texts[3])
{
    if (texts[0].isEmpty() && texts[1].isEmpty() && texts[2].isEmpty())
        return;
    const double size = style.Font.Size;
    const double height = heightMm(style.Font, size);
    const bool header = place == PrintOp::Header;
    const double top = header ? -kHeaderGap - height : printableHeight() + kHeaderGap;
    QList<PrintOp>& ops = recording_doc_.pages.last().ops;
    auto line = [&](double x1, double y1, double x2, double y2, int width) {
        PrintOp op;
        op.kind = PrintOp::Line;
        op.place = place;
        op.a = QPointF(x1, y1);
        op.b = QPointF(x2, y2);
        op.color = style.Color;
        op.lineWidth = width;
        ops.append(op);
    };
    for (int i = 0; i < 3; ++i) {
        if (texts[i].isEmpty())
            continue;
        PrintOp op;
        op.place = place;
        op.text = texts[i];
        op.font = style.Font;
        op.width = widthMm(style.Font, size, texts[i]);
        const double x = i == 0 ? 0 : i == 1 ? (RightEdge() - op.width) / 2 : RightEdge() - op.width;
        op.a = QPointF(x, top);
        op.color = style.Color;
        ops.append(op);
    }
    // The rule lies 1.5 mm outside the printable area, between it and the header or footer text.
    if (style.Rule > 0) {
        const double y = header ? -kRuleGap : printableHeight() + kRuleGap;
        line(0, y, RightEdge(), y, style.Rule);
    }
    if (style.Frame > 0) {
        // The frame is a rectangle over the full printable width, 0.5 mm above and below the text
        // band, drawn as four lines.
        const double y1 = top - 0.5, y2 = top + height + 0.5;
        line(0, y1, RightEdge(), y1, style.Frame);
        line(RightEdge(), y1, RightEdge(), y2, style.Frame);
        line(RightEdge(), y2, 0, y2, style.Frame);
        line(0, y2, 0, y1, style.Frame);
    }
}

// The first output of a document starts its first page.
void CurtPrinter::ensureRoom(double height)
{
    if (recording_doc_.pages.isEmpty()) {
        beginPage();
        return;
    }
    // What would run past the bottom margin continues on a new page.
    if (CurrentY > 0 && CurrentY + height > printableHeight() + 1e-6)
        beginPage();
}

void CurtPrinter::addText(const QString& text, double x, double size, PrintOp::Place place)
{
    PrintOp op;
    op.place = place;
    op.text = text;
    op.font = Font;
    op.font.Size = size;
    op.width = widthMm(Font, size, text);
    op.a = QPointF(x, CurrentY);
    // The setup's fore colour is used when it is valid, and the widget's text colour otherwise.
    op.color = toOleColor(setup_.forecolor.isValid() ? setup_.forecolor
                                                     : palette().color(QPalette::WindowText));
    // Empty text records no op, but the callers still move the position as though a line were
    // there.
    if (!text.isEmpty())
        recording_doc_.pages.last().ops.append(op);
}

// A size of 0 or less uses FontSize. Alignment 1 sets the text against the right margin, 2 centres
// it, and any other value starts it at CurrentX. The position then moves to the start of the next
// line.
void CurtPrinter::PrintLine(const QString& text, double size, int alignment)
{
    if (!recording_)
        return;
    const double s = size > 0 ? size : FontSize;
    const double height = lineHeight(s);
    ensureRoom(height);
    const double width = widthMm(Font, s, text);
    double x = CurrentX;
    if (alignment == 1)
        x = RightEdge() - width;
    else if (alignment == 2)
        x = (RightEdge() - width) / 2;
    addText(text, x, s);
    CurrentX = 0;
    CurrentY += height;
}

// The text stays on the current line: X advances by its width at FontSize and Y does not change,
// so several calls build up one line.
void CurtPrinter::PrintText(const QString& text)
{
    if (!recording_)
        return;
    ensureRoom(lineHeight(FontSize));
    addText(text, CurrentX, FontSize);
    CurrentX += TextWidth(text);
}

// The paragraph starts at CurrentX and each line keeps that indent. Each line is checked against
// the page bottom on its own, so a paragraph can continue on the next page. Lines are spacing ×
// line height apart, and a spacing of 0 or less counts as 1.
void CurtPrinter::PrintParagraph(const QString& text, double before, double after, double spacing)
{
    if (!recording_)
        return;
    const double indent = CurrentX;
    const double height = lineHeight(FontSize);
    const double step = height * (spacing > 0 ? spacing : 1);
    CurrentY += before;

    // Lines broken where Unicode allows (between Chinese characters, at
    // blanks, never before a closing mark), within the printable width.
    QTextLayout layout(text, referenceFont(Font, FontSize), &referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QPair<int, int>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1.0, (RightEdge() - indent) * kRefPxPerMm));
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // An empty text still takes one line of height.
    if (lines.isEmpty())
        lines.append({0, 0});

    for (const auto& [start, length] : lines) {
        ensureRoom(height);
        addText(text.mid(start, length), indent, FontSize);
        CurrentY += step;
    }
    CurrentY += after;
    CurrentX = 0;
}

// The text is fitted into a box of width × height at FontSize or smaller, in steps of 0.5 points,
// down to the smaller of minSize and FontSize. With FontSize 12 and minSize 9, the sizes tried are
// 12, 11.5, … 9.
void CurtPrinter::PrintTextWithin(const QString& text, double width, double height,
                                  double minSize)
{
    if (!recording_)
        return;
    const double size = FontSize;
    const double smallest = qMin(minSize, size);
    ensureRoom(lineHeight(size));
    const double x = CurrentX, top = CurrentY;
    const auto fits = [&](double s) { return widthMm(Font, s, text) <= width + 1e-9; };
    const auto smaller = [&](double s) { return qMax(smallest, s - kFitStep); };

    // One line, at the largest size that holds it, on the current size's base line.
    double s = size;
    while (s > smallest && !fits(s))
        s = smaller(s);
    QStringList lines;
    if (fits(s)) {
        // Lowering the top by the difference of the two ascents puts the smaller text on the
        // baseline the current size would have used, so boxes in one row line up.
        CurrentY = top + ascentMm(Font, size) - ascentMm(Font, s);
        lines << text;
    } else {
        // Two lines where the box is high enough for two; what even they
        // cannot hold is cut and ends in "…", as is a single line where
        // the box has room for one only.
        s = size;
        // The largest size at which two lines fit the box's height.
        while (s > smallest && 2 * lineHeight(s) > height + 1e-9)
            s = smaller(s);
        if (2 * lineHeight(s) <= height + 1e-9) {
            QPair<QString, QString> split = firstLine(text, Font, s, width);
            // Shrinks further, breaking the text again at each size, while the second line is
            // still wider than the box.
            while (s > smallest && widthMm(Font, s, split.second) > width + 1e-9) {
                s = smaller(s);
                split = firstLine(text, Font, s, width);
            }
            // A first line wider than the box (a box narrower than one
            // character) is cut as well.
            if (widthMm(Font, s, split.first) > width + 1e-9)
                split.first = cutToWidth(split.first, Font, s, width);
            lines << split.first << cutToWidth(split.second, Font, s, width);
        } else {
            lines << cutToWidth(text, Font, s, width);
        }
    }
    // Afterwards X stands past the widest drawn line and Y is back at the box's top, so the next
    // box on the same row starts beside this one.
    double drawn = 0;
    for (const QString& line : lines) {
        addText(line, x, s);
        drawn = qMax(drawn, widthMm(Font, s, line));
        CurrentY += lineHeight(s);
    }
    CurrentX = x + drawn;
    CurrentY = top;
}

void CurtPrinter::NewLine(double extra)
{
    if (!recording_)
        return;
    CurrentX = 0;
    CurrentY += lineHeight(FontSize) + extra;
}

// The coordinates are millimetres from the margin origin, as with text.
void CurtPrinter::DrawLine(double x1, double y1, double x2, double y2, OleColor color)
{
    PrintOp op;
    op.kind = PrintOp::Line;
    op.a = QPointF(x1, y1);
    op.b = QPointF(x2, y2);
    addFigure(op, color);
}

void CurtPrinter::DrawCircle(double x, double y, double radius, OleColor color, double aspect)
{
    PrintOp op;
    op.kind = PrintOp::Circle;
    op.a = QPointF(x, y);
    op.radius = radius;
    op.aspect = aspect;
    addFigure(op, color);
}

void CurtPrinter::addFigure(PrintOp& op, OleColor color)
{
    // Lines and circles stand where they are told; they start a page but
    // never move the text position.
    if (!recording_)
        return;
    if (recording_doc_.pages.isEmpty())
        beginPage();
    op.color = color;
    op.lineWidth = LineWidth;
    recording_doc_.pages.last().ops.append(op);
}

// A document with no output still gets one blank page. A failed or cancelled print returns before
// ended_ is counted and before documentEnded is emitted.
void CurtPrinter::EndDoc()
{
    if (!recording_)
        return;
    recording_ = false;
    if (recording_doc_.pages.isEmpty())
        recording_doc_.pages.append(PrintPage());
    last_ = recording_doc_;
    if (last_.target == 0) {
        preview_ = last_;
        renderAsked_ = false;
        // The current page is kept where the new document still has it, and otherwise moved to its
        // last page. renderAsked_ is reset, so a later empty preview may ask for a document again.
        page_ = qBound(0, page_, preview_.pages.size() - 1);
        updatePreview();
    } else if (!printDocument()) {
        // Cancelled, or failed and already said: nothing was printed.
        return;
    }
    ++ended_;
    emit documentEnded(last_.target);
}

// A recording is discarded. During printing, the paint callback sees cancelled_ before each page
// and stops.
void CurtPrinter::CancelDoc()
{
    if (recording_) {
        recording_ = false;
        recording_doc_ = PrintDocument();
    }
    if (printing_)
        cancelled_ = true;
}

bool CurtPrinter::printDocument()
{
    printing_ = true;
    // Works on a copy of last_, so a document ended while the job runs does not change the pages
    // being painted.
    const PrintDocument doc = last_;
    QWidget* top = window();
    const QString name = top && !top->windowTitle().isEmpty() ? top->windowTitle()
                                                              : QStringLiteral("报告");
    const PdfOffer pdf{QStringLiteral("没有可用的打印机，请选择保存报告的PDF文件"), pdfFileName};
    const auto paint = [&](QPainter& painter, QPrinter& printer) {
        const double pxPerMm = printer.resolution() / 25.4;
        // The painter starts at the printable area the printer allows; the
        // pages are drawn from the paper's corner with their own margins.
        const QPointF printable = printer.pageRect(QPrinter::DevicePixel).topLeft();
        for (int i = 0; i < doc.pages.size(); ++i) {
            // A cancel, or a failed new page, ends the job. Returning false tells printJob that
            // not every page was painted.
            if (cancelled_ || (i > 0 && !printer.newPage()))
                return false;
            painter.save();
            painter.translate(-printable);
            paintPrintPage(painter, setup_, doc.pages.at(i), pxPerMm);
            painter.restore();
        }
        return !cancelled_;
    };
    const PrintOutcome outcome = printJob(top, name, pageLayout(), pdf, paint);
    printing_ = false;
    cancelled_ = false;
    return outcome == PrintOutcome::Printed;
}

// Returns screen pixels per millimetre. At 96 dpi, 100% is 3.78 and 150% is about 5.67. With zoom
// 0, the paper fits the viewport less its margins and one pixel, but never below 5%.
double CurtPrinter::previewScale() const
{
    const double actual = logicalDpiX() / 25.4;
    if (zoom_ > 0)
        return actual * zoom_ / 100.0;
    const QSize room = scroll_->viewport()->size() - QSize(2 * kPaneMargin + 1, 2 * kPaneMargin + 1);
    const double fit = qMin(room.width() / twipsToMm(setup_.paperwidth),
                            room.height() / twipsToMm(setup_.paperheight));
    return qMax(fit, actual * 0.05);
}

void CurtPrinter::setZoom(int percent)
{
    zoom_ = qMax(0, percent);
    updatePreview();
}

void CurtPrinter::stepZoom(int direction)
{
    static const int steps[] = {10, 25, 40, 50, 55, 75, 100, 125, 150, 200, 300, 400};
    // The current percent comes from the scale in effect, so stepping from the fitted view starts
    // at the fitted size.
    const int current = qRound(previewScale() / (logicalDpiX() / 25.4) * 100);
    int next = current;
    // Zooming in takes the first step above the current percent; zooming out takes the last step
    // below it. From 63%, in gives 75 and out gives 55; at 400 or at 10, the zoom stays where it
    // is.
    if (direction > 0) {
        for (int s : steps)
            if (s > current) {
                next = s;
                break;
            }
    } else {
        for (int s : steps)
            if (s < current)
                next = s;
    }
    setZoom(next);
}

void CurtPrinter::showPage(int index)
{
    // Clamped to the document's pages; with none, page 0.
    page_ = qBound(0, index, qMax(0, preview_.pages.size() - 1));
    updatePreview();
}

void CurtPrinter::updatePreview()
{
    const double scale = previewScale();
    const QSize size(qCeil(twipsToMm(setup_.paperwidth) * scale + 2 * kPaneMargin),
                     qCeil(twipsToMm(setup_.paperheight) * scale + 2 * kPaneMargin));
    // The pane gets a fixed size, the paper plus its margins at this scale, so the scroll area
    // scrolls when the paper is larger than the viewport.
    pane_->setFixedSize(size);
    const int pages = qMax(1, int(preview_.pages.size()));
    actionPageUp->setEnabled(page_ > 0);
    actionPageDown->setEnabled(page_ + 1 < pages);
    status_->setText(QStringLiteral("  第 %1 页，共 %2 页    %3%")
                         .arg(page_ + 1)
                         .arg(pages)
                         .arg(qRound(scale / (logicalDpiX() / 25.4) * 100)));
    pane_->update();
}

bool CurtPrinter::eventFilter(QObject* watched, QEvent* e)
{
    // A page that fits the window follows the window's size.
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize && zoom_ == 0)
        updatePreview();
    return QWidget::eventFilter(watched, e);
}

void CurtPrinter::paneNeedsDocument()
{
    // A preview with nothing to show asks its window for the page once.
    if (renderAsked_ || recording_)
        return;
    renderAsked_ = true;
    // Deferred to the event loop, so the request is handled after the current paintEvent returns,
    // not during it.
    QTimer::singleShot(0, this, [this] { emit RenderRequest(); });
}

} // namespace zol
