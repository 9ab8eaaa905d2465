/*
 * Builds the import dialog and serves as the display of a KonverteringModel. Button clicks go to
 * the model, which answers through the overridden view methods that write to the labels, progress
 * bar and buttons. ImporterLogfilerDialog creates the dialog on the stack, gives the model its
 * recalculation callback and blocks in exec until the dialog closes.
 */
#include "gui/TfrmKonvertering.h"
#include "gui/Placering.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace km::gui {

namespace {

using platform::Q;

QLabel* Felt(QWidget* parent, const char* navn) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(navn));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(280);
    return l;
}

} // namespace

// The model is made last, so that any call it makes back into this window finds the widgets in
// place.
TfrmKonvertering::TfrmKonvertering(DurableFiles& files, Dialogs& dialogs, bool buLog,
                                   const std::string& destination, std::function<void()> hjaelp,
                                   QWidget* parent)
    : QDialog(parent), dialogs_(dialogs, this) {
    setObjectName(QStringLiteral("frmKonvertering"));
    setWindowTitle(tr("Import af gamle logfiler"));
    auto* l = new QVBoxLayout(this);
    lblIntro_ = new QLabel(tr("Kaldometer kan importere dine gamle .log-filer, så de kan anvendes i "
                              "denne version af programmet. De gamle filer bliver ikke slettet."),
                           this);
    lblIntro_->setObjectName(QStringLiteral("lblIntro"));
    lblIntro_->setWordWrap(true);
    l->addWidget(lblIntro_);
    auto* g = new QGridLayout;
    lblGamle_ = Felt(this, "lblGamle");
    lblDestination_ = Felt(this, "lblDestination");
    int raekke = 0;
    // Each folder takes two grid rows: raekke is 0 and then 2, so the headings land in rows 0 and
    // 2 and the fields in rows 1 and 3. QT_TR_NOOP merely marks the texts for translation;
    // tr(tekst) looks them up.
    for (const auto& [tekst, felt, knapnavn] :
         {std::tuple{QT_TR_NOOP("Placering af gamle .log-filer:"), lblGamle_, "btnGamle"},
          std::tuple{QT_TR_NOOP("Destinationsmappe:"), lblDestination_, "btnDestination"}}) {
        g->addWidget(new QLabel(tr(tekst), this), raekke, 0, 1, 2);
        g->addWidget(felt, raekke + 1, 0);
        auto* knap = new QToolButton(this);
        knap->setObjectName(QString::fromLatin1(knapnavn));
        knap->setText(QStringLiteral("..."));
        knap->setToolTip(tr("Vælg mappe"));
        g->addWidget(knap, raekke + 1, 1);
        const bool gamle = felt == lblGamle_;
        connect(knap, &QToolButton::clicked, this, [this, felt, gamle] {
            // A cancelled chooser returns an empty string, which goes to the model like any other
            // choice. The field itself changes when the model calls VisMapper.
            const QString valgt = QFileDialog::getExistingDirectory(this, tr("Vælg mappe"), felt->text());
            if (gamle) {
                model_->VaelgGamle(valgt.toStdString());
            } else {
                model_->VaelgDestination(valgt.toStdString());
            }
        });
        raekke += 2;
    }
    l->addLayout(g);
    lblBesked_ = new QLabel(this);
    lblBesked_->setObjectName(QStringLiteral("lblBesked"));
    lblBesked_->setWordWrap(true);
    lblBesked_->setMinimumHeight(40);
    l->addWidget(lblBesked_);
    pbFremskridt_ = new QProgressBar(this);
    pbFremskridt_->setObjectName(QStringLiteral("pbFremskridt"));
    l->addWidget(pbFremskridt_);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    // Made without a text: SaetKnapper supplies it together with the visibility.
    cmdImporter_ = new QPushButton(this);
    cmdImporter_->setObjectName(QStringLiteral("cmdImporter"));
    cmdImporter_->setDefault(true);
    cmdAnnuller_ = new QPushButton(tr("Annuller"), this);
    cmdAnnuller_->setObjectName(QStringLiteral("cmdAnnuller"));
    auto* cmdHjaelp = new QPushButton(tr("&Hjælp"), this);
    cmdHjaelp->setObjectName(QStringLiteral("cmdHjaelp"));
    knapper->addWidget(cmdImporter_);
    knapper->addWidget(cmdAnnuller_);
    knapper->addWidget(cmdHjaelp);
    l->addLayout(knapper);
    // The window follows its size hint, so it fits itself again when SaetKnapper hides a button or
    // a message wraps.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // model_ is still null here, but it is read at the click, after the constructor has filled it.
    connect(cmdImporter_, &QPushButton::clicked, this, [this] { model_->Importer(); });
    connect(cmdAnnuller_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHjaelp, &QPushButton::clicked, this, [h = std::move(hjaelp)] {
        // Calling an empty std::function would throw.
        if (h) {
            h();
        }
    });
    model_ = std::make_unique<KonverteringModel>(files, dialogs_, buLog, destination,
                                                 static_cast<KonverteringVisning&>(*this));
}

TfrmKonvertering::~TfrmKonvertering() = default;

void TfrmKonvertering::VisMapper(const std::string& gamle, const std::string& destination) {
    lblGamle_->setText(Q(gamle));
    lblDestination_->setText(Q(destination));
}

void TfrmKonvertering::VisBesked(const std::string& tekst) {
    lblBesked_->setText(Q(tekst));
}

void TfrmKonvertering::SaetFremskridt(int position, int maks) {
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1. The maximum
    // goes first because setValue ignores a value outside the range: position 50 would be lost
    // while the maximum was still 10.
    pbFremskridt_->setMaximum(std::max(1, maks));
    pbFremskridt_->setValue(position);
}

void TfrmKonvertering::SaetIntroAktiv(bool aktiv) {
    lblIntro_->setEnabled(aktiv);
}

void TfrmKonvertering::SaetKnapper(bool importerSynlig, const std::string& importerTekst,
                                   bool annullerSynlig) {
    cmdImporter_->setText(Q(importerTekst));
    cmdImporter_->setVisible(importerSynlig);
    cmdAnnuller_->setVisible(annullerSynlig);
}

// Lets the window repaint while the model works on the same thread. User input is handled too, so
// a click can arrive in the middle of the caller's work.
void TfrmKonvertering::Mellem() {
    QApplication::processEvents();
}

void TfrmKonvertering::Luk() {
    accept();
}

void ImporterLogfilerDialog(DurableFiles& files, Dialogs& dialogs, bool buLog, const std::string& destination,
                            const std::function<void()>& hjaelp, const std::function<void()>& genberegn,
                            QWidget* parent) {
    TfrmKonvertering dlg(files, dialogs, buLog, destination, hjaelp, parent);
    // Set before exec, since an import starts from a click in the running dialog.
    dlg.Model().GenberegnForbrug = genberegn;
    const AabnetDialog aaben(dlg, parent);
    dlg.exec();
}

} // namespace km::gui
