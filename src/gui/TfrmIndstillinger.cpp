/*
 * Shows the settings on tab pages and passes the user's edits to an IndstillingerModel, which
 * holds the values. The controls are made at the first VisModalt and filed in maps under their
 * setting's name; signal handlers send changes to the model by that name, and the model's calls to
 * the Vis methods find the control by it. While viser_ is set, a control's change is the program's
 * own and is not sent back. Before the controls exist the Vis methods do nothing, so LavKontroller
 * ends by asking the model for everything.
 */
#include "gui/TfrmIndstillinger.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Adgang.h"
#include "app/Farve.h"
#include "app/Koersel.h"
#include "common/Faelles.h"
#include "common/Programnavn.h"
#include "gui/DatoTastning.h"
#include "gui/Dialogenheder.h"
#include "gui/IndtastBoks.h"
#include "gui/KmBilleder.h"
#include "gui/Placering.h"
#include "gui/QtDato.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "settings/Sprogvalg.h"
#include "settings/StartDefaults.h"

namespace km::gui {

namespace {

using platform::Q;

QColor TilQColor(std::int32_t windows) {
    const Farve f = FraWindowsFarve(windows);
    return QColor(f.r, f.g, f.b);
}

// Red goes in the lowest byte, then green, then blue, and alpha is dropped: red 255, green 128,
// blue 0 gives 255 + 128 * 256 = 33023.
std::int32_t FraQColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void Ramme(QLabel* l) {
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Lets the user mark and copy the shown path, although it cannot be edited.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace

TfrmIndstillinger::TfrmIndstillinger(SettingsStore& store, DurableFiles& files, const StartDefaults& defaults,
                                     Dialogs& dialogs, Autostart& autostart, TProgLog& progLog,
                                     const PasswordHasher& hasher, Sound& sound, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs, this) {
    setObjectName(QStringLiteral("frmIndstil"));
    setWindowTitle(tr("%1 - Indstillinger").arg(QString::fromUtf8(kProgramnavn)));
    // The model asks for a line of text through this function and so needs no widgets of its own.
    // Cancelling gives nothing, while OK on an empty field gives an empty string.
    auto indtast = [this](const std::string& titel, const std::string& prompt, const std::string& start,
                          bool skjult) -> std::optional<std::string> {
        QString vaerdi = Q(start);
        if (!IndtastBoks(Q(titel), Q(prompt), tr("OK"), skjult, vaerdi, tr("Annuller"), this)) {
            return std::nullopt;
        }
        return vaerdi.toStdString();
    };
    // The model gets this dialog as its view before any control exists. The Vis methods and
    // SaetAktiv must therefore keep their Lavet() checks, or a call from the model at this point
    // would reach controls that are not there.
    model_ = std::make_unique<IndstillingerModel>(
        IndstillingerPorte{store, files, defaults, dialogs_, autostart, progLog, hasher, sound, indtast},
        static_cast<IndstillingerVisning&>(*this));
}

TfrmIndstillinger::~TfrmIndstillinger() = default;

// Does its work once; later calls return at the start. The pages are added in tab order, and each
// Lav method both builds its page and files the controls in the maps.
void TfrmIndstillinger::LavKontroller() {
    if (Lavet()) {
        return;
    }
    viser_ = true; // made after the model has loaded: nothing a control signals while it is made is an edit
    auto* hoved = new QVBoxLayout(this);
    pageControl_ = new QTabWidget(this);
    // Every tab in sight: the dialog is as wide as its tabs, it never scrolls them.
    pageControl_->tabBar()->setUsesScrollButtons(false);
    pageControl_->setObjectName(QStringLiteral("pageControl"));
    hoved->addWidget(pageControl_);
    LavGenerelt();
    LavVis();
    LavLyd();
    LavSikkerhedskopiering();
    LavBudget();
    LavBrugere();
    LavLog();

    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* annuller = new QPushButton(tr("Annuller"), this);
    annuller->setObjectName(QStringLiteral("cmdAnnuller"));
    knapper->addWidget(ok);
    knapper->addWidget(annuller);
    hoved->addLayout(knapper);
    // Neither button closes the dialog itself. Both hand the decision to the model, and Luk is
    // what ends the dialog.
    connect(ok, &QPushButton::clicked, this, [this] { model_->OK(); });
    connect(annuller, &QPushButton::clicked, this, &TfrmIndstillinger::reject);
    // Lowered before VisAlt, since the Vis methods raise and lower the flag themselves.
    viser_ = false;

    // The model rendered into nothing until now: it shows its whole state once.
    model_->VisAlt();
}

QWidget* TfrmIndstillinger::Side(IndstilSideId id, const QString& titel) {
    // Made without a parent; addTab takes it over.
    auto* side = new QWidget;
    side->setProperty("titel", titel);
    sider_[id] = side;
    pageControl_->addTab(side, titel);
    // The layout is part of the contract: Boks adds to side->layout(), and the Lav methods cast it
    // to QVBoxLayout to reach addStretch and addLayout, which QLayout does not offer. Another kind
    // of layout here would break those casts.
    new QVBoxLayout(side);
    return side;
}

// Adds the box to the layout of side, so side must have one already, whether it is a page or a
// group box. The model gets the state as 1 or 0, and VisTal reads any value but 0 as checked.
QCheckBox* TfrmIndstillinger::Boks(QWidget* side, const char* navn, const char* objekt,
                                   const QString& tekst) {
    auto* b = new QCheckBox(tekst, side);
    b->setObjectName(QString::fromLatin1(objekt));
    side->layout()->addWidget(b);
    bokse_[navn] = b;
    const std::string n = navn;
    connect(b, &QCheckBox::toggled, this, [this, n](bool til) {
        if (!viser_) {
            model_->SaetTal(n, til ? 1 : 0);
        }
    });
    return b;
}

// Files and connects the box but leaves the placing to the caller, unlike Boks. The range also
// applies to values from the model: setValue(5) on a box of 10..300 shows 10.
QSpinBox* TfrmIndstillinger::Tal(QWidget* side, const char* navn, const char* objekt, int min, int max,
                                 int trin, bool kunKnapper) {
    auto* s = new QSpinBox(side);
    s->setObjectName(QString::fromLatin1(objekt));
    s->setRange(min, max);
    s->setSingleStep(trin);
    // Only the inner line edit is made read-only. Setting the whole spin box read-only would stop
    // its up and down buttons as well.
    if (kunKnapper) {
        // A read-only text with up/down buttons.
        s->findChild<QLineEdit*>()->setReadOnly(true);
    }
    tal_[navn] = s;
    const std::string n = navn;
    // Sent while the user is typing too: entering 15 in a box of 0..9999 passes 1 and then 15 to
    // the model, so the model must bear half-typed numbers.
    connect(s, &QSpinBox::valueChanged, this, [this, n](int v) {
        if (!viser_) {
            model_->SaetTal(n, v);
        }
    });
    return s;
}

// Each button's id in the group is the setting's value, so a click passes the id straight to the
// model and VisTal finds the button by the value. A code must not be -1, which makes Qt choose an
// id of its own. The buttons are appended to ud in the order given, and the caller places them.
QButtonGroup* TfrmIndstillinger::Gruppe(const char* navn, const std::vector<Valg>& knapper, QWidget* side,
                                        std::vector<QWidget*>& ud) {
    auto* g = new QButtonGroup(this);
    for (const Valg& v : knapper) {
        auto* r = new QRadioButton(v.tekst, side);
        r->setObjectName(QString::fromLatin1(v.objekt));
        g->addButton(r, v.kode);
        ud.push_back(r);
    }
    grupper_[navn] = g;
    const std::string n = navn;
    connect(g, &QButtonGroup::idClicked, this, [this, n](int v) {
        if (!viser_) {
            model_->SaetTal(n, v);
        }
    });
    return g;
}

QLabel* TfrmIndstillinger::Felt(QWidget* side, const char* objekt) {
    auto* l = new QLabel(side);
    l->setObjectName(QString::fromLatin1(objekt));
    Ramme(l);
    return l;
}

QPushButton* TfrmIndstillinger::Knap(QWidget* side, const char* objekt, const QString& tekst) {
    auto* b = new QPushButton(tekst, side);
    b->setObjectName(QString::fromLatin1(objekt));
    return b;
}

// The button carries its colour in the property "farve", which VisTal sets. The colour picker
// starts from it, so a value has to be shown before the first click for the picker to open on the
// right colour.
QPushButton* TfrmIndstillinger::Farve(QWidget* side, const char* navn, const char* objekt) {
    QPushButton* b = Knap(side, objekt, QString());
    b->setMinimumWidth(60);
    farver_[navn] = b;
    const std::string n = navn;
    connect(b, &QPushButton::clicked, this, [this, n, b] {
        const QColor valgt = QColorDialog::getColor(b->property("farve").value<QColor>(), this);
        // A cancelled colour dialog returns an invalid colour, and the setting stays as it is.
        if (valgt.isValid()) {
            model_->SaetTal(n, FraQColor(valgt));
            // Shows what the model holds after the change rather than what was picked, so that
            // button and model agree.
            VisTal(n, model_->Tal(n));
        }
    });
    return b;
}

// An amount goes to the model when the field is left or Enter is pressed, not for each key,
// because half an amount can be unreadable. Afterwards the field is rewritten from the model's
// value, in the format of BeloebTekst.
QLineEdit* TfrmIndstillinger::Beloeb(QWidget* side, const char* navn, const char* objekt) {
    auto* e = new QLineEdit(side);
    e->setObjectName(QString::fromLatin1(objekt));
    beloeb_[navn] = e;
    const std::string n = navn;
    connect(e, &QLineEdit::editingFinished, this, [this, n, e] {
        // editingFinished also comes when the focus merely passes through. The modified mark is
        // set by typing alone, so an untouched field sends nothing.
        if (!viser_ && e->isModified()) {
            // Cleared before the model is called, so that Enter followed by loss of focus does not
            // hand in the same text twice.
            e->setModified(false);
            model_->SaetBudget(n, e->text().toStdString());
            VisTal(n, model_->Tal(n));
        }
    });
    return e;
}

void TfrmIndstillinger::LavGenerelt() {
    QWidget* side = Side(IndstilSideId::Generelt, tr("Generelt"));
    auto* periode = new QGroupBox(tr(" Opgørelsesperiode "), side);
    auto* form = new QFormLayout(periode);
    // QT_TR_NOOP only marks the texts for the translation tools; tr(tekst) in the loop looks them
    // up.
    for (const auto& [navn, objekt, tekst] :
         {std::tuple{"StartDato", "dtpStartDato", QT_TR_NOOP("Startdato:")},
          std::tuple{"SlutDato", "dtpSlutDato", QT_TR_NOOP("Slutdato:")}}) {
        auto* d = new QDateEdit(periode);
        TastMedSeparatorer(*d);
        d->setObjectName(QString::fromLatin1(objekt));
        d->setCalendarPopup(true);
        datoer_[navn] = d;
        const std::string n = navn;
        connect(d, &QDateEdit::dateChanged, this, [this, n](const QDate& dato) {
            // Without this check, the date VisDato puts in would come back to the model as an
            // edit.
            if (!viser_) {
                model_->SaetDato(n, FraQDate(dato));
            }
        });
        form->addRow(tr(tekst), d);
    }
    auto* len = new QHBoxLayout;
    len->addWidget(Tal(periode, "PeriodeLen", "updPeriodeLen", 1, 12, 1, false));
    len->addWidget(new QLabel(tr("måned(er)"), periode));
    form->addRow(tr("Periodelængde:"), len);
    side->layout()->addWidget(periode);

    Boks(side, "WinStart", "chkWinStart", tr("&Kør ved opstart"));
    Boks(side, "Tray", "chkTray", tr("&Start minimeret som ikon i Proceslinien"));
    Boks(side, "Topvindue", "chkTopvindue", tr("&Bevar øverst"));
    Boks(side, "StartProgVForb", "chkStartProgVForb",
         tr("St&art først programmer, når forbindelsen er etableret"));

    auto* medie = new QGroupBox(tr(" Opkaldsmedie "), side);
    auto* ml = new QVBoxLayout(medie);
    std::vector<QWidget*> knapper;
    Gruppe("ISDN", {{"optAnalog", tr("Opkald via analogt modem"), 0}, {"optISDN", tr("Opkald via ISDN"), 1}},
           medie, knapper);
    // Placed in the opposite order of the list: knapper[1] is ISDN with code 1 and stands on top,
    // knapper[0] is the analogue modem with code 0. A new entry in the list must keep these
    // indexes right.
    ml->addWidget(knapper[1]);
    ml->addWidget(knapper[0]);
    auto* roer = new QLabel(tr("Gennemsnitligt antal sekunder fra opringning foretages og til "
                               "\"røret løftes\" hos udbyderen"),
                            medie);
    roer->setWordWrap(true);
    ml->addWidget(roer);
    ml->addWidget(Tal(medie, "RoeretLoeftes", "updRoeretLoeftes", 0, 60, 1, true));
    side->layout()->addWidget(medie);

    // Each language by its own name, so that a user who cannot read the current one finds theirs.
    auto* sprog = new QGroupBox(tr(" Sprog "), side);
    auto* sprogLayout = new QVBoxLayout(sprog);
    std::vector<QWidget*> sprogKnapper;
    // The codes are the enum's own numbers, so the value stored for "Sprog" is a Sprogvalg. The
    // three buttons share one row.
    Gruppe("Sprog",
           {{"optSprogSystem", tr("Som systemet"), static_cast<int>(Sprogvalg::System)},
            {"optSprogDansk", QStringLiteral("Dansk"), static_cast<int>(Sprogvalg::Dansk)},
            {"optSprogEngelsk", QStringLiteral("English"), static_cast<int>(Sprogvalg::Engelsk)}},
           sprog, sprogKnapper);
    auto* sprogRaekke = new QHBoxLayout;
    for (QWidget* k : sprogKnapper) {
        sprogRaekke->addWidget(k);
    }
    sprogRaekke->addStretch();
    sprogLayout->addLayout(sprogRaekke);
    auto* naesteStart = new QLabel(tr("Et andet sprog bruges fra næste start."), sprog);
    naesteStart->setObjectName(QStringLiteral("lblSprogNaesteStart"));
    naesteStart->setWordWrap(true);
    sprogLayout->addWidget(naesteStart);
    side->layout()->addWidget(sprog);
    static_cast<QVBoxLayout*>(side->layout())->addStretch();
}

void TfrmIndstillinger::LavVis() {
    QWidget* side = Side(IndstilSideId::Vis, tr("Vis"));
    auto* status = new QGroupBox(tr(" Statusvindue ved opkald "), side);
    auto* sl = new QVBoxLayout(status);
    std::vector<QWidget*> knapper;
    // The buttons' codes are the Statusvindue values. An entry added here must use the number the
    // model knows for it, as VisTal selects no button for an unknown code.
    Gruppe("Statusvindue",
           {{"optBevar", tr("Bevar uændret"), static_cast<int>(Statusvindue::Bevar)},
            {"optPopOp", tr("&Pop-op ved opkald/Minimér ved opkaldsophør"),
             static_cast<int>(Statusvindue::PopOp)},
            {"optMinimer", tr("Minimér ved opkald/Pop-op ved opkaldsophør"),
             static_cast<int>(Statusvindue::Minimer)}},
           status, knapper);
    for (QWidget* k : knapper) {
        sl->addWidget(k);
    }
    side->layout()->addWidget(status);
    Boks(side, "VisSamletData", "chkVisSamletData", tr("&Vis samlet tid og beløb i statusvindue"));
    Boks(side, "Titel", "chkTitel", tr("Vi&s programtitellinie"));
    Boks(side, "Opkaldsstatus", "chkOpkaldsstatus",
         tr("Vis &opkaldsstatus, når programtitellinien er skjult"));
    auto* farver = new QGroupBox(tr(" Farver i statusvindue "), side);
    auto* fl = new QFormLayout(farver);
    // These buttons have no text; the background that VisTal gives them is what shows the colour.
    fl->addRow(tr("Skriftfarve:"), Farve(farver, "Skrift", "cmdSkrift"));
    fl->addRow(tr("Baggrundsfarve:"), Farve(farver, "Baggrund", "cmdBaggrund"));
    side->layout()->addWidget(farver);
    static_cast<QVBoxLayout*>(side->layout())->addStretch();
}

void TfrmIndstillinger::LavLyd() {
    QWidget* side = Side(IndstilSideId::Lyd, tr("Lyd"));
    auto* tekst = new QLabel(tr("Vælg en lydfil til afspilning efter et antal minutters opkobling. "
                                "Slet filen eller sæt interval til 0, hvis du ikke ønsker en "
                                "lydafspilning"),
                             side);
    tekst->setWordWrap(true);
    side->layout()->addWidget(tekst);
    QLabel* fil = Felt(side, "lblLydfil");
    // Filed for VisTekst. The handler below does not touch the label: the model is told of the
    // choice, and the label changes when the model shows it.
    tekster_["Lydfil"] = fil;
    auto* lydfil = new QLabel(tr("&Lydfil:"), side);
    QPushButton* vaelg = Knap(side, "cmdLydfil", QStringLiteral("..."));
    vaelg->setToolTip(tr("Vælg lydfil"));
    // The path label takes no input, so the shortcut of "Lydfil:" moves to the button that chooses
    // the file.
    lydfil->setBuddy(vaelg);
    QPushButton* afspil = Knap(side, "cmdAfspil", QString());
    afspil->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    afspil->setToolTip(tr("Afspil lydfil"));
    auto* raekke = new QHBoxLayout;
    raekke->addWidget(fil, 1);
    raekke->addWidget(vaelg);
    raekke->addWidget(afspil);
    side->layout()->addWidget(lydfil);
    static_cast<QVBoxLayout*>(side->layout())->addLayout(raekke);
    connect(vaelg, &QPushButton::clicked, this, [this] {
        const QString valgt = QFileDialog::getOpenFileName(this, tr("Vælg lydfil"),
                                                           QFileInfo(Q(model_->LydfilSti())).absolutePath(),
                                                           tr("Lydfiler (*.wav)"));
        // An empty name means that the file dialog was cancelled.
        if (!valgt.isEmpty()) {
            model_->VaelgLydfil(valgt.toStdString());
        }
    });
    connect(afspil, &QPushButton::clicked, this, [this] { model_->AfspilLyd(); });
    auto* interval = new QLabel(tr("&Afspil med interval (antal minutter):"), side);
    // Digits only: a spin box takes nothing else.
    QSpinBox* lydTid = Tal(side, "LydTid", "txtLydTid", 0, 9999, 1, false);
    interval->setBuddy(lydTid);
    side->layout()->addWidget(interval);
    side->layout()->addWidget(lydTid);
    static_cast<QVBoxLayout*>(side->layout())->addStretch();
}

void TfrmIndstillinger::LavSikkerhedskopiering() {
    QWidget* side = Side(IndstilSideId::Sikkerhedskopiering, tr("Sikkerhedskopiering"));
    auto* raekke = new QHBoxLayout;
    QCheckBox* bu = Boks(side, "OpkaldsBU", "chkOpkaldsBU", tr("&Lav sikkerhedskopi af opkald hver"));
    // Boks has already put the check box in the page's layout. Adding it to the row moves it
    // there, so that it stands on one line with the number and the unit.
    raekke->addWidget(bu);
    raekke->addWidget(Tal(side, "BUSekunder", "updBUSekunder", 10, 300, 1, false));
    raekke->addWidget(new QLabel(tr("sekund"), side));
    raekke->addStretch();
    static_cast<QVBoxLayout*>(side->layout())->addLayout(raekke);
    Boks(side, "BULog", "chkBULog", tr("L&av sikkerhedskopi af opkaldsdata (.dat-filer)"));
    Boks(side, "BUReg", "chkBUReg", tr("La&v sikkerhedskopi af Registreringsdatabase til fil"));
    Boks(side, "GendanReg", "chkGendanReg", tr("&Gendan Registreringsdatabase fra fil ved programstart"));

    QLabel* fil = Felt(side, "lblBURegFil");
    tekster_["BURegFil"] = fil;
    QPushButton* vaelg = Knap(side, "cmdBURegFil", QStringLiteral("..."));
    vaelg->setToolTip(tr("Vælg fil"));
    auto* filRaekke = new QHBoxLayout;
    filRaekke->addWidget(new QLabel(tr("Fil:"), side));
    filRaekke->addWidget(fil, 1);
    filRaekke->addWidget(vaelg);
    static_cast<QVBoxLayout*>(side->layout())->addLayout(filRaekke);
    connect(vaelg, &QPushButton::clicked, this, [this, fil] {
        // Built by hand rather than with the ready-made open dialog: AnyFile also accepts a name
        // that does not exist yet, which a first backup needs. The folder and the name start from
        // the path in the label.
        QFileDialog dlg(this, tr("Vælg sikkerhedskopifil"), QFileInfo(fil->text()).absolutePath(),
                        tr("Inifiler (*.ini);;Alle filer (*)"));
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.selectFile(fil->text());
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            // Only reports the choice; the label follows through VisTekst under the name
            // "BURegFil".
            model_->VaelgBackupfil(dlg.selectedFiles().front().toStdString());
        }
    });
    auto* nu = new QHBoxLayout;
    QPushButton* lav = Knap(side, "cmdSikkerhedskopiNu", tr("Lav &sikkerhedskopi nu"));
    QPushButton* gendan = Knap(side, "cmdGendan", tr("G&endan Registreringsdatabase"));
    nu->addWidget(lav);
    nu->addWidget(gendan);
    static_cast<QVBoxLayout*>(side->layout())->addLayout(nu);
    connect(lav, &QPushButton::clicked, this, [this] { model_->SikkerhedskopiNu(); });
    connect(gendan, &QPushButton::clicked, this, [this] { model_->GendanNu(); });

    auto* mappe = new QGroupBox(tr(" Opkaldsdatamappe "), side);
    auto* ml = new QVBoxLayout(mappe);
    ml->addWidget(new QLabel(tr("Gem opkaldsdata i denne mappe:"), mappe));
    QLabel* sti = Felt(mappe, "lblOpkaldsmappe");
    tekster_["Opkaldsmappe"] = sti;
    QPushButton* vaelgMappe = Knap(mappe, "cmdOpkaldsmappe", QStringLiteral("..."));
    vaelgMappe->setToolTip(tr("Vælg mappe"));
    auto* mr = new QHBoxLayout;
    mr->addWidget(sti, 1);
    mr->addWidget(vaelgMappe);
    ml->addLayout(mr);
    side->layout()->addWidget(mappe);
    connect(vaelgMappe, &QPushButton::clicked, this, [this, sti] {
        const QString valgt =
            QFileDialog::getExistingDirectory(this, tr("Vælg mappe til opkaldsdata:"), sti->text());
        if (!valgt.isEmpty()) {
            model_->VaelgDatamappe(valgt.toStdString());
        }
    });
    static_cast<QVBoxLayout*>(side->layout())->addStretch();
}

void TfrmIndstillinger::LavBudget() {
    QWidget* side = Side(IndstilSideId::Budget, tr("Budget"));
    auto* form = new QFormLayout;
    // The names end in Oere and the model's values are whole numbers; the fields show them through
    // BeloebTekst and return text through SaetBudget, so no conversion is done here.
    form->addRow(tr("Advar, når periodens forbrug når kr.:"),
                 Beloeb(side, "BudgetAdvarOere", "txtBudgetAdvar"));
    form->addRow(tr("Afbryd forbindelsen, når periodens forbrug når kr.:"),
                 Beloeb(side, "BudgetAfbrydOere", "txtBudgetAfbryd"));
    static_cast<QVBoxLayout*>(side->layout())->addLayout(form);
    auto* note = new QLabel(tr("0 slår advarslen eller afbrydelsen fra."), side);
    side->layout()->addWidget(note);

    // A data scheme's allowance.
    auto* grpData = new QGroupBox(tr(" Datakvote "), side);
    // Must exist before the two Boks calls below, which add to the group box's layout. The spin
    // box is placed by hand in a row of its own, since Tal places nothing.
    auto* dl = new QVBoxLayout(grpData);
    auto* andel = new QHBoxLayout;
    auto* andelTekst = new QLabel(tr("Advar, når periodens dataforbrug når (%):"), grpData);
    QSpinBox* pct = Tal(grpData, "DataAdvarselPct", "updDataAdvarsel", 0, 100, 5, false);
    andelTekst->setBuddy(pct);
    andel->addWidget(andelTekst);
    andel->addWidget(pct);
    andel->addStretch();
    dl->addLayout(andel);
    Boks(grpData, "DataAfbryd", "chkDataAfbryd", tr("Afbryd forbindelsen, når datakvoten er brugt"));
    Boks(grpData, "DataRaekke", "chkDataRaekke", tr("Vis periodens dataforbrug i stedet for opkaldets"));
    side->layout()->addWidget(grpData);
    static_cast<QVBoxLayout*>(side->layout())->addStretch();
}

void TfrmIndstillinger::LavBrugere() {
    QWidget* side = Side(IndstilSideId::Brugere, tr("Brugere"));
    auto* id = new QGroupBox(tr(" Identifikation "), side);
    auto* il = new QVBoxLayout(id);
    std::vector<QWidget*> knapper;
    // The codes come from SikkerhedKode instead of a cast, so the stored number need not be the
    // enum's own.
    Gruppe("Sikkerhed",
           {{"optAldrig", tr("Aldrig"), SikkerhedKode(Sikkerhed::Aldrig)},
            {"optProgStart", tr("Ved programstart"), SikkerhedKode(Sikkerhed::VedProgramstart)},
            {"optVedOpkald", tr("Ved opkald mv."), SikkerhedKode(Sikkerhed::VedOpkald)}},
           id, knapper);
    for (QWidget* k : knapper) {
        il->addWidget(k);
    }
    auto* afslut = new QCheckBox(tr("Identifikation ved programafslutning"), id);
    afslut->setObjectName(QStringLiteral("chkIDAfslut"));
    bokse_["IDAfslut"] = afslut;
    // Connected by hand in the same way as in Boks, with the same check of viser_, so that VisTal
    // can set the box without an edit being recorded.
    connect(afslut, &QCheckBox::toggled, this, [this](bool til) {
        if (!viser_) {
            model_->SaetTal("IDAfslut", til ? 1 : 0);
        }
    });
    il->addWidget(afslut);
    auto* sekLabel = new QLabel(tr("Antal sekunder til at skrive adgangskode:"), id);
    sekLabel->setObjectName(QStringLiteral("lblSekTilID"));
    QSpinBox* sek = Tal(id, "SekTilID", "updSekTilID", 5, 120, 5, true);
    auto* sr = new QHBoxLayout;
    sr->addWidget(sekLabel);
    sr->addWidget(sek);
    il->addLayout(sr);
    // kontroller_ lists the widgets that SaetAktiv turns on and off together. The label is listed
    // with its number box so that both are greyed at once.
    kontroller_[IndstilKontrol::IDAfslut] = {afslut};
    kontroller_[IndstilKontrol::SekTilID] = {sekLabel, sek};
    side->layout()->addWidget(id);

    auto* raekke = new QHBoxLayout;
    auto* liste = new QVBoxLayout;
    liste->addWidget(new QLabel(tr("Brugere"), side));
    lwBrugere_ = new QListWidget(side);
    lwBrugere_->setObjectName(QStringLiteral("lwBrugere"));
    liste->addWidget(lwBrugere_);
    raekke->addLayout(liste);
    auto* ret = new QVBoxLayout;
    auto* retLabel = new QLabel(tr("&Rettigheder:"), side);
    clbRettigheder_ = new QListWidget(side);
    clbRettigheder_->setObjectName(QStringLiteral("clbRettigheder"));
    retLabel->setBuddy(clbRettigheder_);
    // The row number is the right's index, both in SaetRettighed and in VisRettigheder. The order
    // here must therefore match the model's, and there must be a row for each of the
    // kAntalRettigheder rights; a text inserted in the middle would shift the meaning of those
    // after it.
    for (const char* item : {QT_TR_NOOP("Ændre i brugeropsætning"), QT_TR_NOOP("Ændre i Indstillinger"),
                             QT_TR_NOOP("Ændre i Opkaldsoversigt"), QT_TR_NOOP("Ændre i TakstWizard"),
                             QT_TR_NOOP("Afslutte Kaldometer")}) {
        auto* i = new QListWidgetItem(tr(item), clbRettigheder_);
        // Without the selectable flag a row can be ticked but not highlighted, so the list does
        // not look as if one right were chosen.
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An item shows no check box until it has been given a check state, so even the unticked
        // start must be set.
        i->setCheckState(Qt::Unchecked);
    }
    ret->addWidget(retLabel);
    ret->addWidget(clbRettigheder_);
    raekke->addLayout(ret);
    static_cast<QVBoxLayout*>(side->layout())->addLayout(raekke);
    auto* bk = new QHBoxLayout;
    QPushButton* ny = Knap(side, "cmdNyBruger", tr("&Ny bruger..."));
    QPushButton* rediger = Knap(side, "cmdRediger", tr("&Rediger..."));
    QPushButton* slet = Knap(side, "cmdSletBruger", tr("&Slet bruger"));
    bk->addWidget(ny);
    bk->addWidget(rediger);
    bk->addWidget(slet);
    static_cast<QVBoxLayout*>(side->layout())->addLayout(bk);
    kontroller_[IndstilKontrol::Rettigheder] = {clbRettigheder_};
    kontroller_[IndstilKontrol::Rediger] = {rediger};
    kontroller_[IndstilKontrol::SletBruger] = {slet};
    // Choosing a user only informs the model. The ticks in the rights list change when the model
    // calls VisRettigheder.
    connect(lwBrugere_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!viser_) {
            model_->VaelgBruger(row);
        }
    });
    // The signal comes for any change to an item, including the ones VisRettigheder makes, which
    // viser_ holds back.
    connect(clbRettigheder_, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) {
        if (!viser_) {
            model_->SaetRettighed(static_cast<std::size_t>(clbRettigheder_->row(i)),
                                  i->checkState() == Qt::Checked);
        }
    });
    connect(ny, &QPushButton::clicked, this, [this] { model_->NyBruger(); });
    connect(rediger, &QPushButton::clicked, this, [this] { model_->RedigerBruger(); });
    connect(slet, &QPushButton::clicked, this, [this] { model_->SletBruger(); });
}

