// The call overview's rows out of the program: export files, the printer and the clipboard. The texts are
// made in core; this file only asks for targets and paints.

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>

#include "common/Dialogs.h"
#include "gui/TfrmOversigt.h"
#include "gui/Udskrivning.h"
#include "platform/Modul.h"

namespace km::gui {

namespace {

// Returns the chosen path, or an empty string when the dialog is cancelled, and both exports take
// the empty string as "do nothing". The default suffix is added to a name typed without one, so
// "maj" becomes "maj.txt" with endelse "txt".
QString GemSom(QWidget* parent, const QString& titel, const QString& filter, const QString& endelse,
               const std::string& mappe) {
    QFileDialog dlg(parent, titel, QString::fromStdString(mappe), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(endelse);
    // An existing file is overwritten without a question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        return {};
    }
    return dlg.selectedFiles().front();
}

} // namespace

void TfrmOversigt::EksporterSepareret(EksportStil stil) {
    const QString fil = GemSom(this, tr("Eksporter til tekstfil"), tr("Tekstfiler (*.txt)"),
                               QStringLiteral("txt"), data_.Mappe());
    if (fil.isEmpty()) {
        return;
    }
    // The result is tested just for failure here and the text shown comes from Filfejl(), whereas
    // EksporterLog() shows the message carried by the result itself.
    if (!SkrivEksport(ctx_.files, fil.toStdString(), SepareretTekst(ValgteEllerAlle(*model_), stil))) {
        dialogs_.Message(Filfejl(), tr("Filfejl").toStdString(), DlgButtons::Ok, DlgIcon::Warning);
    }
}

void TfrmOversigt::EksporterLog() {
    const QString fil = GemSom(this, tr("Eksporter til Kaldometer 1 .log-fil"), tr("Logfiler (*.log)"),
                               QStringLiteral("log"), data_.Mappe());
    if (fil.isEmpty()) {
        return;
    }
    // The log export passes AlleRaekker(), so unlike the text export, the clipboard and the
    // printer it does not go through ValgteEllerAlle().
    if (const Udfald skrevet = SkrivEksport(ctx_.files, fil.toStdString(), LogTekst(AlleRaekker(*model_)));
        !skrevet) {
        dialogs_.Message(skrevet.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
    }
}

void TfrmOversigt::Kopier() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(KopiTekst(ValgteEllerAlle(*model_))));
}

void TfrmOversigt::UdskrivMedDialog() {
    // The print function is looked up by name at run time, and the cast is unchecked: the function
    // in the module must have exactly the signature of UdskrivFunktion. A null symbol ends in the
    // message below, with nothing printed.
    const auto udskriv = reinterpret_cast<UdskrivFunktion>(platform::ModulSymbol(kUdskriftModul, kUdskriv));
    if (udskriv == nullptr) {
        dialogs_.Message(tr("Der kan ikke udskrives, fordi programdelen %1 mangler. Installér "
                            "Kaldometer igen.")
                             .arg(QLatin1String(kUdskriftModul))
                             .toStdString(),
                         kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        return;
    }
    // The module gets a callback and calls back into Udskriv() with the device to paint on. Of the
    // results, just Fejl gives a message; any other ends silently.
    const UdskriftUdfald udfald = udskriv(this, QString::fromUtf8(kProgramnavn),
                                          [this](QPagedPaintDevice& printer) { return Udskriv(printer); });
    if (udfald == UdskriftUdfald::Fejl) {
        dialogs_.Message(tr("Udskriften kunne ikke startes.").toStdString(), kProgramnavn, DlgButtons::Ok,
                         DlgIcon::Error);
    }
}

bool TfrmOversigt::Udskriv(QPagedPaintDevice& printer) {
    LavKontroller();
    printer.setPageOrientation(QPageLayout::Portrait);
    const std::vector<std::string> linjer = Udskriftslinjer(ValgteEllerAlle(*model_), model_->Tal());
    QLabel* felt0 = findChild<QLabel*>(QStringLiteral("StatusBar1_0"));
    // The old status text is kept so that it can be put back below. Both the restored text and
    // VisVenter(false) must be reached on every way out, so an early return must not be added in
    // between.
    const QString foer = felt0->text();
    VisVenter(true);
    VisStatusfelt0(tr("Udskriver...").toStdString());
    bool ok = false;
    {
        // If begin() fails, ok stays false and the function still runs through the clean-up after
        // this block.
        QPainter p;
        if (p.begin(&printer)) {
            QFont font(QStringLiteral("Courier"), 10);
            font.setStyleHint(QFont::Monospace);
            font.setFixedPitch(true);
            p.setFont(font);
            // The type is made smaller until the widest line fits across the page.
            const int sidebredde = printer.pageLayout().paintRectPixels(printer.logicalDpiX()).width();
            const QFontMetricsF maal(p.font(), &printer);
            qreal bredest = 0;
            for (const std::string& l : linjer) {
                bredest = std::max(bredest, maal.horizontalAdvance(QString::fromStdString(l)));
            }
            if (bredest > sidebredde) {
                // With a widest line of 1000 and a page width of 800, 10 points become 10 * 800 /
                // 1000 * 0.98 = 7.84. The last two per cent are slack, as glyph widths do not
                // shrink in exact proportion to the size.
                font.setPointSizeF(font.pointSizeF() * sidebredde / bredest * 0.98);
                p.setFont(font);
            }
            // Measured anew, because the line height must be that of the possibly reduced font.
            const QFontMetrics fm(p.font(), &printer);
            const int hoejde = fm.lineSpacing();
            const int side = printer.pageLayout().paintRectPixels(printer.logicalDpiY()).height();
            // A height of 3000 with lines of 45 gives 66 lines. The lower bound of 1 keeps a very
            // low page from giving 0, which would start a new page before the first line.
            const int prSide = std::max(1, side / hoejde);
            int paaSiden = 0;
            for (const std::string& l : linjer) {
                if (paaSiden == prSide) {
                    printer.newPage();
                    paaSiden = 0;
                }
                // The y coordinate of drawText() is the baseline, so without the ascent the first
                // line would lie above the top of the page.
                p.drawText(0, fm.ascent() + paaSiden * hoejde, QString::fromStdString(l));
                ++paaSiden;
            }
            ok = p.end();
        }
    }
    felt0->setText(foer);
    VisVenter(false);
    return ok;
}

} // namespace km::gui
