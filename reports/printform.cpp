#include "reports/printform.h"

#include "controls/chemtext.h"
#include "controls/fontconvert.h"
#include "controls/qrchemtext.h"
#include "engine/compounds.h"
#include "engine/schema.h"
#include "engine/settings.h"
#include "platform/palettecolors.h"
#include "platform/table.h"
#include "reports/reportcaptions.h"
#include "reports/reporttables.h"

#include <QFontMetricsF>
#include <cmath>

namespace vx {

TPrintForm *PrintForm = nullptr;

namespace {

ReportOptionsSource &OptionsSource()
{
    static ReportOptionsSource source;
    return source;
}

// Column edges of the table, in report units.
constexpr int ColKoeff = 0;
constexpr int ColCompound = 96;
constexpr int ColMoleMass = 421;
constexpr int ColMass = 492;
constexpr int ColPlus = 561;
constexpr int ColEnd = 624;

// The design heights of the titles, of a row and of a line of its compound;
// each grows with a print font too tall for it.
constexpr int HeaderHeight = 44;
constexpr int DetailHeight = 24;
constexpr int CompoundLineHeight = 22;

// The date line's width; it ends at the table's right edge.
constexpr int DateWidth = 369;
// The design heights of the date line and the title block: the date line,
// the report's title and the program line under it (which starts a unit
// inside the title's height), and the bands that hold them.  Each grows with
// a print font too tall for it.
constexpr int DateTop = 2;
constexpr int DateHeight = 20;
constexpr int DateBandHeight = 24;
constexpr int TitleHeight = 29;
constexpr int ProgramLineTop = 28;
constexpr int ProgramLineHeight = 21;
constexpr int TitleBandHeight = 54;
// Vertical lines rest at this height between runs.
constexpr int RestingLineHeight = 10;

ReportText *AddLabel(ReportBand *band, const char *name, int left, int right, int top, int height)
{
    auto *t = band->Add<ReportText>(QLatin1String(name));
    t->Left = left;
    t->Width = right - left;
    t->Top = top;
    t->Height = height;
    t->Alignment = Qt::AlignHCenter;
    t->Transparent = true;
    return t;
}

ReportShape *AddShape(ReportBand *band, const char *name, ReportShape::Kind kind, int left, int width, int top,
                      int height)
{
    auto *s = band->Add<ReportShape>(QLatin1String(name));
    s->kind = kind;
    s->Left = left;
    s->Width = width;
    s->Top = top;
    s->Height = height;
    return s;
}

} // namespace

void SetReportOptionsSource(ReportOptionsSource source)
{
    OptionsSource() = std::move(source);
}

TPrintForm::TPrintForm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PrintForm"));
    CreateBands();
    FormCreate();
}

TPrintForm::~TPrintForm() = default;

ReportOptions TPrintForm::Options() const
{
    return OptionsSource() ? OptionsSource()() : ReportOptions{};
}