void TfrmIndstillinger::LavLog() {
    QWidget* side = Side(IndstilSideId::Log, tr("Log"));
    for (const char* t :
         {QT_TR_NOOP("Kaldometer holder øje med, om programmet bliver afsluttet korrekt. Ukorrekt afslutning "
                     "kan skyldes computernedbrud eller at nogen har forsøgt at lukke Kaldometer uden gyldig "
                     "kode."),
          QT_TR_NOOP("Oversigten viser som standard de sidste 10 hændelser. Klik 'Vis alle', hvis du ønsker "
                     "at se alle registrerede hændelser.")}) {
        auto* l = new QLabel(tr(t), side);
        l->setWordWrap(true);
        side->layout()->addWidget(l);
    }
    lwProgLog_ = new QTreeWidget(side);
    lwProgLog_->setObjectName(QStringLiteral("lwProgLog"));
    lwProgLog_->setHeaderLabels({tr("Åbnet"), tr("Afsluttet")});
    // The rows have no children, so the room for expand arrows is left out and the tree looks like
    // a plain two-column list.
    lwProgLog_->setRootIsDecorated(false);
    side->layout()->addWidget(lwProgLog_);
    Boks(side, "LogAdvarsel", "chkLogAdvarsel", tr("&Giv meddelelse ved ukorrekt afslutning"));
    auto* bk = new QHBoxLayout;
    QPushButton* alle = Knap(side, "cmdVisAlle", tr("&Vis alle"));
    QPushButton* nulstil = Knap(side, "cmdNulstil", tr("N&ulstil..."));
    bk->addWidget(alle);
    bk->addWidget(nulstil);
    bk->addStretch();
    static_cast<QVBoxLayout*>(side->layout())->addLayout(bk);
    connect(alle, &QPushButton::clicked, this, [this] { model_->VisAlleLog(); });
    connect(nulstil, &QPushButton::clicked, this, [this] { model_->NulstilLog(); });
}

