// The preview window's three clipboard items: the sheet as fixed-width text,
// as a word-processor table and as tab-separated text.

#include "engine/helpcontext.h"
#include "engine/helpers.h"
#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/report.h"
#include "reports/exportsheet.h"
#include "reports/formpreview.h"
#include "reports/printform.h"
#include "reports/reportrules.h"
#include "reports/textexports.h"
#include "reports/wordexport.h"
#include "reports/wordlink.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vx {

namespace {

// The report's texts as its SetLanguage left them.
ReportCaptions CaptionsOfTheReport()
{
    if (PrintForm)
        return PrintForm->Captions();
    return ReportCaptionsFor(Language).value_or(*ReportCaptionsFor(1));
}

int TitleSizeOfTheReport()
{
    if (PrintForm)
        if (ReportElement *title = PrintForm->QuickReport.Find(QStringLiteral("QRSysData1")))
            return title->Font.pointSize();
    return int(RoundHalfEven(PrintFont.Size * 1.6));
}

ExportSheet SheetOf(TFormPreview &w)
{
    ExportSheet s;
    s.Options = w.Options();
    s.Captions = CaptionsOfTheReport();
    s.DishWeight = DishWeight;
    s.DateTime = DateTimeToStr(QDateTime::currentDateTime());
    s.Font = PrintFont;
    s.TitleSize = TitleSizeOfTheReport();
    s.Rows = ReadSheetRows(*w.TConf, *w.OurTable, *w.TM, s.Options);
    return s;
}

// The text goes to the clipboard, and the shared buffer holds it too (made
// as large as the text: nothing is cut).
void CopyText(const QString &text)
{
    TextBuffer.SetCapacity(std::max<qsizetype>(TTextBuffer::DefaultCapacity, text.size()));
    TextBuffer.Assign(text);
    QGuiApplication::clipboard()->setText(text);
}

void Done(const QString &message, QWidget *parent)
{
    Beep(BeepSound::Default);
    MessageDlg(message, mtInformation, mbOK, HelpPreview, parent);
}

} // namespace

void TFormPreview::N11Click()
{
    CopyText(PlainTextExport(SheetOf(*this)));
    Done(PlainTextDoneMessage(Language), this);
}

void TFormPreview::MSExcel501Click()
{
    CopyText(TabTextExport(SheetOf(*this)));
    Done(TabTextDoneMessage(Language), this);
}

void TFormPreview::NWordClick()
{
    const ExportSheet sheet = SheetOf(*this);
    ClearWordCommands();
    for (const QString &command : WordTableCommands(sheet))
        AddWordCommand(command);
    if (SendWordCommands()) {
        Done(WordDoneMessage(Language), this);
        return;
    }
    Beep(BeepSound::Question);
    MessageBox(WordFailedMessage(Language), DefaultCaption(mtCustom), mtCustom, mbOK, 0, this);
}

} // namespace vx