void TPrintForm::CreateBands()
{
    using K = ReportShape::Kind;
    Report &r = QuickReport;
    r.ReportTitle = ReportCaption(QStringLiteral("QuickReport"), 1);

    ReportBand *top = r.AddBand(QStringLiteral("QRTop"), BandKind::Title, 96);
    top->BeforePrint = [this] { return Options()[ReportOption::NTop]; };

    ReportBand *date = r.AddBand(QStringLiteral("DateBand"), BandKind::Title, DateBandHeight);
    date->BeforePrint = [this] { return DateBandBeforePrint(); };
    date->AfterPrint = [this] { DateBandAfterPrint(); };
    auto *dateTime = AddLabel(date, "QRDateTime", 0, DateWidth, DateTop, DateHeight);
    dateTime->source = ReportText::Source::DateTime;
    dateTime->Alignment = Qt::AlignRight;
    // A date line wider than the room it prints in prints smaller.
    dateTime->ShrinkToFit = true;
    dateTime->FitMargin = 0;

    ReportBand *title = r.AddBand(QStringLiteral("Title"), BandKind::Title, TitleBandHeight);
    title->BeforePrint = [this] { return Options()[ReportOption::NHeader]; };
    auto *sys = AddLabel(title, "QRSysData1", 0, ColPlus, 0, TitleHeight);
    sys->source = ReportText::Source::ReportTitle;
    AddLabel(title, "QRLabel4", 0, ColPlus, ProgramLineTop, ProgramLineHeight);

    ReportBand *header = r.AddBand(QStringLiteral("PageHeader"), BandKind::ColumnHeader, HeaderHeight);
    header->BeforePrint = [this] { return PageHeaderBeforePrint(); };
    header->AfterPrint = [this] { PageHeaderAfterPrint(); };
    AddLabel(header, "QRLabel1", ColKoeff, ColCompound, 4, 18);
    AddLabel(header, "QRLabel2", ColKoeff, ColCompound, 22, 18);
    AddLabel(header, "QRLabel5", ColCompound, ColMoleMass, 12, 29);
    AddLabel(header, "QRLabel6", ColMoleMass, ColMass, 4, 18);
    AddLabel(header, "QRLabel3", ColMoleMass, ColMass, 22, 18);
    AddLabel(header, "QRLabel7", ColMass, ColPlus, 4, 18);
    AddLabel(header, "QRLabel8", ColMass, ColPlus, 22, 18);
    AddLabel(header, "QRL7_d", ColPlus, ColEnd, 4, 18);
    AddLabel(header, "QRL8_d", ColPlus, ColEnd, 22, 18);
    AddShape(header, "QRShape1", K::HorizontalLine, 0, 561, 0, 4);
    AddShape(header, "QRS1_d", K::HorizontalLine, 553, 72, 0, 4);
    AddShape(header, "QRShape6", K::VerticalLine, 0, 1, 0, RestingLineHeight);
    AddShape(header, "QRShape3", K::LeftAndRight, ColCompound, ColMoleMass - ColCompound, 0, RestingLineHeight);
    AddShape(header, "QRShape2", K::LeftAndRight, ColMass, ColPlus - ColMass, 0, RestingLineHeight);
    AddShape(header, "QRS2_d", K::VerticalLine, ColEnd, 1, 0, RestingLineHeight);

    ReportBand *detail = r.AddBand(QStringLiteral("Detail"), BandKind::Detail, DetailHeight);
    detail->BeforePrint = [this] { return DetailBeforePrint(); };
    detail->AfterPrint = [this] { DetailAfterPrint(); };
    auto *koeff = AddLabel(detail, "QRDBText1", ColKoeff, ColCompound, 2, 20);
    koeff->source = ReportText::Source::Data;
    koeff->Data = [this] { return CurrentLine().Koeff; };
    QRChemText1 = detail->Add<TQRChemText>(QStringLiteral("QRChemText1"));
    QRChemText1->Left = ColCompound + 2;
    QRChemText1->Width = 321;
    QRChemText1->Top = 1;
    QRChemText1->Height = CompoundLineHeight;
    QRChemText1->Alignment = Qt::AlignHCenter;
    QRChemText1->Transparent = true;
    auto *mole = AddLabel(detail, "QRDBText3", ColMoleMass, ColMass, 2, 20);
    mole->source = ReportText::Source::Data;
    mole->Data = [this] { return MoleMassText(MoleMass); };
    auto *mass = AddLabel(detail, "QRDBText4", ColMass, ColPlus, 2, 20);
    mass->source = ReportText::Source::Data;
    mass->Data = [this] { return CurrentLine().Mass; };
    auto *plus = AddLabel(detail, "QRDBT2_d", ColPlus, ColEnd, 2, 20);
    plus->source = ReportText::Source::Data;
    plus->Data = [this] { return PlusM; };
    AddShape(detail, "QRShape8", K::HorizontalLine, 0, 561, 0, 1);
    AddShape(detail, "QRS8_d", K::HorizontalLine, 560, 65, 0, 1);
    AddShape(detail, "QRShape7", K::VerticalLine, 0, 1, 0, RestingLineHeight);
    AddShape(detail, "QRShape4", K::LeftAndRight, ColCompound, ColMoleMass - ColCompound, 0, RestingLineHeight);
    AddShape(detail, "QRShape5", K::LeftAndRight, ColMass, ColPlus - ColMass, 0, RestingLineHeight);
    AddShape(detail, "QRS5_d", K::VerticalLine, ColEnd, 1, 0, RestingLineHeight);

    ReportBand *closing = r.AddBand(QStringLiteral("QRBand1"), BandKind::Detail, 1);
    closing->BeforePrint = [this] { return ClosingLinePrints(CurrentLine().Num); };
    AddShape(closing, "QRShape9", K::HorizontalLine, 0, 561, 0, 1);
    AddShape(closing, "QRS9_d", K::HorizontalLine, 560, 65, 0, 1);

    ReportBand *separator = r.AddBand(QStringLiteral("QRBand2"), BandKind::Detail, 5);
    separator->BeforePrint = [this] { return SeparatorPrints(CurrentLine().Num, Options()); };
    auto *thick = AddShape(separator, "QRShape10", K::Rectangle, 1, TableWidthPlain - 1, -1, 6);
    thick->PenWidth = 3;

    // Every text in a cell of the table stays inside its cell: a number or
    // title too wide for the print font prints smaller, clear of the frame.
    // The numbers of a column print in one size down the page, and the
    // titles in one size across the header, so that they read alike.
    for (const ReportBand *band : {header, detail})
        for (const auto &e : band->Elements())
            if (auto *text = dynamic_cast<ReportText *>(e.get())) {
                text->ShrinkToFit = true;
                text->FitGroup = band == header ? header->name() : text->name();
            }

    detail->LinkBand = closing;
    closing->LinkBand = separator;

    r.BeforePrint = [this](const ReportContext &c) { QuickReportBeforePrint(c); };
    r.CalcFields = [this] { ConfigTableCalcFields(); };

    SetPlusColumn(false);
    SetLanguage();
}