// Makes the controls first, so that what the model shows while opening has somewhere to go.
// Returns false without showing anything when adgang_ has not been set or the model refuses to
// open for this aabner. True means only that the dialog was shown, whether it ended with OK or
// Annuller.
bool TfrmIndstillinger::VisModalt(IndstilAabner aabner) {
    LavKontroller();
    if (adgang_ == nullptr || !model_->Aabn(aabner, *adgang_)) {
        return false;
    }
    pageControl_->setFocus();
    const AabnetDialog aaben(*this);
    // Returns when Luk ends the dialog. The result code is not used.
    exec();
    return true;
}

// Esc, the close box and the Annuller button all end up here. QDialog's own reject is deliberately
// not called, so the dialog stays open unless the model's handling leads to Luk.
void TfrmIndstillinger::reject() {
    model_->Annuller();
}

void TfrmIndstillinger::Luk() {
    // Calls done directly, because going through reject would lead back into the model.
    QDialog::done(QDialog::Accepted);
}

// Looks the name up in one map after another and uses the first hit, so a name may belong to one
// kind of control only. An unknown name does nothing. viser_ is a plain flag and not a count: a
// Vis method called inside another would lower it too early.
void TfrmIndstillinger::VisTal(const std::string& navn, std::int32_t vaerdi) {
    if (!Lavet()) {
        return;
    }
    viser_ = true;
    if (auto it = bokse_.find(navn); it != bokse_.end()) {
        it->second->setChecked(vaerdi != 0);
    } else if (auto s = tal_.find(navn); s != tal_.end()) {
        s->second->setValue(vaerdi);
    } else if (auto g = grupper_.find(navn); g != grupper_.end()) {
        // A value without a button leaves the selection as it was.
        if (QAbstractButton* b = g->second->button(vaerdi)) {
            b->setChecked(true);
        }
    } else if (auto f = farver_.find(navn); f != farver_.end()) {
        const QColor c = TilQColor(vaerdi);
        // The property feeds the colour picker and the style sheet paints the button, so the two
        // must be set together.
        f->second->setProperty("farve", c);
        f->second->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    } else if (auto e = beloeb_.find(navn); e != beloeb_.end()) {
        e->second->setText(Q(BeloebTekst(vaerdi)));
        // A text from the model is not an edit, so leaving the field afterwards must not send it
        // back.
        e->second->setModified(false);
    }
    viser_ = false;
}

