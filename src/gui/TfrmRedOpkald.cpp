/*
 * Edits the data of one call in a modal dialog and hands back a new set of values. The constructor
 * copies the given fields into widgets, the user changes them, and Felter() reads them out again;
 * the caller's data is not touched in between. RedOpkaldVindue wraps this for the model: it builds
 * a dialog for each request, runs it, and returns the fields on OK or nothing on cancel.
 */
#include "gui/TfrmRedOpkald.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "gui/AutoKombi.h"
#include "gui/DatoTastning.h"
#include "gui/Placering.h"
#include "gui/QtDato.h"

namespace km::gui {

namespace {

// Returns the pointer it was given with its exact type, so a widget can be made, named and stored
// in its member in one expression.
template <class W> W* Navngiv(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TfrmRedOpkald::TfrmRedOpkald(const std::string& titel, const OpkaldFelter& f,
                             const std::vector<std::string>& forbindelser,
                             const std::vector<std::string>& brugere, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmRedOpkald"));
    setWindowTitle(QString::fromStdString(titel));
    auto* grp = Navngiv(new QGroupBox(tr(" Opkaldsdata "), this), "grpOpkaldsdata");
    auto* form = new QFormLayout(grp);

    dtpDato_ = Navngiv(new QDateEdit(TilQDate(f.Dato), grp), "dtpDato");
    dtpDato_->setCalendarPopup(true);
    form->addRow(tr("Dato:"), dtpDato_);
    dtpKl_ = Navngiv(new QTimeEdit(TilQTime(f.Kl), grp), "dtpKl");
    dtpKl_->setDisplayFormat(QStringLiteral("HH:mm"));
    form->addRow(tr("Kl.:"), dtpKl_);
    cmbForbindelse_ = Navngiv(new AutoKombi(grp), "cmbForbindelse");
    // The list goes in before the text. In a Qt combo box the first item added to an empty list
    // becomes current and fills the edit field, which would overwrite the call's own value.
    cmbForbindelse_->SaetListe(forbindelser);
    cmbForbindelse_->setEditText(QString::fromStdString(f.Forbindelse));
    form->addRow(tr("Forbindelse:"), cmbForbindelse_);
    // A time of day as the duration: 24 hours or more cannot be entered.
    dtpTid_ = Navngiv(new QTimeEdit(TilQTime(f.Varighed), grp), "dtpTid");
    dtpTid_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    form->addRow(tr("Varighed:"), dtpTid_);
    updKr_ = Navngiv(new QSpinBox(grp), "updKr");
    // The range must precede the value: a spin box starts out as 0 to 99, so a price of 250 set
    // first would be cut to 99.
    updKr_->setRange(0, kMaksKr);
    updKr_->setValue(f.Kr);
    form->addRow(tr("Pris, kr.:"), updKr_);
    updOere_ = Navngiv(new QSpinBox(grp), "updOere");
    updOere_->setRange(0, kMaksOere);
    updOere_->setValue(f.Oere);
    form->addRow(tr("øre:"), updOere_);
    cmbBruger_ = Navngiv(new AutoKombi(grp), "cmbBruger");
    cmbBruger_->SaetListe(brugere);
    cmbBruger_->setEditText(QString::fromStdString(f.Bruger));
    form->addRow(tr("Bruger:"), cmbBruger_);
    txtNote_ = Navngiv(new QLineEdit(QString::fromStdString(f.Note), grp), "txtNote");
    // The limit applies to the note already in the field as well as to typing: a longer text is
    // truncated at this point.
    txtNote_->setMaxLength(static_cast<int>(kNoteFeltLaengde));
    form->addRow(tr("Note:"), txtNote_);
    // The casts give the list one element type, since QDateEdit* and QTimeEdit* differ and could
    // not be deduced together.
    for (QDateTimeEdit* felt : {static_cast<QDateTimeEdit*>(dtpDato_), static_cast<QDateTimeEdit*>(dtpKl_),
                                static_cast<QDateTimeEdit*>(dtpTid_)}) {
        TastMedSeparatorer(*felt);
    }

    auto* knapper = new QDialogButtonBox(this);
    QPushButton* ok = Navngiv(knapper->addButton(tr("&OK"), QDialogButtonBox::AcceptRole), "cmdOK");
    ok->setDefault(true);
    Navngiv(knapper->addButton(tr("Annuller"), QDialogButtonBox::RejectRole), "cmdAnnuller");
    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grp);
    layout->addWidget(knapper);
}

// Starts from a fresh OpkaldFelter and not from the one given to the constructor, so a field added
// to the struct is lost unless it is also read here.
OpkaldFelter TfrmRedOpkald::Felter() const {
    OpkaldFelter f;
    f.Dato = FraQDate(dtpDato_->date());
    f.Kl = FraQTime(dtpKl_->time());
    f.Forbindelse = cmbForbindelse_->Tekst();
    f.Varighed = FraQTime(dtpTid_->time());
    f.Kr = updKr_->value();
    f.Oere = updOere_->value();
    f.Bruger = cmbBruger_->Tekst();
    f.Note = txtNote_->text().toStdString();
    return f;
}

// Keeps references to the two combo boxes, which must therefore outlive this object.
RedOpkaldVindue::RedOpkaldVindue(QWidget* parent, const AutoKombi& forbindelser, const AutoKombi& brugere)
    : parent_(parent), forbindelser_(forbindelser), brugere_(brugere) {}

std::optional<OpkaldFelter> RedOpkaldVindue::Vis(const std::string& titel, const OpkaldFelter& felter) {
    // The lists are fetched at each call, so entries added to the overview's boxes since the last
    // time are offered too.
    TfrmRedOpkald dlg(titel, felter, forbindelser_.Liste(), brugere_.Liste(), parent_);
    const AabnetDialog aaben(dlg, parent_);
    if (dlg.exec() != QDialog::Accepted) {
        // An empty result means cancelled, which the caller can tell apart from an OK without
        // changes.
        return std::nullopt;
    }
    return dlg.Felter();
}

} // namespace km::gui