void TPrintForm::FormCreate()
{
    TM = OpenReportTable(this, MendelevDBName, true);
    TableComp = OpenReportTable(this, OurDBName, true);
    ConfigTable = OpenReportTable(this, ConfigDBName, true);
    QuickReport.First = [this] { ConfigTable->First(); };
    QuickReport.Next = [this] { ConfigTable->Next(); };
    QuickReport.Eof = [this] { return ConfigTable->Eof(); };
    SetPrintFonts();
}

void TPrintForm::SetLanguage()
{
    const auto captions = ReportCaptionsFor(Language);
    if (!captions)
        return;
    QuickReport.ReportTitle = captions->ReportTitle;
    QuickReport.FindAs<ReportText>(QStringLiteral("QRDateTime"))->Caption = captions->DateText;
    for (const char *name :
         {"QRLabel1", "QRLabel2", "QRLabel3", "QRLabel4", "QRLabel5", "QRLabel6", "QRLabel7", "QRLabel8", "QRL7_d"})
        QuickReport.FindAs<ReportText>(QLatin1String(name))->Caption = ReportCaption(QLatin1String(name), Language);
}

ReportCaptions TPrintForm::Captions() const
{
    const auto text = [this](const char *name) { return QuickReport.FindAs<ReportText>(QLatin1String(name))->Caption; };
    ReportCaptions c;
    c.DateText = text("QRDateTime");
    c.ReportTitle = QuickReport.ReportTitle;
    c.ProgramLine = text("QRLabel4");
    c.QRLabel1 = text("QRLabel1");
    c.QRLabel2 = text("QRLabel2");
    c.QRLabel5 = text("QRLabel5");
    c.QRLabel6 = text("QRLabel6");
    c.QRLabel3 = text("QRLabel3");
    c.QRLabel7 = text("QRLabel7");
    c.QRLabel8 = text("QRLabel8");
    c.QRL7_d = text("QRL7_d");
    return c;
}

