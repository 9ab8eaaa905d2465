/*
 * Shows a modal window that prices one call, or calls picked from the overview, under several
 * tariffs. The constructor makes the tariff store and the widgets first and the model last, since
 * the model takes references to the store, the dialogs and the window itself. Edits travel from a
 * widget's signal to a method of model_, and the model answers through the view methods, which
 * write to the widgets. Where such a write would fire a handler, the widget's signals are blocked
 * so that the value does not come back as an edit. During a computation the callback given to the
 * model runs the event loop, which keeps the cancel button alive.
 */
#include "gui/TfrmPrissammenligning.h"

#include <algorithm>
#include <cstdint>

#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Clock.h"
#include "common/Programnavn.h"
#include "gui/DatoTastning.h"
#include "gui/Dialogenheder.h"
#include "gui/Placering.h"
#include "gui/QtDato.h"
#include "platform/qt/QtText.h"
#include "tariffs/TakstOrdning.h"

namespace km::gui {

namespace {

using platform::Q;

// Setting the texts and the check state makes the tree send itemChanged, so both callers block the
// tree's signals first. Otherwise filling a row would call SaetMarkeret() as if the user had
// ticked it.
void FyldRaekke(QTreeWidgetItem* item, const SammenligningsRaekke& r) {
    item->setText(0, Q(r.Navn));
    item->setText(1, Q(r.Pris));
    item->setText(2, Q(r.Dato));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setCheckState(0, r.Valgt ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TfrmPrissammenligning::TfrmPrissammenligning(SettingsStore& store, Dialogs& dialogs, const Clock& clock,
                                             const std::string& takstFil, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs, this) {
    setObjectName(QStringLiteral("frmPrissammenligning"));
    setWindowTitle(tr("%1 - Prissammenligning").arg(QString::fromUtf8(kProgramnavn)));
    // Must exist before the model is made below, which is given a reference to it.
    lager_ = std::make_unique<TakstLager>(store, dialogs_);

    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(new QLabel(tr("Marker de takstordninger, du ønsker beregnet:"), this));
    lwTakster_ = new QTreeWidget(this);
    lwTakster_->setObjectName(QStringLiteral("lwTakster"));
    lwTakster_->setHeaderLabels({tr("Takstordning"), tr("Pris, kr. "), tr("Takstfildato")});
    lwTakster_->setRootIsDecorated(false);
    // The tree must not sort by itself: the row number is used as the model's index, both when a
    // box is ticked and in VisRaekke().
    lwTakster_->setSortingEnabled(false);
    lwTakster_->header()->setSectionsClickable(true);
    lwTakster_->header()->setDefaultAlignment(Qt::AlignLeft);
    lwTakster_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lwTakster_->setColumnWidth(0, Dialogenheder(*this).X(180));
    hoved->addWidget(lwTakster_);
    // The signal comes for a change in any column, but just column 0 has the check box.
    connect(lwTakster_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) {
            model_->SaetMarkeret(lwTakster_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
        }
    });
    // The column number is cast straight to SammenligningsKolonne, so the order of the header
    // labels has to follow the values of that enumeration.
    connect(lwTakster_->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { model_->Sorter(static_cast<SammenligningsKolonne>(c)); });

    grpOpkald_ = new QGroupBox(tr(" Opkald "), this);
    grpOpkald_->setObjectName(QStringLiteral("grpOpkald"));
    auto* g = new QGridLayout(grpOpkald_);
    optEnkelt_ = new QRadioButton(tr("&Enkelt opkald:"), grpOpkald_);
    optEnkelt_->setObjectName(QStringLiteral("optEnkelt"));
    optOversigt_ = new QRadioButton(tr("&Opkald fra Opkaldsoversigt:"), grpOpkald_);
    optOversigt_->setObjectName(QStringLiteral("optOversigt"));
    dtpDag_ = new QDateEdit(grpOpkald_);
    TastMedSeparatorer(*dtpDag_);
    dtpDag_->setObjectName(QStringLiteral("dtpDag"));
    dtpDag_->setCalendarPopup(true);
    // Set before dateChanged is connected, because the handlers use model_, which is still null
    // here. The model gets the day by hand at the end of the constructor.
    dtpDag_->setDate(TilQDate(clock.Today()));
    dtpStart_ = new QTimeEdit(grpOpkald_);
    TastMedSeparatorer(*dtpStart_);
    dtpStart_->setObjectName(QStringLiteral("dtpStart"));
    dtpStart_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtpStart_->setTime(QTime(19, 20));
    dtpVarighed_ = new QTimeEdit(grpOpkald_);
    TastMedSeparatorer(*dtpVarighed_);
    dtpVarighed_->setObjectName(QStringLiteral("dtpVarighed"));
    dtpVarighed_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cmdVaelgOpkald_ = new QPushButton(tr("Vælg &opkald..."), grpOpkald_);
    cmdVaelgOpkald_->setObjectName(QStringLiteral("cmdVaelgOpkald"));
    spnMegabyte_ = new QSpinBox(grpOpkald_);
    spnMegabyte_->setObjectName(QStringLiteral("spnMegabyte"));
    spnMegabyte_->setRange(0, 9999999);
    spnMegabyte_->setSuffix(tr(" MB"));
    lblAntal_ = new QLabel(grpOpkald_);
    lblAntal_->setObjectName(QStringLiteral("lblAntal"));
    lblVarighed_ = new QLabel(grpOpkald_);
    lblVarighed_->setObjectName(QStringLiteral("lblVarighed"));
    auto etiket = [&](const QString& tekst, QWidget* buddy) {
        auto* l = new QLabel(tekst, grpOpkald_);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(optEnkelt_, 0, 0, 1, 2);
    g->addWidget(etiket(tr("&Dag:"), dtpDag_), 1, 0);
    g->addWidget(dtpDag_, 1, 1);
    g->addWidget(etiket(tr("St&arttidspunkt:"), dtpStart_), 2, 0);
    g->addWidget(dtpStart_, 2, 1);
    g->addWidget(etiket(tr("&Varighed:"), dtpVarighed_), 3, 0);
    g->addWidget(dtpVarighed_, 3, 1);
    g->addWidget(etiket(tr("Da&ta:"), spnMegabyte_), 4, 0);
    g->addWidget(spnMegabyte_, 4, 1);
    g->addWidget(optOversigt_, 0, 2, 1, 2);
    g->addWidget(cmdVaelgOpkald_, 1, 2, 1, 2);
    g->addWidget(new QLabel(tr("Antal opkald:"), grpOpkald_), 2, 2);
    g->addWidget(lblAntal_, 2, 3);
    g->addWidget(new QLabel(tr("Samlet varighed:"), grpOpkald_), 3, 2);
    g->addWidget(lblVarighed_, 3, 3);
    hoved->addWidget(grpOpkald_);
    // One connection serves both buttons: they exclude each other within the group box, so
    // choosing optOversigt_ unchecks optEnkelt_ and sends false here.
    connect(optEnkelt_, &QRadioButton::toggled, this, [this](bool til) { model_->SaetEnkelt(til); });
    connect(dtpDag_, &QDateEdit::dateChanged, this, [this](const QDate& d) { model_->SaetDag(FraQDate(d)); });
    connect(dtpStart_, &QTimeEdit::timeChanged, this,
            [this](const QTime& t) { model_->SaetStart(FraQTime(t)); });
    connect(dtpVarighed_, &QTimeEdit::timeChanged, this,
            [this](const QTime& t) { model_->SaetVarighed(FraQTime(t)); });
    // The lower bound guards the cast to an unsigned type, where -1 would turn into
    // 18446744073709551615. The box's own range already starts at 0.
    connect(spnMegabyte_, &QSpinBox::valueChanged, this,
            [this](int mb) { model_->SaetMegabytes(static_cast<std::uint64_t>(std::max(0, mb))); });
    connect(cmdVaelgOpkald_, &QPushButton::clicked, this, [this] { model_->VaelgOpkald(); });

    pbBeregn_ = new QProgressBar(this);
    pbBeregn_->setObjectName(QStringLiteral("pbBeregn"));
    pbBeregn_->setValue(0);
    hoved->addWidget(pbBeregn_);
    auto* knapper = new QHBoxLayout;
    cmdMarkerAlle_ = new QPushButton(tr("Marker alle"), this);
    cmdMarkerAlle_->setObjectName(QStringLiteral("cmdMarkerAlle"));
    cmdBeregn_ = new QPushButton(tr("&Beregn"), this);
    cmdBeregn_->setObjectName(QStringLiteral("cmdBeregn"));
    cmdLuk_ = new QPushButton(tr("&Luk"), this);
    cmdLuk_->setObjectName(QStringLiteral("cmdLuk"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them. With this off, Enter neither starts a computation nor closes the
    // window.
    for (QPushButton* b : {cmdMarkerAlle_, cmdBeregn_, cmdLuk_}) {
        b->setAutoDefault(false);
        knapper->addWidget(b);
    }
    hoved->addLayout(knapper);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    hoved->addWidget(lblStatus_);
    connect(cmdMarkerAlle_, &QPushButton::clicked, this, [this] { model_->MarkerAlle(); });
    connect(cmdBeregn_, &QPushButton::clicked, this, [this] { model_->Beregn(); });
    connect(cmdLuk_, &QPushButton::clicked, this, [this] { model_->LukKnap(); });
    resize(Dialogenheder(*this).Str(460, 440));

    model_ = std::make_unique<PrissammenligningModel>(
        PrissammenligningPorte{store, *lager_, dialogs_, clock, *this, takstFil, [this] {
                                   // Often enough for "Annuller" and the progress bar; a poll per call would
                                   // cost more than the prices.
                                   if (!pumpeur_.isValid() || pumpeur_.elapsed() >= 20) {
                                       // Handlers run from here while the model's computation is
                                       // still on the stack, so a click on cmdLuk_ or the close
                                       // box enters the model in the middle of its work. The timer
                                       // is restarted afterwards, so the 20 ms count from the end
                                       // of the event handling, and the first call pumps at once
                                       // because the timer is not yet valid.
                                       QCoreApplication::processEvents();
                                       pumpeur_.start();
                                   }
                               }});
    // Opret() is a separate call after model_ is assigned: a widget changed through the view could
    // fire a handler, and every handler here goes through model_.
    model_->Opret();
    model_->SaetDag(FraQDate(dtpDag_->date()));
}

// Members are destroyed in reverse order of declaration, so model_ goes before lager_ and
// dialogs_, to which it holds references. Reordering them in the class would break that.
TfrmPrissammenligning::~TfrmPrissammenligning() = default;

void TfrmPrissammenligning::VisModalt() {
    // Runs before exec(), which blocks until the window closes, so the model can bring the widgets
    // up to date first.
    model_->Vis();
    const AabnetDialog aaben(*this);
    exec();
}

void TfrmPrissammenligning::reject() {
    // Escape and the close box leave the window as "&Luk" does; a computation stops with it.
    model_->Forlad();
    QDialog::reject();
}

void TfrmPrissammenligning::VisRaekker(const std::vector<SammenligningsRaekke>& raekker) {
    // Covers clear(), the new items and their check states, none of which are the user's doing.
    const QSignalBlocker b(lwTakster_);
    lwTakster_->clear();
    for (const SammenligningsRaekke& r : raekker) {
        auto* item = new QTreeWidgetItem(lwTakster_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        FyldRaekke(item, r);
    }
    // Fitted after the rows are in, since the widths depend on their contents.
    VidKolonnerTilIndhold(*lwTakster_, *lwTakster_->header());
}

void TfrmPrissammenligning::VisRaekke(int indeks, const SammenligningsRaekke& raekke) {
    // topLevelItem() gives null for an index outside the list, and such an update is dropped.
    if (QTreeWidgetItem* item = lwTakster_->topLevelItem(indeks)) {
        const QSignalBlocker b(lwTakster_);
        FyldRaekke(item, raekke);
    }
}

void TfrmPrissammenligning::SaetEnkelt(bool enkelt) {
    // Both buttons are blocked because checking one unchecks the other, and either change could
    // reach the handler on optEnkelt_. The chosen button is set to true, as setting the checked
    // one of an exclusive pair to false has no effect.
    const QSignalBlocker b1(optEnkelt_);
    const QSignalBlocker b2(optOversigt_);
    (enkelt ? optEnkelt_ : optOversigt_)->setChecked(true);
}

void TfrmPrissammenligning::SaetOversigtMulig(bool mulig) {
    optOversigt_->setEnabled(mulig);
    cmdVaelgOpkald_->setEnabled(mulig);
}

void TfrmPrissammenligning::SaetVarighed(TDateTime varighed) {
    // Without the block, timeChanged would send the model's own value back to it as an edit.
    const QSignalBlocker b(dtpVarighed_);
    dtpVarighed_->setTime(TilQTime(varighed));
}

void TfrmPrissammenligning::SaetAntal(const std::string& antal, const std::string& samletVarighed) {
    lblAntal_->setText(Q(antal));
    lblVarighed_->setText(Q(samletVarighed));
}

void TfrmPrissammenligning::SaetOptaget(bool optaget) {
    // cmdLuk_ changes its text but stays enabled and keeps its one handler, LukKnap(), so the
    // model has to tell cancelling from closing by its own state.
    cmdLuk_->setText(optaget ? tr("Annuller") : tr("&Luk"));
    grpOpkald_->setEnabled(!optaget);
    lwTakster_->setEnabled(!optaget);
    cmdBeregn_->setEnabled(!optaget);
}

void TfrmPrissammenligning::SaetStatus(const std::string& tekst) {
    lblStatus_->setText(Q(tekst));
}

void TfrmPrissammenligning::SaetFremskridt(int maks, int position) {
    // A negative maks keeps the maximum: (40, 0) followed by (-1, 7) shows 7 of 40. A maks of 0 is
    // raised to 1, because a progress bar with 0 as both minimum and maximum shows a busy
    // animation instead of a position.
    if (maks >= 0) {
        pbBeregn_->setMaximum(std::max(maks, 1));
    }
    pbBeregn_->setValue(position);
}

void TfrmPrissammenligning::Luk() {
    // Calls done() and not reject(), whose override here would call Forlad() on the model in the
    // middle of a close that the model itself asked for.
    QDialog::done(QDialog::Rejected);
}

} // namespace km::gui