void TfrmIndstillinger::VisTekst(const std::string& navn, const std::string& tekst) {
    if (!Lavet()) {
        return;
    }
    // Labels send no edit signals, so viser_ is not needed here.
    if (auto it = tekster_.find(navn); it != tekster_.end()) {
        it->second->setText(Q(tekst));
    }
}

void TfrmIndstillinger::VisDato(const std::string& navn, TDateTime dato) {
    if (!Lavet()) {
        return;
    }
    viser_ = true;
    if (auto it = datoer_.find(navn); it != datoer_.end()) {
        it->second->setDate(TilQDate(dato));
    }
    viser_ = false;
}

void TfrmIndstillinger::SaetAktiv(IndstilKontrol kontrol, bool aktiv) {
    if (!Lavet()) {
        return;
    }
    // A control that no page has filed gives an empty list, and nothing happens.
    for (QWidget* w : kontroller_[kontrol]) {
        w->setEnabled(aktiv);
    }
}

void TfrmIndstillinger::VisSider(bool brugere, bool log, IndstilSideId aktiv) {
    if (!Lavet()) {
        return;
    }
    for (const auto& [id, side] : sider_) {
        // Only the user page and the log page can be hidden. With brugere false and log true,
        // Brugere disappears and the other six stay.
        const bool synlig = (id != IndstilSideId::Brugere || brugere) && (id != IndstilSideId::Log || log);
        const int i = pageControl_->indexOf(side);
        pageControl_->setTabVisible(i, synlig);
        // A hidden tab is still walked into by Ctrl+Tab; a disabled one (and its controls) is not.
        pageControl_->setTabEnabled(i, synlig);
    }
    // Done last, because hiding the current tab makes Qt move to another one. aktiv should name a
    // page left visible above.
    pageControl_->setCurrentWidget(sider_[aktiv]);
}