void TPrintForm::SetPlusColumn(bool visible)
{
    const int w = TableWidth(visible);
    QuickReport.Find(QStringLiteral("QRLabel4"))->Width = w;
    QuickReport.Find(QStringLiteral("QRSysData1"))->Width = w;
    ReportElement *date = QuickReport.Find(QStringLiteral("QRDateTime"));
    date->Left = w - date->Width;
    for (const char *name : {"QRS1_d", "QRS2_d", "QRS5_d", "QRS8_d", "QRS9_d", "QRL7_d", "QRL8_d", "QRDBT2_d"})
        QuickReport.Find(QLatin1String(name))->Visible = visible;
    QuickReport.FindAs<ReportText>(QStringLiteral("QRL8_d"))->Caption = Fixed5(DishWeight);
    QuickReport.Find(QStringLiteral("QRShape10"))->Width = w - 1;
}

void TPrintForm::SetPrintFonts()
{
    m_font = ToQFont(PrintFont);
    const QColor color = ToQColor(PrintFont.Color);
    for (const auto &band : QuickReport.Bands())
        for (const auto &e : band->Elements()) {
            e->Font = m_font;
            e->FontColor = color;
            if (auto *shape = dynamic_cast<ReportShape *>(e.get()))
                shape->PenColor = color;
        }
    ReportElement *sys = QuickReport.Find(QStringLiteral("QRSysData1"));
    sys->Font.setPointSize(int(RoundHalfEven(PrintFont.Size * 1.6)));
}

ReportLine TPrintForm::CurrentLine() const
{
    ReportLine line;
    if (!ConfigTable || !ConfigTable->Active() || ConfigTable->Eof())
        return line;
    line.Num = ConfigTable->FieldByName(ConfigDB::Num).AsInteger();
    line.Koeff = ConfigTable->FieldByName(ConfigDB::Koeff).AsString();
    line.Compound = ConfigTable->FieldByName(ConfigDB::Compound).AsString();
    line.Mass = ConfigTable->FieldByName(ConfigDB::Mass).AsString();
    return line;
}

void TPrintForm::ConfigTableCalcFields()
{
    const ReportLine line = CurrentLine();
    MoleMass = line.Num <= 16 ? MoleMassByName(*TableComp, *TM, line.Compound) : 0;
    QRChemText1->Caption = line.Compound;
    PlusM = PlusMassText(line.Mass, DishWeight);
}

void TPrintForm::QuickReportBeforePrint(const ReportContext &context)
{
    const ReportOptions options = Options();
    const bool plus = options[ReportOption::NPlus];
    const int w = TableWidth(plus);
    SetPlusColumn(plus);
    const LeftMargin m = PlaceTable(Report::PageWidth(context.device), w, ReportPlacement(options));
    if (m.millimetre)
        QuickReport.setLeftMarginMM(1);
    else
        QuickReport.setLeftMarginInches(m.tenths);
    if (QuickReport.LeftMarginInches() < 0)
        QuickReport.setLeftMarginInches(0);
    // The report is laid out in units of 1/96 inch on every device.
    QRChemText1->SetScaleFont(1.0f);
    SetRowHeights(context);
    SetTitleHeights(context);
}

namespace {

// Whole report units that hold `units` (a trace above a whole unit is
// rounding, not height).
int UnitsToHold(qreal units)
{
    return int(std::ceil(units - 0.01));
}

// The height of one line of the element's font on the run's device, in
// report units.
qreal LineHeight(const ReportElement &e, const ReportContext &context)
{
    const QFontMetricsF fm = context.device ? QFontMetricsF(e.Font, context.device) : QFontMetricsF(e.Font);
    return fm.height() / context.scaleY;
}

} // namespace

