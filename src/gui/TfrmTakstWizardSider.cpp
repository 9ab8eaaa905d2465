// The controls of the tariff wizard's four pages and its bottom bar, each wired to the model.

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

#include "gui/DatoTastning.h"
#include "gui/QtDato.h"
#include "gui/TfrmTakstWizard.h"

namespace km::gui {

namespace {

// Takes coordinates that are already converted. The height is measured once from the text given
// here; with no layout around it, the label does not grow when a longer text is set later.
QLabel* Etiket(QWidget* side, const QString& tekst, int x, int y, int bredde) {
    auto* l = new QLabel(tekst, side);
    l->move(x, y);
    l->resize(bredde, l->sizeHint().height());
    return l;
}

} // namespace

// x and y arrive converted but bredde does not, which is why only bredde passes through X below.
// With x at 8 the field starts at 208 and, at the default width of 60, ends at 268.
QLineEdit* TfrmTakstWizard::Tekstfelt(QWidget* side, TekstFelt felt, const char* objekt,
                                      const QString& etiket, int x, int y, int bredde) {
    QLabel* l = Etiket(side, etiket, x, y + Y(3), X(200));
    auto* e = new QLineEdit(side);
    e->setObjectName(QString::fromLatin1(objekt));
    e->setGeometry(x + X(200), y, X(bredde), Y(21));
    // The buddy makes the ampersand in the label an access key that moves focus to the field;
    // without one the label would show the ampersand as text.
    l->setBuddy(e);
    e->installEventFilter(this);
    // textEdited fires for typing but not for setText, so text rendered by the model does not come
    // back as an edit. model_ is read when the signal arrives, not when the connection is made.
    connect(e, &QLineEdit::textEdited, this,
            [this, felt](const QString& t) { model_->SaetTekst(felt, t.toStdString()); });
    // Both maps are written together, so that a field and its label can be handled as a pair.
    tekstfelter_[felt] = e;
    tekstEtiketter_[felt] = l;
    return e;
}

// Same columns as Tekstfelt, but the width is fixed at 70 and the window is not installed as event
// filter.
QTimeEdit* TfrmTakstWizard::Tidsfelt(QWidget* side, TidFelt felt, const char* objekt, const QString& etiket,
                                     int x, int y) {
    QLabel* l = Etiket(side, etiket, x, y + Y(3), X(200));
    auto* t = new QTimeEdit(side);
    TastMedSeparatorer(*t);
    t->setObjectName(QString::fromLatin1(objekt));
    t->setDisplayFormat(QStringLiteral("HH:mm"));
    t->setGeometry(x + X(200), y, X(70), Y(21));
    l->setBuddy(t);
    // Connected after the field is set up. Unlike textEdited, timeChanged also fires when code
    // sets a new time, so rendering a value reaches SaetTid unless signals are blocked.
    connect(t, &QTimeEdit::timeChanged, this,
            [this, felt](const QTime& v) { model_->SaetTid(felt, FraQTime(v)); });
    tidsfelter_[felt] = t;
    tidsEtiketter_[felt] = l;
    return t;
}

QCheckBox* TfrmTakstWizard::Flag(QWidget* side, FlagFelt felt, const char* objekt, const QString& tekst,
                                 int x, int y) {
    auto* c = new QCheckBox(tekst, side);
    c->setObjectName(QString::fromLatin1(objekt));
    c->move(x, y);
    c->adjustSize();
    // toggled reports changes made by code as well as clicks, but only real changes: setting the
    // state the box already has calls nothing.
    connect(c, &QCheckBox::toggled, this, [this, felt](bool til) { model_->SaetFlag(felt, til); });
    flag_[felt] = c;
    return c;
}

// The columns are fixed, so only y varies: the label starts at 8 and the field runs from 100 to
// 350, leaving room on the right for the browse buttons of LavSide4.
QLineEdit* TfrmTakstWizard::Programfelt(QWidget* side, ProgramFelt felt, const char* objekt,
                                        const QString& etiket, int y) {
    QLabel* l = Etiket(side, etiket, X(8), y + Y(3), X(90));
    auto* e = new QLineEdit(side);
    e->setObjectName(QString::fromLatin1(objekt));
    e->setGeometry(X(100), y, X(250), Y(21));
    l->setBuddy(e);
    e->installEventFilter(this);
    connect(e, &QLineEdit::textEdited, this,
            [this, felt](const QString& t) { model_->SaetProgramTekst(felt, t.toStdString()); });
    programfelter_[felt] = e;
    return e;
}

// sider_ must exist already. A page's index in that stack comes from the order of the addWidget
// calls, so the order in which the LavSide functions run decides the page numbers.
void TfrmTakstWizard::LavSide1() {
    panOrdning_ = new QWidget(sider_);
    panOrdning_->setObjectName(QStringLiteral("panOrdning"));
    sider_->addWidget(panOrdning_);
    lblOverskrift_ = new QLabel(panOrdning_);
    lblOverskrift_->setObjectName(QStringLiteral("lblOverskrift"));
    lblOverskrift_->setGeometry(X(8), Y(4), X(375), Y(32));
    lblOverskrift_->setWordWrap(true);

    // The group makes the three buttons exclusive. It is owned by the window and does not own the
    // buttons, whose parent is the page.
    auto* gruppe = new QButtonGroup(this);
    auto radio = [&](const char* objekt, const QString& tekst, int y, OrdningsGruppe g) {
        auto* r = new QRadioButton(tekst, panOrdning_);
        r->setObjectName(QString::fromLatin1(objekt));
        r->move(X(8), y);
        r->adjustSize();
        gruppe->addButton(r);
        // Changing the choice toggles two buttons, one off and one on. Only the one going on is
        // forwarded, so the model hears of a change once.
        connect(r, &QRadioButton::toggled, this, [this, g](bool til) {
            if (til) {
                model_->VaelgGruppe(g);
            }
        });
        return r;
    };
    optStandard_ = radio("optStandard", tr("&Standardordninger"), Y(44), OrdningsGruppe::Standard);
    cmbStandard_ = new QComboBox(panOrdning_);
    cmbStandard_->setObjectName(QStringLiteral("cmbStandard"));
    cmbStandard_->setGeometry(X(28), Y(66), X(220), Y(21));
    cmbStandard_->setMaxVisibleItems(12);
    // activated fires only when the user picks an entry, so filling the list or setting its index
    // from code does not select a scheme.
    connect(cmbStandard_, &QComboBox::activated, this, [this](int i) { model_->VaelgStandard(i); });
    auto* indlaes = new QPushButton(tr("Indlæs standardordninger"), panOrdning_);
    indlaes->setObjectName(QStringLiteral("cmdIndlaes"));
    indlaes->setGeometry(X(256), Y(64), X(128), Y(25));
    indlaes->setAutoDefault(false); // Enter goes on to the next page, it never overwrites the schemes
    connect(indlaes, &QPushButton::clicked, this, [this] {
        // Override cursors form a stack, so this push needs exactly one restore. An early return
        // added between the two would leave the wait cursor on for the whole application.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_->IndlaesStandardOrdninger();
        QApplication::restoreOverrideCursor();
    });
    // Created without text; the description is supplied later through SaetBeskrivelser.
    lblStandardBeskrivelse_ = Etiket(panOrdning_, {}, X(28), Y(92), X(350));
    lblStandardBeskrivelse_->setObjectName(QStringLiteral("lblStandardBeskrivelse"));

    optBruger_ = radio("optBruger", tr("&Brugerordninger"), Y(128), OrdningsGruppe::Bruger);
    cmbBruger_ = new QComboBox(panOrdning_);
    cmbBruger_->setObjectName(QStringLiteral("cmbBruger"));
    cmbBruger_->setGeometry(X(28), Y(150), X(220), Y(21));
    // The rows follow the order of kBrugerArter, and the row number is what VaelgBruger receives
    // below. Sorting or skipping entries here would make the index point at another kind.
    for (const BrugerArt& a : kBrugerArter) {
        cmbBruger_->addItem(QString::fromUtf8(a.navn));
    }
    connect(cmbBruger_, &QComboBox::activated, this, [this](int i) { model_->VaelgBruger(i); });
    lblBrugerBeskrivelse_ = Etiket(panOrdning_, {}, X(28), Y(176), X(350));
    lblBrugerBeskrivelse_->setObjectName(QStringLiteral("lblBrugerBeskrivelse"));

    optGratis_ = radio("optGratis", tr("&Gratis/Ingen registrering"), Y(212), OrdningsGruppe::Gratis);
}

// The controls are created in the order Tab should visit them, since Qt's default focus chain
// follows creation order.
void TfrmTakstWizard::LavSide2() {
    panPriser_ = new QWidget(sider_);
    panPriser_->setObjectName(QStringLiteral("panPriser"));
    sider_->addWidget(panPriser_);
    QWidget* p = panPriser_;
    Tekstfelt(p, TekstFelt::Opkaldstakst, "txtOpkaldstakst", tr("&Opkaldsafgift:"), X(8), Y(4));
    Tekstfelt(p, TekstFelt::Takst1, "txtTakst1", tr("Pris pr. minut, takst &1:"), X(8), Y(28));
    Tekstfelt(p, TekstFelt::Takst2, "txtTakst2", tr("Pris pr. minut, takst &2:"), X(8), Y(52));
    Tekstfelt(p, TekstFelt::Takst3, "txtTakst3", tr("Pris pr. minut, takst &3:"), X(8), Y(76));
    Tekstfelt(p, TekstFelt::Takst4, "txtTakst4", tr("Pris pr. minut, takst &4:"), X(8), Y(100));
    // The access key moves one letter along in each of the four labels, S, T, A and R, so the
    // fields have different Alt keys although their texts are almost equal.
    Tidsfelt(p, TidFelt::Periode1, "dtpPeriode1", tr("&Starttidspunkt periode 1 (tt:mm):"), X(8), Y(128));
    Tidsfelt(p, TidFelt::Periode2, "dtpPeriode2", tr("S&tarttidspunkt periode 2 (tt:mm):"), X(8), Y(152));
    Tidsfelt(p, TidFelt::Periode3, "dtpPeriode3", tr("St&arttidspunkt periode 3 (tt:mm):"), X(8), Y(176));
    Tidsfelt(p, TidFelt::Periode4, "dtpPeriode4", tr("Sta&rttidspunkt periode 4 (tt:mm):"), X(8), Y(200));

    // Shares its area with the fields for periods 3 and 4: those occupy 176 to 221, the two group
    // boxes 176 to 246. They are alternatives; shown together, the later created boxes would cover
    // the fields.
    auto* afgift = new QGroupBox(tr(" Opkaldsafgift opkræves i: "), p);
    afgift->setObjectName(QStringLiteral("grpOpkaldsafgift"));
    afgift->setGeometry(X(8), Y(176), X(180), Y(70));
    grpOpkaldsafgift_ = afgift;
    Flag(afgift, FlagFelt::OpkaldNormal, "chkOpkaldNormal", tr("p&eriode 1 efter:"), X(6), Y(18));
    Flag(afgift, FlagFelt::OpkaldNedsat, "chkOpkaldNedsat", tr("per&iode 2 efter:"), X(6), Y(42));
    // These two fields are built without Tekstfelt because the check boxes to their left serve as
    // captions. They go into tekstfelter_ but get no entry in tekstEtiketter_.
    for (const auto& [felt, objekt, y] :
         {std::tuple{TekstFelt::OpkaldsTid, "txtOpkaldsTid", 16},
          std::tuple{TekstFelt::OpkaldsTidNedsat, "txtOpkaldsTidNedsat", 40}}) {
        auto* e = new QLineEdit(afgift);
        e->setObjectName(QString::fromLatin1(objekt));
        e->setGeometry(X(112), Y(y), X(36), Y(21));
        e->installEventFilter(this);
        // A plain copy for the lambda to capture, since capturing a structured binding is not
        // allowed before C++20.
        const TekstFelt f = felt;
        connect(e, &QLineEdit::textEdited, this,
                [this, f](const QString& t) { model_->SaetTekst(f, t.toStdString()); });
        tekstfelter_[felt] = e;
        Etiket(afgift, tr("sek."), X(152), Y(y + 3), X(24));
    }
    auto* nedsat = new QGroupBox(tr(" Nedsat takst "), p);
    nedsat->setObjectName(QStringLiteral("grpNedsat"));
    nedsat->setGeometry(X(196), Y(176), X(186), Y(70));
    grpNedsat_ = nedsat;
    Etiket(nedsat, tr("Hele dagen:"), X(6), Y(20), X(70));
    Flag(nedsat, FlagFelt::Loerdag, "chkLoerdag", tr("&Lørdag"), X(80), Y(18));
    Flag(nedsat, FlagFelt::Soendag, "chkSoendag", tr("S&øndag"), X(80), Y(42));

    // Four periods down and three kinds of day across. The cells are for display only: they cannot
    // be edited or selected, and Tab passes the grid by.
    grdTakster_ = new QTableWidget(4, 3, p);
    grdTakster_->setObjectName(QStringLiteral("grdTakster"));
    grdTakster_->setGeometry(X(8), Y(252), X(374), Y(86));
    grdTakster_->setHorizontalHeaderLabels({tr("man-fre"), tr("lørdag"), tr("søndag")});
    grdTakster_->setVerticalHeaderLabels(
        {tr("Periode 1"), tr("Periode 2"), tr("Periode 3"), tr("Periode 4")});
    grdTakster_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTakster_->setSelectionMode(QAbstractItemView::NoSelection);
    grdTakster_->setFocusPolicy(Qt::NoFocus);
    grdTakster_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every period shows: the rows are as high as the font needs and the grid as high as its rows.
    QHeaderView* raekker = grdTakster_->verticalHeader();
    raekker->setSectionResizeMode(QHeaderView::Fixed);
    // Takes the larger of the layout height and the smallest height the header allows, so a large
    // font is not squeezed into 16 layout units.
    raekker->setDefaultSectionSize(std::max(Y(16), raekker->minimumSectionSize()));
    // Header, four rows, and the frame counted at top and bottom. With a header of 24 pixels, rows
    // of 24 and a frame of 1, this gives 24 + 96 + 2 = 122; the grid grows to that if it is lower
    // and is never made smaller.
    const int hoejde = grdTakster_->horizontalHeader()->sizeHint().height() +
                       4 * raekker->defaultSectionSize() + 2 * grdTakster_->frameWidth();
    grdTakster_->resize(grdTakster_->width(), std::max(grdTakster_->height(), hoejde));
}

// Adds a single page to sider_, itself a stack. The three variants get the inner indices 0, 1 and
// 2 in the order they are added: panKvote_, panData_, panHellig_.
void TfrmTakstWizard::LavSide3() {
    panVilkaar_ = new QStackedWidget(sider_);
    panVilkaar_->setObjectName(QStringLiteral("panVilkaar"));
    sider_->addWidget(panVilkaar_);

    panKvote_ = new QWidget(panVilkaar_);
    panKvote_->setObjectName(QStringLiteral("panKvote"));
    panVilkaar_->addWidget(panKvote_);
    Etiket(panKvote_, tr("Angiv vilkårene for InternetStik:"), X(8), Y(4), X(300));
    Tekstfelt(panKvote_, TekstFelt::NormalTimer, "txtNormalTimer", tr("A&ntal timer i normaltakstperiode:"),
              X(8), Y(32));
    Tekstfelt(panKvote_, TekstFelt::BilligTimer, "txtBilligTimer", tr("An&tal timer i nedsattakstperiode:"),
              X(8), Y(56));
    QLabel* opt = Etiket(panKvote_, tr("&Optællingsperiode:"), X(8), Y(83), X(200));
    updMaaneder_ = new QSpinBox(panKvote_);
    updMaaneder_->setObjectName(QStringLiteral("updMaaneder"));
    // Set before the signal is connected: a new spin box stands at 0, so the range lifts it to 1
    // and emits valueChanged, which would otherwise reach the model during construction.
    updMaaneder_->setRange(1, 12);
    updMaaneder_->setGeometry(X(208), Y(80), X(50), Y(21));
    // Blocks typing but leaves the arrows working; setReadOnly on the spin box itself would stop
    // both. The inner editor is looked up as a child because its accessor is protected.
    updMaaneder_->findChild<QLineEdit*>()->setReadOnly(true);
    opt->setBuddy(updMaaneder_);
    connect(updMaaneder_, &QSpinBox::valueChanged, this, [this](int v) { model_->SaetMaaneder(v); });
    Etiket(panKvote_, tr("måneder"), X(264), Y(83), X(60));
    // The table holds the addresses of the two members, so the loop body can create each widget
    // straight into its field. QT_TR_NOOP marks the texts for extraction, and tr translates them
    // when the label is made.
    for (auto [dato, objekt, tekst, y] :
         {std::tuple{&dtpStartDato_, "dtpStartDato", QT_TR_NOOP("&Startdato:"), 108},
          std::tuple{&dtpSlutDato_, "dtpSlutDato", QT_TR_NOOP("Sl&utdato:"), 132}}) {
        QLabel* l = Etiket(panKvote_, tr(tekst), X(8), Y(y + 3), X(200));
        *dato = new QDateEdit(panKvote_);
        (*dato)->setObjectName(QString::fromLatin1(objekt));
        (*dato)->setGeometry(X(208), Y(y), X(100), Y(21));
        (*dato)->setReadOnly(true); // shown, never loaded or saved here
        l->setBuddy(*dato);
    }

    panData_ = new QWidget(panVilkaar_);
    panData_->setObjectName(QStringLiteral("panData"));
    panVilkaar_->addWidget(panData_);
    Etiket(panData_, tr("Angiv vilkårene for dataforbruget:"), X(8), Y(4), X(300));
    Tekstfelt(panData_, TekstFelt::MBTakst, "txtMBTakst", tr("&Pris pr. MB i datakvoten (øre):"), X(8),
              Y(32));
    Tekstfelt(panData_, TekstFelt::MBKvote, "txtMBKvote", tr("&Datakvote pr. periode (MB):"), X(8), Y(56));
    Tekstfelt(panData_, TekstFelt::MBOverTakst, "txtMBOverTakst", tr("P&ris pr. MB ud over kvoten (øre):"),
              X(8), Y(80));
    QLabel* dataPeriode = Etiket(panData_, tr("&Optællingsperiode:"), X(8), Y(107), X(200));
    updDataMaaneder_ = new QSpinBox(panData_);
    updDataMaaneder_->setObjectName(QStringLiteral("updDataMaaneder"));
    updDataMaaneder_->setRange(1, 12);
    updDataMaaneder_->setGeometry(X(208), Y(104), X(50), Y(21));
    updDataMaaneder_->findChild<QLineEdit*>()->setReadOnly(true);
    dataPeriode->setBuddy(updDataMaaneder_);
    // Calls the same setter as updMaaneder_, so the two variants edit one month count in the model
    // rather than one each.
    connect(updDataMaaneder_, &QSpinBox::valueChanged, this, [this](int v) { model_->SaetMaaneder(v); });
    Etiket(panData_, tr("måneder"), X(264), Y(107), X(60));
    Etiket(panData_, tr("Tidsprisen (0 når der ingen er) angives på forrige side."), X(8), Y(136), X(340));

    panHellig_ = new QWidget(panVilkaar_);
    panHellig_->setObjectName(QStringLiteral("panHellig"));
    panVilkaar_->addWidget(panHellig_);
    Etiket(panHellig_, tr("Helligdagstakst"), X(8), Y(4), X(200));
    Flag(panHellig_, FlagFelt::Hellig, "chkHellig", tr("&Søndagstakst på helligdage"), X(16), Y(22));
    Etiket(panHellig_, tr("Opkaldsafgift"), X(8), Y(50), X(200));
    Flag(panHellig_, FlagFelt::OpkaldVForb, "chkOpkaldVForb",
         tr("&Opkaldsafgift opkræves kun, hvis forbindelsen etableres"), X(16), Y(68));
    Etiket(panHellig_, tr("Minuttakst"), X(8), Y(96), X(200));
    // A separate group from the one on the first page, so choosing here leaves the choice of
    // scheme kind alone.
    auto* taeller = new QButtonGroup(this);
    optRoeretLoeftes_ = new QRadioButton(tr("Tæller fra modtageren \"løfter røret\""), panHellig_);
    optRoeretLoeftes_->setObjectName(QStringLiteral("optRoeretLoeftes"));
    optRoeretLoeftes_->move(X(16), Y(114));
    optRoeretLoeftes_->adjustSize();
    optFaerdigetableret_ = new QRadioButton(tr("Tæller fra forbindelsen er færdigetableret"), panHellig_);
    optFaerdigetableret_->setObjectName(QStringLiteral("optFaerdigetableret"));
    optFaerdigetableret_->move(X(16), Y(134));
    optFaerdigetableret_->adjustSize();
    taeller->addButton(optRoeretLoeftes_);
    taeller->addButton(optFaerdigetableret_);
    // One connection covers both buttons. Choosing optFaerdigetableret_ makes the group switch
    // this one off, which calls SaetFlag with false; choosing this one calls it with true.
    connect(optRoeretLoeftes_, &QRadioButton::toggled, this,
            [this](bool til) { model_->SaetFlag(FlagFelt::RoeretLoeftes, til); });

    // The fields inside are placed relative to the box, so their 8 is measured from its left edge
    // and not from the page's.
    auto* rabat = new QGroupBox(tr("Yderligere rabat i lavtakstperioden:"), panHellig_);
    rabat->setObjectName(QStringLiteral("grpRabat"));
    rabat->setGeometry(X(8), Y(162), X(374), Y(120));
    grpRabat_ = rabat;
    Tekstfelt(rabat, TekstFelt::RabatTakst, "txtRabatTakst", tr("&Rabattakst:"), X(8), Y(20));
    Tekstfelt(rabat, TekstFelt::MinTilRabat, "txtMinTilRabat", tr("R&abattakst udløses efter:"), X(8), Y(46));
    Etiket(rabat, tr("minutters opkobling"), X(272), Y(49), X(100));
    // Placed at 208, under the minutes field, so that its text reads on from the line above.
    Flag(rabat, FlagFelt::StartILavTakst, "chkStartILavTakst", tr("i lavtakstperioden"), X(208), Y(70));
    Tidsfelt(rabat, TidFelt::RabatEfter, "dtpRabatEfter", tr("Hverdage efter kl.:"), X(8), Y(92));
}

void TfrmTakstWizard::LavSide4() {
    panProgrammer_ = new QWidget(sider_);
    panProgrammer_->setObjectName(QStringLiteral("panProgrammer"));
    sider_->addWidget(panProgrammer_);
    QLabel* tekst = Etiket(panProgrammer_,
                           tr("Tilknyt programmer eller filer, som du ønsker at køre fra Kaldometers "
                              "menu eller ved opkobling."),
                           X(8), Y(4), X(375));
    // Etiket has given the label the height of its text on one line. With wrapping on, the text
    // needs more, hence the new height of 32.
    tekst->setWordWrap(true);
    tekst->resize(X(375), Y(32));
    tabProgrammer_ = new QTabBar(panProgrammer_);
    tabProgrammer_->setObjectName(QStringLiteral("tabProgrammer"));
    tabProgrammer_->setGeometry(X(8), Y(44), X(375), Y(24));
    tabProgrammer_->setExpanding(false);
    // Tab indices run from 0 to 5 while the captions count from 1 to 6, so index 0 is "Program 1".
    for (int i = 1; i <= 6; ++i) {
        tabProgrammer_->addTab(tr("Program %1").arg(i));
    }
    // Connected after the tabs are added, because the first addTab makes that tab current and
    // emits currentChanged. Later changes made by code do reach VaelgFane.
    connect(tabProgrammer_, &QTabBar::currentChanged, this, [this](int i) { model_->VaelgFane(i); });
    Programfelt(panProgrammer_, ProgramFelt::Beskriv, "txtBeskriv", tr("Pr&ogram/fil:"), Y(84));
    QLineEdit* sti = Programfelt(panProgrammer_, ProgramFelt::Sti, "txtSti", tr("&Sti og filnavn:"), Y(112));
    Programfelt(panProgrammer_, ProgramFelt::Parameter, "txtParameter", tr("&Parametre:"), Y(140));
    QLineEdit* start = Programfelt(panProgrammer_, ProgramFelt::Start, "txtStart", tr("St&art i:"), Y(168));
    // Click focus still lets the mouse and the label's access key reach the fields; only the Tab
    // key skips them.
    for (QLineEdit* e : {sti, start}) {
        e->setFocusPolicy(Qt::ClickFocus); // not in the Tab order
    }
    // The buttons start at 354, just right of the program fields, which end at 350. The y passed
    // in must equal that of the field the button belongs to.
    auto knap = [&](const char* objekt, const QString& hint, int y) {
        auto* b = new QToolButton(panProgrammer_);
        b->setObjectName(QString::fromLatin1(objekt));
        b->setText(QStringLiteral("..."));
        b->setToolTip(hint);
        b->setGeometry(X(354), y, X(24), Y(21));
        return b;
    };
    connect(knap("btnSti", tr("Vælg program"), Y(112)), &QToolButton::clicked, this,
            &TfrmTakstWizard::VaelgProgramfil);
    connect(knap("btnStart", tr("Vælg startmappe"), Y(168)), &QToolButton::clicked, this,
            &TfrmTakstWizard::VaelgStartmappe);
    // Kept out of flag_ because it belongs to the selected program tab and reports through
    // SaetKoerVedOpkobling, not SaetFlag.
    chkKoer_ = new QCheckBox(tr("&Kør ved opkobling"), panProgrammer_);
    chkKoer_->setObjectName(QStringLiteral("chkKoer"));
    chkKoer_->move(X(100), Y(196));
    chkKoer_->adjustSize();
    chkKoer_->installEventFilter(this);
    connect(chkKoer_, &QCheckBox::toggled, this, [this](bool til) { model_->SaetKoerVedOpkobling(til); });
}

// The bar is a child of the window and not of sider_, so it stays in place whichever page is
// shown.
void TfrmTakstWizard::LavBund() {
    panBund_ = new QFrame(this);
    panBund_->setObjectName(QStringLiteral("panBund"));
    panBund_->setFrameShape(QFrame::StyledPanel);
    panBund_->setGeometry(0, Y(350), X(521), Y(48));
    panBund_->installEventFilter(this);
    cmdSkrivTakstfil_ = new QPushButton(tr("Skriv takster til takstfil"), panBund_);
    cmdSkrivTakstfil_->setObjectName(QStringLiteral("cmdSkrivTakstfil"));
    cmdSkrivTakstfil_->setGeometry(X(4), Y(12), X(130), Y(25));
    // An explicit hide lasts when the parent is shown, so the button and its name field stay out
    // of sight until something shows them again.
    cmdSkrivTakstfil_->hide();
    txtTakstfilNavn_ = new QLineEdit(panBund_);
    txtTakstfilNavn_->setObjectName(QStringLiteral("txtTakstfilNavn"));
    txtTakstfilNavn_->setGeometry(X(138), Y(14), X(100), Y(21));
    txtTakstfilNavn_->hide();
    // The file name is read at the click and is not tracked while typing. It is passed on as it
    // stands, even when empty.
    connect(cmdSkrivTakstfil_, &QPushButton::clicked, this,
            [this] { model_->SkrivTakstfil(txtTakstfilNavn_->text().toStdString()); });
    auto knap = [&](const char* objekt, const QString& tekst, int x) {
        auto* b = new QPushButton(tekst, panBund_);
        b->setObjectName(QString::fromLatin1(objekt));
        b->setGeometry(x, Y(12), X(75), Y(25));
        // A dialog's push buttons are auto-default unless told otherwise, and one with focus would
        // then take Enter from cmdNaeste_.
        b->setAutoDefault(false);
        return b;
    };
    cmdTilbage_ = knap("cmdTilbage", tr("< &Tilbage"), X(270));
    // This is only the starting caption; SaetNaeste can replace it together with the enabled
    // state.
    cmdNaeste_ = knap("cmdNaeste", QString::fromStdString(NaesteTekst()), X(348));
    cmdNaeste_->setDefault(true); // Enter: the next page, and "Udfør" on the last
    cmdAnnuller_ = knap("cmdAnnuller", tr("Annuller"), X(436));
    // None of the three buttons changes the page or closes the window here. Each only tells the
    // model, which can answer through VisSide, SaetNaeste or Luk.
    connect(cmdTilbage_, &QPushButton::clicked, this, [this] { model_->Tilbage(); });
    connect(cmdNaeste_, &QPushButton::clicked, this, [this] { model_->Naeste(); });
    connect(cmdAnnuller_, &QPushButton::clicked, this, [this] { model_->Annuller(); });
}

} // namespace km::gui