// Fills the list anew and marks the row valgt; -1 marks none. Clearing and selecting both change
// the current row, but under viser_ that does not reach VaelgBruger, so the model must already
// know which user it has chosen.
void TfrmIndstillinger::VisBrugere(const std::vector<std::string>& navne, int valgt) {
    if (!Lavet()) {
        return;
    }
    viser_ = true;
    lwBrugere_->clear();
    for (const std::string& n : navne) {
        lwBrugere_->addItem(Q(n));
    }
    lwBrugere_->setCurrentRow(valgt);
    viser_ = false;
}

void TfrmIndstillinger::VisRettigheder(const std::array<bool, kAntalRettigheder>& valgt) {
    if (!Lavet()) {
        return;
    }
    // Each row that changes sends a signal of its own. Without the flag, the model would receive
    // the new user's rights one at a time as edits, while the rest of the list still showed the
    // former user's.
    viser_ = true;
    for (std::size_t i = 0; i < valgt.size(); ++i) {
        clbRettigheder_->item(static_cast<int>(i))->setCheckState(valgt[i] ? Qt::Checked : Qt::Unchecked);
    }
    viser_ = false;
}

void TfrmIndstillinger::VisProgLog(const std::vector<ProgLogRaekke>& raekker) {
    if (!Lavet()) {
        return;
    }
    // The list is rebuilt on every call, so the standard view and "Vis alle" differ only in the
    // rows the model passes.
    lwProgLog_->clear();
    for (const ProgLogRaekke& r : raekker) {
        auto* i = new QTreeWidgetItem(lwProgLog_, {Q(r.aabnet), Q(r.afsluttet)});
        i->setIcon(0, QIcon(SmaaBillede(r.billede)));
    }
    // Comes after the rows, since the widths are taken from the contents.
    VidKolonnerTilIndhold(*lwProgLog_, *lwProgLog_->header());
}

