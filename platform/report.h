#pragma once
// A banded report engine on QPainter.
//
// A report is a list of bands, each a strip of the page holding printable
// elements (labels, data texts, system data, shapes, or elements of the
// program's own).  Positions and heights are in report units of 1/96 inch.
// A run walks the data from its first record:
//   - the report's BeforePrint handler, once, with the page known;
//   - the title bands, once, in their order;
//   - the column-header band, at the top of every page;
//   - for every record: the calculated-fields handler, then each detail band
//     with the bands linked to it, kept together on one page.
// A band prints only when its BeforePrint handler answers true; its height
// grows by the largest extra height its visible elements ask for.
//
// Every run measures with the device it lays out for and draws on, so word
// wrap, page breaks and glyph placement agree with what the device prints.
// Coordinates of the page start at the top left corner of the device's
// printable area; the left margin is counted from there.

#include "platform/printjob.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace vx {

inline constexpr int ReportUnitsPerInch = 96;

class ReportFitGroups;

// What a run gives the elements: the device measured and drawn on, the
// painter (none while only preparing) and the conversions of report units.
struct ReportContext {
    QPaintDevice *device = nullptr;
    QPainter *painter = nullptr;
    qreal scaleX = 1; // device pixels per report unit
    qreal scaleY = 1;
    QDateTime printTime;
    QString reportTitle;
    // Where the texts of fit groups wait for their page to be complete (none
    // outside a drawing run: such texts then print at once, each by itself).
    ReportFitGroups *fitGroups = nullptr;

    int ToDeviceX(qreal units) const;
    int ToDeviceY(qreal units) const;
    // A line width of `units` report units on the device, at least 1 pixel.
    int PenWidth(int units) const;
};

class ReportElement {
public:
    explicit ReportElement(QString name) : m_name(std::move(name)) {}
    virtual ~ReportElement() = default;
    ReportElement(const ReportElement &) = delete;
    ReportElement &operator=(const ReportElement &) = delete;

    QString name() const { return m_name; }

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    QFont Font;
    QColor FontColor = Qt::black;

    // Report units the element needs below its Height when printed.
    virtual int ExtraPrintHeight(const ReportContext &) const { return 0; }
    // Prints at the band's offset (report units from the printable corner).
    virtual void Print(const ReportContext &context, int ofsX, int ofsY) const = 0;

    // The element's rectangle on the device.
    QRect DeviceRect(const ReportContext &context, int ofsX, int ofsY) const;

private:
    QString m_name;
};

// Where a one-line text prints on a device: the font it prints in, the
// element's rectangle and the box the text takes (its advance widened to its
// glyphs' ink, one line of the font high), all in device pixels.
struct ReportTextLayout {
    QString text;
    QFont font;
    QRect cell;
    QRectF textRect;
    qreal penX = 0; // where the text is drawn from, on the baseline
    qreal baseline = 0;
    bool shrunk = false; // printed smaller than the element's font
};

// A one-line text: a label (its Caption), a data text (the value of Data at
// print time) or system data (the date and time after Caption, or the
// report's title).
class ReportText : public ReportElement {
public:
    using ReportElement::ReportElement;
    enum class Source { Caption, Data, DateTime, ReportTitle };

    Source source = Source::Caption;
    QString Caption;
    std::function<QString()> Data;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Transparent = true;
    QColor Color = Qt::white;

    // A text too wide for the element prints in a smaller size of the same
    // font, just small enough to fit FitMargin report units in from either
    // edge, measured on the device drawn on: it is never cut and never
    // reaches a frame line along the element's edges.  It keeps the
    // baseline it has in the element's font.
    bool ShrinkToFit = false;
    int FitMargin = 2;
    // Shrink-to-fit texts of one fit group print in one size on a page: the
    // largest in which every one of them printed on that page fits as above,
    // so a column of numbers or a row of titles reads alike.  A text of no
    // group shrinks by itself.
    QString FitGroup;

    // The text as it prints in this run.
    QString PrintedText(const ReportContext &context) const;
    // Where and in what size it prints with a shrink-to-fit element, fitted
    // by itself; the font and rectangle as given otherwise.
    ReportTextLayout TextLayout(const ReportContext &context, int ofsX, int ofsY) const;
    // Where `text` prints in `cell` (device pixels) in `font`, a size of the
    // element's font; with no font, in the size that fits it by itself.
    ReportTextLayout LayoutIn(const ReportContext &context, const QRect &cell, const QString &text,
                              const QFont *font = nullptr) const;
    void Print(const ReportContext &context, int ofsX, int ofsY) const override;
    // Draws a layout of this element's text.
    void Draw(QPainter &painter, const ReportTextLayout &layout) const;
};

// The texts of fit groups on the page being drawn.  Each waits, laid out in
// the size that fits it by itself, until the page is complete; then every
// text of a group prints in the smallest of those sizes, which all of them
// fit.
class ReportFitGroups {
public:
    void Defer(const ReportText &text, const ReportTextLayout &layout);
    // Draws the waiting texts and forgets them.
    void Flush(const ReportContext &context);

private:
    struct Waiting {
        const ReportText *text;
        ReportTextLayout layout;
    };
    std::vector<Waiting> m_waiting;
};