void TPrintForm::SetTitleHeights(const ReportContext &context)
{
    // Each text of the date line and the title block is as tall as a line of
    // its font on this device, the next text starts under it and the band
    // grows to hold them, so that no text runs into the next.  The design
    // heights hold while the font fits them.
    ReportElement *date = QuickReport.Find(QStringLiteral("QRDateTime"));
    date->Height = qMax(DateHeight, UnitsToHold(LineHeight(*date, context)));
    QuickReport.Band(QStringLiteral("DateBand"))->Height = DateBandHeight + date->Height - DateHeight;

    ReportElement *title = QuickReport.Find(QStringLiteral("QRSysData1"));
    ReportElement *program = QuickReport.Find(QStringLiteral("QRLabel4"));
    title->Height = qMax(TitleHeight, UnitsToHold(LineHeight(*title, context)));
    program->Top = title->Height > TitleHeight ? title->Top + title->Height : ProgramLineTop;
    program->Height = qMax(ProgramLineHeight, UnitsToHold(LineHeight(*program, context)));
    QuickReport.Band(QStringLiteral("Title"))->Height =
        TitleBandHeight + program->Top + program->Height - ProgramLineTop - ProgramLineHeight;
}

bool TPrintForm::DateBandBeforePrint()
{
    // While it prints, the date line may take the table's whole width: it
    // still ends at the table's right edge, and a date line wider than the
    // table prints smaller instead of reaching past the table's left edge.
    ReportElement *date = QuickReport.Find(QStringLiteral("QRDateTime"));
    date->Width += date->Left;
    date->Left = 0;
    return Options()[ReportOption::NTimeDate];
}

void TPrintForm::DateBandAfterPrint()
{
    ReportElement *date = QuickReport.Find(QStringLiteral("QRDateTime"));
    date->Left = date->Left + date->Width - DateWidth;
    date->Width = DateWidth;
}

void TPrintForm::SetRowHeights(const ReportContext &context)
{
    // Each line of the compound is as tall as a line of chemical text in the
    // print font on this device, lowered indices included, and the row grows
    // with it, so that no index reaches the line under the row.  The other
    // texts of the row start a unit lower but have no lowered glyphs, so the
    // compound decides.
    const qreal needed = ChemTextHeight(QRChemText1->PrintFont(), context.device) / context.scaleY;
    const int line = qMax(CompoundLineHeight, UnitsToHold(needed));
    QRChemText1->Height = line;
    QuickReport.Band(QStringLiteral("Detail"))->Height = DetailHeight + line - CompoundLineHeight;
    // The second line of the titles, in the print font, ends above the line
    // under the titles.  The design heights hold while the font fits them.
    const ReportElement *second = QuickReport.Find(QStringLiteral("QRLabel2"));
    QuickReport.Band(QStringLiteral("PageHeader"))->Height =
        qMax(HeaderHeight, UnitsToHold(second->Top + LineHeight(*second, context)));
}

void TPrintForm::SetShapeHeights(std::initializer_list<const char *> names, int height)
{
    for (const char *name : names)
        QuickReport.Find(QLatin1String(name))->Height = height;
}

bool TPrintForm::DetailBeforePrint()
{
    if (!RowPrints(CurrentLine(), Options()))
        return false;
    // The vertical lines span the row as it prints, wrapped lines included.
    const ReportBand *detail = QuickReport.Band(QStringLiteral("Detail"));
    int extra = 0;
    if (const ReportContext *c = QuickReport.CurrentContext())
        extra = detail->ExtraHeight(*c);
    SetShapeHeights({"QRShape4", "QRShape5", "QRShape7", "QRS5_d"}, detail->Height + extra + 1);
    return true;
}

void TPrintForm::DetailAfterPrint()
{
    SetShapeHeights({"QRShape4", "QRShape5", "QRShape7", "QRS5_d"}, RestingLineHeight);
}

bool TPrintForm::PageHeaderBeforePrint()
{
    SetShapeHeights({"QRShape2", "QRShape3", "QRShape6", "QRS2_d"},
                    QuickReport.Band(QStringLiteral("PageHeader"))->Height + 1);
    return true;
}

void TPrintForm::PageHeaderAfterPrint()
{
    SetShapeHeights({"QRShape2", "QRShape3", "QRShape6", "QRS2_d"}, RestingLineHeight);
}

} // namespace vx