// Override cursors are stacked, so each call with true needs one with false; a missing one would
// leave the wait cursor on for the whole program.
void TfrmIndstillinger::SaetTimeglas(bool til) {
    if (til) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Lets four menu commands open the dialog, each telling the model where it was opened from. The
// caller must keep the returned subscriptions for as long as the commands are to work, and
// indstillinger has to outlive them, because the commands hold a reference to it.
std::vector<Abonnement> TilbydKommandoer(Koersel& koersel, TfrmIndstillinger& indstillinger) {
    const auto aabn = [&koersel, &indstillinger](Kommando k, IndstilAabner aabner) {
        // aabner is captured by value, as the command runs long after this lambda's parameters are
        // gone. Whether the dialog was shown is not passed on.
        return koersel.SaetKommando(k, [&indstillinger, aabner] { indstillinger.VisModalt(aabner); });
    };
    std::vector<Abonnement> a;
    a.push_back(aabn(Kommando::Indstillinger, IndstilAabner::Indstillinger));
    a.push_back(aabn(Kommando::Brugere, IndstilAabner::Brugere));
    // Resetting the usage has no opener of its own and enters the dialog as Indstillinger does.
    a.push_back(aabn(Kommando::NulstilForbrug, IndstilAabner::Indstillinger));
    a.push_back(aabn(Kommando::Sikkerhedskopi, IndstilAabner::Sikkerhedskopiering));
    return a;
}

} // namespace km::gui