// The largest size of `font`, not above its own, in which `text` is at most
// `width` device pixels wide on `device` (its ink included); the smallest
// size the font has when even that is too wide.
QFont FontToFitWidth(const QFont &font, const QPaintDevice *device, const QString &text, qreal width);

// Lines and frames, drawn inside the shape's rectangle with the pen colour
// and a line width of PenWidth report units.
class ReportShape : public ReportElement {
public:
    using ReportElement::ReportElement;
    enum class Kind {
        HorizontalLine, // along the top edge
        VerticalLine,   // along the left edge
        LeftAndRight,   // along both side edges
        Rectangle,
    };
    Kind kind = Kind::HorizontalLine;
    QColor PenColor = Qt::black;
    int PenWidth = 1;

    void Print(const ReportContext &context, int ofsX, int ofsY) const override;
};

enum class BandKind { Title, ColumnHeader, Detail };

class ReportBand {
public:
    ReportBand(QString name, BandKind kind, int height) : Height(height), m_name(std::move(name)), m_kind(kind) {}
    QString name() const { return m_name; }
    BandKind kind() const { return m_kind; }

    int Height = 0;
    // The band printed right after this one for the same record and kept on
    // the same page with it.
    ReportBand *LinkBand = nullptr;
    // Answers the print flag for this turn; none prints always.
    std::function<bool()> BeforePrint;
    // Runs after the band's turn, printed or not.
    std::function<void()> AfterPrint;

    // Adds an element of that class; further arguments go to its constructor.
    template <class T, class... Args> T *Add(const QString &name, Args &&...args)
    {
        auto element = std::make_unique<T>(name, std::forward<Args>(args)...);
        T *raw = element.get();
        m_elements.push_back(std::move(element));
        return raw;
    }
    ReportElement *Find(const QString &name) const;
    const std::vector<std::unique_ptr<ReportElement>> &Elements() const { return m_elements; }

    // The largest extra height of the visible elements, on this context.
    int ExtraHeight(const ReportContext &context) const;

private:
    QString m_name;
    BandKind m_kind;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};

// Raised when the pages could not be printed (a print system that refuses
// the job, a PDF file that cannot be written); the outcome says where they
// were to go and why they did not.
class ReportPrintError : public std::runtime_error {
public:
    explicit ReportPrintError(const PrintOutcome &outcome)
        : std::runtime_error(outcome.destination.toStdString()), m_outcome(outcome)
    {
    }
    QString message() const { return m_outcome.destination; }
    const PrintOutcome &outcome() const { return m_outcome; }

private:
    PrintOutcome m_outcome;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    ReportBand *AddBand(const QString &name, BandKind kind, int height);
    ReportBand *Band(const QString &name) const;
    // The element of that name in any band.
    ReportElement *Find(const QString &name) const;
    template <class T> T *FindAs(const QString &name) const { return dynamic_cast<T *>(Find(name)); }
    const std::vector<std::unique_ptr<ReportBand>> &Bands() const { return m_bands; }

    // The records: the run calls First, then Next until Eof.
    std::function<void()> First;
    std::function<void()> Next;
    std::function<bool()> Eof;
    // Runs for every record right after the cursor reached it.
    std::function<void()> CalcFields;
    // Runs at the start of every run, once the page of the device is known.
    std::function<void(const ReportContext &)> BeforePrint;

    QString ReportTitle;

    // The left margin, one value underneath: tenths of an inch or millimetres.
    void setLeftMarginMM(double mm) { m_leftMarginMM = mm; }
    double LeftMarginMM() const { return m_leftMarginMM; }
    void setLeftMarginInches(int tenths) { m_leftMarginMM = tenths * 2.54; }
    int LeftMarginInches() const;

    // The page orientation of the report's printer.
    QPageLayout::Orientation Orientation() const;
    void setOrientation(QPageLayout::Orientation orientation);

    // The printer the report prints on and previews with: the program's.
    QPrinter *Printer() const;
    // The context of the run under way (null outside a run), for band
    // handlers that need the device's measures.
    const ReportContext *CurrentContext() const { return m_context; }

    // The printable width of the device's page in report units.
    static int PageWidth(const QPaintDevice *device);
    // The same for the page the current run lays out.
    int PageWidth() const { return m_pageWidth; }

    // Runs the report against the device without drawing; the number of
    // pages it fills.
    int Prepare(QPaintDevice *device);
    // The same for the report's printer.
    int Prepare();
    // Runs the report and draws it page by page on the painter, which must
    // be active on a paged device (new pages are begun on it).
    int Render(QPainter &painter);
    // Prepares again and sends every page to the report's printer, without
    // a dialog, under the report's title.  Pages that could not be printed
    // raise ReportPrintError.
    int Print();
    // Where the last print went (a PDF file, or a print system's queue).
    const PrintOutcome &LastPrint() const { return m_lastPrint; }
    // The preview: hands over to the preview hook, which shows the pages it
    // prepares; without a hook the report is only prepared.
    std::function<void()> PreviewHook;
    void Preview();
    // Pages of the last run.
    int PageCount() const { return m_pageCount; }

private:
    int Run(QPaintDevice *device, QPainter *painter);

    std::vector<std::unique_ptr<ReportBand>> m_bands;
    const ReportContext *m_context = nullptr;
    double m_leftMarginMM = 0;
    int m_pageWidth = 0;
    int m_pageCount = 0;
    PrintOutcome m_lastPrint;
};

} // namespace vx
