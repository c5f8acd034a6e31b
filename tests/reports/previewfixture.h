#pragma once
// The start of a preview window test: the settings at their defaults and in
// the fixture's folder, the water equation saved, no dish weight, every
// message box recorded and answered OK, and the printer writing a PDF file
// in the fixture.

#include "engine/settings.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "reportfixture.h"
#include "reports/reportoptions.h"

#include <QList>

#include <memory>

namespace vx::test {

inline std::unique_ptr<ReportFixture> StartPreviewFixture(QList<MessageRequest> &boxes)
{
    InitCommon();
    auto fx = std::make_unique<ReportFixture>();
    IniFileName = fx->file(QStringLiteral("vobrenix.ini"));
    fx->setLines({{1, "2", "H2", "4"}, {2, "1", "O2", "32"}, {9, "2", "H2O", "36"}});
    DishWeight = 0;
    boxes.clear();
    SetMessageBoxHook([&boxes](const MessageRequest &r) {
        boxes << r;
        return int(mrOk);
    });
    SetPrinterToPdf(fx->file(QStringLiteral("out.pdf")));
    return fx;
}

} // namespace vx::test
