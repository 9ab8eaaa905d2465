/*
 * Runs a four-page wizard for a tariff and the programs that go with a connection. The window
 * draws and reports while TakstWizardModel decides: clicks, keys and loss of focus go to model_,
 * which answers through the view methods in the second half. The model reaches the meter and the
 * other windows through the nested Forbindelse, which passes calls on. Maps keyed by enumerations
 * tie the model's fields to their widgets, so they have to be filled before the model shows
 * anything. VisModalt() frames the modal loop with Aabn() before it and Lukket() after it.
 */
#include "gui/TfrmTakstWizard.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>

#include "app/VinduesGeometri.h"
#include "common/DateTime.h"
#include "common/Programnavn.h"
#include "gui/Placering.h"
#include "gui/QtDato.h"
#include "gui/TfrmKM.h"
#include "gui/TfrmTilslut.h"
#include "metering/Maaler.h"
#include "metering/ProgramValues.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"

namespace km::gui {

namespace {

using platform::Q;

// One colour per rate in the grid.
QColor TakstFarve(int takst) {
    // VisTakstGitter() leaves cells with rate 0 uncoloured, so the default serves rate 4. Rate 3
    // follows the application's tooltip colour and can change with the desktop theme; the others
    // are fixed.
    switch (takst) {
    case 1:
        return QColor(128, 128, 0); // olive
    case 2:
        return QColor(Qt::yellow);
    case 3:
        return QApplication::palette().color(QPalette::ToolTipBase);
    default:
        return QColor(0, 255, 0); // lime
    }
}

} // namespace

// The program's meter, the connections window and the status window as the wizard reaches them.
class TfrmTakstWizard::Forbindelse : public TakstWizardForbindelse {
public:
    // Stores references and owns nothing, so all five objects must live at least as long as the
    // wizard.
    Forbindelse(ProgramValues& values, Maaler& maaler, TfrmKM& frmKM, TfrmTilslut& tilslut,
                TfrmTakstWizard& wizard)
        : values_(values), maaler_(maaler), frmKM_(frmKM), tilslut_(tilslut), wizard_(wizard) {}
    std::string Navn() const override { return values_.Forbindelsesnavn; }
    std::string Noegle() const override { return values_.Forbindelsesnoegle; }
    const TTakstOrdning& Ordning() const override { return maaler_.Ordning(); }
    // Hands out the slots of the connections window's model by reference, so what the wizard
    // writes to them is changed there directly, with no copy to carry back.
    std::array<ProgramSlot, 6>& Programmer() override { return tilslut_.Model().Programmer(); }
    void LaesProgrammer() override { tilslut_.Model().LaesProgrammer(); }
    void IndlaesTakst() override { maaler_.IndlaesTakst(); }
    void LaesForbrug(bool reset) override { maaler_.LaesForbrug(reset); }
    void VisForbrug(bool totalsOnly) override { maaler_.VisForbrug(totalsOnly); }
    void VaelgRaekke(bool kvote) override { frmKM_.VaelgRaekke(kvote); }
    void StandardOrdningerIndlaest() override {
        // The hook is optional, so it is tested before it is called.
        if (wizard_.StandardOrdningerIndlaest) {
            wizard_.StandardOrdningerIndlaest();
        }
    }

private:
    ProgramValues& values_;
    Maaler& maaler_;
    TfrmKM& frmKM_;
    TfrmTilslut& tilslut_;
    TfrmTakstWizard& wizard_;
};

TfrmTakstWizard::TfrmTakstWizard(SettingsStore& store, DurableFiles& files, Dialogs& dialogs,
                                 ProgramValues& values, Maaler& maaler, TfrmKM& frmKM, TfrmTilslut& tilslut,
                                 const std::string& brugerTakstfil, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs, this) {
    setObjectName(QStringLiteral("frmPris"));
    setWindowTitle(tr("Takst og programmer for"));
    setFixedSize(X(521), Y(398));
    // This and lager_ must be in place before the model is made at the end, since it receives
    // references to both.
    forbindelse_ = std::make_unique<Forbindelse>(values, maaler, frmKM, tilslut, *this);
    lager_ = std::make_unique<TakstLager>(store, dialogs_);

    panVenstre_ = new QLabel(tr("     %1 Takst Wizard").arg(QString::fromUtf8(kProgramnavn)), this);
    panVenstre_->setObjectName(QStringLiteral("panVenstre"));
    // The cast is valid because panVenstre_ was created as a QLabel just above; another widget
    // class there would make it undefined behaviour.
    auto* venstre = static_cast<QLabel*>(panVenstre_);
    venstre->setGeometry(0, 0, X(121), Y(350));
    venstre->setAlignment(Qt::AlignCenter);
    venstre->setWordWrap(true);
    // Without this a label does not paint its Window colour, and the white title would stand on
    // the dialog's own background.
    venstre->setAutoFillBackground(true);
    QPalette pal = venstre->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128)); // teal
    pal.setColor(QPalette::WindowText, Qt::white);
    venstre->setPalette(pal);
    QFont stor = venstre->font();
    stor.setBold(true);
    stor.setPixelSize(Y(24));
    // A word of the title that does not fit the panel makes the title smaller, never cut.
    const int rum = venstre->width() - 2 * X(4);
    // The label wraps at spaces, so just the widest single word has to fit. The size drops one
    // pixel per round and the metrics are rebuilt with it: with room for 100 and a word 110 wide
    // at 24 pixels, 22 gives about 101 and 21 about 96, where it stops. At 8 pixels it stops
    // whether the word fits or not.
    for (QFontMetrics fm(stor); stor.pixelSize() > 8; fm = QFontMetrics(stor)) {
        int bredest = 0;
        for (const QString& ord : venstre->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bredest = std::max(bredest, fm.horizontalAdvance(ord));
        }
        if (bredest <= rum) {
            break;
        }
        stor.setPixelSize(stor.pixelSize() - 1);
    }
    venstre->setFont(stor);

    sider_ = new QStackedWidget(this);
    sider_->setObjectName(QStringLiteral("sider"));
    sider_->setGeometry(X(128), Y(4), X(389), Y(342));
    LavSide1();
    LavSide2();
    LavSide3();
    LavSide4();
    LavBund();
    // Measures the controls of the pages and moves the buttons of the bottom row, so it has to
    // follow the calls that build them.
    VoksTilIndhold();

    // Made last, when the widgets it writes to through the view exist. The handlers and the event
    // filter use model_, so nothing above may set them off.
    model_ = std::make_unique<TakstWizardModel>(TakstWizardPorte{
        store, *lager_, dialogs_, *this, *forbindelse_, files, values.TakstFil, brugerTakstfil});
}

TfrmTakstWizard::~TfrmTakstWizard() = default;

void TfrmTakstWizard::VoksTilIndhold() {
    // Grows to the size hint but does not shrink below the width it was laid out with.
    tabProgrammer_->resize(std::max(tabProgrammer_->width(), tabProgrammer_->sizeHint().width()),
                           tabProgrammer_->height());
    for (QWidget* w : sider_->findChildren<QWidget*>()) {
        VoksTilTekst(*w);
    }
    // A page whose controls grew past its right edge widens the window; the bottom row's buttons keep to
    // its right.
    int ekstra = 0;
    for (QWidget* side : {panOrdning_, panPriser_, panKvote_, panHellig_, panProgrammer_}) {
        // Just direct children are measured, since the position of a deeper control is relative to
        // its group box and not to the page.
        for (const QWidget* w : side->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // QRect::right() is left + width - 1, hence the + 1. If X(4) is 4 and the stack is 389
            // wide, a control at 300 with width 100 gives 399 + 1 + 4 - 389 = 15 pixels to add.
            ekstra = std::max(ekstra, w->geometry().right() + 1 + X(4) - sider_->width());
        }
    }
    if (ekstra <= 0) {
        return;
    }
    // The stack, the bottom row and the window all grow by the same amount, and the buttons move
    // by it, so the margins stay as laid out.
    sider_->resize(sider_->width() + ekstra, sider_->height());
    panBund_->resize(panBund_->width() + ekstra, panBund_->height());
    for (QWidget* b : {cmdTilbage_, cmdNaeste_, cmdAnnuller_}) {
        b->move(b->x() + ekstra, b->y());
    }
    // The constructor fixed the size, so a plain resize() would have no effect.
    setFixedSize(width() + ekstra, height());
}

void TfrmTakstWizard::VisModalt() {
    model_->Aabn();
    const AabnetDialog aaben(*this);
    exec();
    // Reached however the window was closed, by Luk(), Escape or the close box, as the result of
    // exec() is not looked at.
    model_->Lukket();
}

void TfrmTakstWizard::keyPressEvent(QKeyEvent* e) {
    // Escape is "Annuller"; the close box only closes.
    if (e->key() == Qt::Key_Escape) {
        // Returns without the base class, which would answer Escape with reject() and close the
        // window before the model has decided anything.
        model_->Annuller();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returning true swallows an event, and false lets the widget have it. Clicks on the path fields
// and loss of focus are merely reported to the model and then go on to the widget, so the cursor
// and focus behave as usual.
bool TfrmTakstWizard::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && watched == panBund_) {
        model_->BundDobbeltklik();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        for (const ProgramFelt f : {ProgramFelt::Sti, ProgramFelt::Start}) {
            if (watched == programfelter_[f]) {
                model_->StifeltKlikket(f);
            }
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // Reported for whichever text field loses the focus, so the model can treat the value as
        // finished instead of acting on each keystroke.
        for (const auto& [felt, edit] : tekstfelter_) {
            if (watched == edit) {
                model_->FeltForladt(felt);
            }
        }
    }
    if (e->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, e);
    }
    auto* key = static_cast<QKeyEvent*>(e);
    // Qt delivers Shift+Tab as Key_Backtab, so a backward switch arrives as Backtab with Control.
    // Backtab alone also sets faneTast, which is why the next test asks for Control again and lets
    // plain Shift+Tab move the focus.
    const bool faneTast = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier));
    if (faneTast && (key->modifiers() & Qt::ControlModifier) &&
        (watched == programfelter_[ProgramFelt::Beskriv] ||
         watched == programfelter_[ProgramFelt::Parameter] || watched == chkKoer_)) {
        // The argument means backwards: Ctrl+Tab passes false and Ctrl+Shift+Tab passes true.
        model_->SkiftFane(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    for (const auto& [felt, edit] : tekstfelter_) {
        // Keys that produce no text, such as the arrows, are not judged and fall through to the
        // base class.
        if (watched != edit || key->text().isEmpty()) {
            continue;
        }
        // Converted to UCS-4 so that a character outside the basic plane is judged as one code
        // point and not as half a surrogate pair.
        const char32_t tast = key->text().toUcs4().value(0);
        // Ctrl+C arrives as 0x03 and Tab as 0x09; both must pass, or copying and moving between
        // fields would stop working here.
        if (key->key() == Qt::Key_Backspace || (tast < 0x20 && tast != 0)) {
            return false; // backspace and the control keys
        }
        // Inverted because true stops the event: a character that TastTilladt() refuses for this
        // field does not reach the line edit.
        return !TastTilladt(felt, tast);
    }
    return QDialog::eventFilter(watched, e);
}

// --- TakstWizardVisning

void TfrmTakstWizard::SaetTitel(const std::string& tekst) {
    setWindowTitle(Q(tekst));
}

void TfrmTakstWizard::SaetOverskrift(const std::string& tekst) {
    lblOverskrift_->setText(Q(tekst));
}

void TfrmTakstWizard::VisSide(int side) {
    QWidget* const sider[] = {panOrdning_, panPriser_, panVilkaar_, panProgrammer_};
    // Pages count from 1 and the array from 0. The clamp turns 0 into page 1 and a too large
    // number into page kWizardSider, which must not exceed the number of entries above.
    QWidget* vist = sider[std::clamp(side, 1, kWizardSider) - 1];
    sider_->setCurrentWidget(vist);
    // The focus starts on the page's first control (on page 1 the chosen group), never on a button that
    // Enter would then press instead of going on.
    if (vist == panOrdning_) {
        // If none of the three is checked, the general search below takes over.
        for (QRadioButton* r : {optStandard_, optBruger_, optGratis_}) {
            if (r->isChecked()) {
                r->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    for (QWidget* w : vist->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the control would show if the page did. isVisible() would be
        // false for all of them while the window itself is not yet on screen, as when Aabn() runs
        // before exec().
        if (w->isVisibleTo(vist) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            qobject_cast<QAbstractButton*>(w) == nullptr) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TfrmTakstWizard::SaetTilbageAktiv(bool aktiv) {
    cmdTilbage_->setEnabled(aktiv);
}

void TfrmTakstWizard::SaetNaeste(const std::string& tekst, bool aktiv) {
    cmdNaeste_->setText(Q(tekst));
    cmdNaeste_->setEnabled(aktiv);
}

void TfrmTakstWizard::SaetGruppe(OrdningsGruppe gruppe) {
    // Any group other than Standard and Bruger falls to optGratis_, so a new enumeration value
    // would silently select that button.
    QRadioButton* knap = gruppe == OrdningsGruppe::Standard ? optStandard_
                         : gruppe == OrdningsGruppe::Bruger ? optBruger_
                                                            : optGratis_;
    const QSignalBlocker b(knap);
    knap->setChecked(true);
}

void TfrmTakstWizard::SaetStandardListe(const std::vector<std::string>& navne, int valgt) {
    // clear() and the first addItem() both change the current index, and without the block each
    // would look like a choice by the user. An index of -1 at the end leaves nothing selected.
    const QSignalBlocker b(cmbStandard_);
    cmbStandard_->clear();
    for (const std::string& n : navne) {
        cmbStandard_->addItem(Q(n));
    }
    cmbStandard_->setCurrentIndex(valgt);
}

void TfrmTakstWizard::SaetBrugerValg(int indeks) {
    const QSignalBlocker b(cmbBruger_);
    cmbBruger_->setCurrentIndex(indeks);
}

void TfrmTakstWizard::SaetBeskrivelser(const std::string& standard, const std::string& bruger) {
    lblStandardBeskrivelse_->setText(Q(standard));
    lblBrugerBeskrivelse_->setText(Q(bruger));
}

void TfrmTakstWizard::SaetLayout(const SideLayout& l) {
    grpOpkaldsafgift_->setVisible(l.afgiftOgNedsat);
    grpNedsat_->setVisible(l.afgiftOgNedsat);
    for (const TekstFelt f : {TekstFelt::Takst3}) {
        tekstfelter_[f]->setVisible(l.takst3);
        tekstEtiketter_[f]->setVisible(l.takst3);
    }
    tidsfelter_[TidFelt::Periode3]->setVisible(l.takst3);
    tidsEtiketter_[TidFelt::Periode3]->setVisible(l.takst3);
    tekstfelter_[TekstFelt::Takst4]->setVisible(l.takst4);
    tekstEtiketter_[TekstFelt::Takst4]->setVisible(l.takst4);
    tidsfelter_[TidFelt::Periode4]->setVisible(l.takst4);
    tidsEtiketter_[TidFelt::Periode4]->setVisible(l.takst4);
    // Rate 3 and period 3 take part in the Tab order for kinds 3 and 4 only.
    tekstfelter_[TekstFelt::Takst3]->setFocusPolicy(l.takst3 ? Qt::StrongFocus : Qt::ClickFocus);
    tidsfelter_[TidFelt::Periode3]->setFocusPolicy(l.takst3 ? Qt::StrongFocus : Qt::ClickFocus);
    // The three panels share one place, and the order of the tests decides: with both kvote and
    // data set the quota panel is shown, and with neither the holiday panel.
    panVilkaar_->setCurrentWidget(l.kvote ? panKvote_ : l.data ? panData_ : panHellig_);
    grpRabat_->setVisible(l.rabat);
    tidsfelter_[TidFelt::RabatEfter]->setVisible(l.rabatEfter);
    tidsEtiketter_[TidFelt::RabatEfter]->setVisible(l.rabatEfter);
}

void TfrmTakstWizard::VisOrdning(const TTakstOrdning& o) {
    // The table points into o and is used just within this call. A text added to the tariff needs
    // an entry here, or its field keeps showing the previous tariff's value.
    const std::pair<TekstFelt, const std::string*> tekster[] = {
        {TekstFelt::Opkaldstakst, &o.Opkaldstakst},
        {TekstFelt::Takst1, &o.Takst1},
        {TekstFelt::Takst2, &o.Takst2},
        {TekstFelt::Takst3, &o.Takst3},
        {TekstFelt::Takst4, &o.Takst4},
        {TekstFelt::RabatTakst, &o.RabatTakst},
        {TekstFelt::MinTilRabat, &o.MinTilRabat},
        {TekstFelt::OpkaldsTid, &o.OpkaldsTid},
        {TekstFelt::OpkaldsTidNedsat, &o.OpkaldsTidNedsat},
        {TekstFelt::NormalTimer, &o.NormalTimer},
        {TekstFelt::BilligTimer, &o.BilligTimer},
        {TekstFelt::MBTakst, &o.MBTakst},
        {TekstFelt::MBKvote, &o.MBKvote},
        {TekstFelt::MBOverTakst, &o.MBOverTakst}};
    for (const auto& [felt, tekst] : tekster) {
        SaetTekstFelt(felt, *tekst);
    }
    const std::pair<TidFelt, TDateTime> tider[] = {{TidFelt::Periode1, o.Periode1},
                                                   {TidFelt::Periode2, o.Periode2},
                                                   {TidFelt::Periode3, o.Periode3},
                                                   {TidFelt::Periode4, o.Periode4},
                                                   {TidFelt::RabatEfter, o.RabatEfter}};
    for (const auto& [felt, tid] : tider) {
        // Blocked like the flags and the spin boxes below, so that showing a tariff is not taken
        // for editing it.
        const QSignalBlocker b(tidsfelter_[felt]);
        tidsfelter_[felt]->setTime(TilQTime(tid));
    }
    const std::pair<FlagFelt, bool> flag[] = {{FlagFelt::OpkaldNormal, o.OpkaldNormal},
                                              {FlagFelt::OpkaldNedsat, o.OpkaldNedsat},
                                              {FlagFelt::Loerdag, o.Loerdag},
                                              {FlagFelt::Soendag, o.Soendag},
                                              {FlagFelt::Hellig, o.Hellig},
                                              {FlagFelt::OpkaldVForb, o.OpkaldVForb},
                                              {FlagFelt::StartILavTakst, o.StartILavTakst}};
    for (const auto& [felt, til] : flag) {
        const QSignalBlocker b(flag_[felt]);
        flag_[felt]->setChecked(til);
    }
    {
        // Checking one button of the pair unchecks the other, so both have to be silent.
        const QSignalBlocker b1(optRoeretLoeftes_);
        const QSignalBlocker b2(optFaerdigetableret_);
        (o.RoeretLoeftes ? optRoeretLoeftes_ : optFaerdigetableret_)->setChecked(true);
    }
    // The number of months has a box in two places, and both get the same value so that either is
    // right when its panel is shown.
    for (QSpinBox* upd : {updMaaneder_, updDataMaaneder_}) {
        const QSignalBlocker b(upd);
        upd->setValue(o.Maaneder);
    }
    dtpStartDato_->setDate(TilQDate(o.StartDato));
    dtpSlutDato_->setDate(TilQDate(o.SlutDato));
}

void TfrmTakstWizard::SaetTekstFelt(TekstFelt felt, const std::string& tekst) {
    QLineEdit* e = tekstfelter_[felt];
    // textChanged must not fire here, as the model calls this itself and would get its own text
    // back as an edit.
    const QSignalBlocker b(e);
    e->setText(Q(tekst));
}

void TfrmTakstWizard::VisTakstGitter(const TakstGitter& g) {
    for (int r = 0; r < 4; ++r) {
        bool vist = false;
        for (int c = 0; c < 3; ++c) {
            // 0 means no rate in this cell. Other numbers count from 1, so rate 2 takes pris[1] as
            // its text and yellow as its colour.
            const int takst = g.takst[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            auto* item =
                new QTableWidgetItem(takst == 0 ? QString() : Q(g.pris[static_cast<std::size_t>(takst - 1)]));
            item->setTextAlignment(Qt::AlignCenter);
            item->setData(Qt::UserRole, takst);
            if (takst != 0) {
                item->setBackground(TakstFarve(takst));
                vist = true;
            }
            // The table takes ownership of the new item and deletes the one that was in the cell,
            // so repeated calls do not pile up.
            grdTakster_->setItem(r, c, item);
        }
        // A row with 0 in all three columns is hidden. The call is made for visible rows too, so
        // one hidden for an earlier tariff comes back.
        grdTakster_->setRowHidden(r, !vist);
    }
}

void TfrmTakstWizard::SaetFaner(const std::array<std::string, 6>& tekster) {
    const QSignalBlocker b(tabProgrammer_);
    for (int i = 0; i < 6; ++i) {
        tabProgrammer_->setTabText(i, Q(tekster[static_cast<std::size_t>(i)]));
    }
}

void TfrmTakstWizard::SaetFaneTekst(int slot, const std::string& tekst) {
    tabProgrammer_->setTabText(slot, Q(tekst));
}

void TfrmTakstWizard::VaelgFane(int slot) {
    // The model has already chosen the tab, so currentChanged is kept from reporting it as the
    // user's switch.
    const QSignalBlocker b(tabProgrammer_);
    tabProgrammer_->setCurrentIndex(slot);
}

void TfrmTakstWizard::VisProgram(const ProgramSlot& slot) {
    const std::pair<ProgramFelt, const std::string*> felter[] = {{ProgramFelt::Beskriv, &slot.Beskriv},
                                                                 {ProgramFelt::Sti, &slot.Sti},
                                                                 {ProgramFelt::Parameter, &slot.Parameter},
                                                                 {ProgramFelt::Start, &slot.Start}};
    for (const auto& [felt, tekst] : felter) {
        QLineEdit* e = programfelter_[felt];
        // Written just when different, because setText() moves the cursor to the end. That would
        // disturb someone typing in the middle of a text if the slot is shown again after an edit.
        if (e->text() != Q(*tekst)) {
            const QSignalBlocker b(e);
            e->setText(Q(*tekst));
        }
    }
    const QSignalBlocker b(chkKoer_);
    chkKoer_->setChecked(slot.chk);
}

void TfrmTakstWizard::SaetStifeltAktiv(ProgramFelt felt, bool aktiv) {
    QLineEdit* e = programfelter_[felt];
    QPalette p = e->palette();
    // An inactive field gets the button colour but is not disabled, so it still receives the
    // clicks that eventFilter() passes to StifeltKlikket(). The colours come from the
    // application's palette, not the field's own, which makes the change reversible.
    p.setColor(QPalette::Base, QApplication::palette().color(aktiv ? QPalette::Base : QPalette::Button));
    e->setPalette(p);
}

void TfrmTakstWizard::SaetSkrivTakstfilSynlig(bool synlig) {
    cmdSkrivTakstfil_->setVisible(synlig);
    txtTakstfilNavn_->setVisible(synlig);
}

void TfrmTakstWizard::Luk() {
    // The result code carries no meaning here: VisModalt() ignores it and calls Lukket() in any
    // case.
    done(QDialog::Accepted);
}

void TfrmTakstWizard::VaelgProgramfil() {
    const QString fil = QFileDialog::getOpenFileName(
        this, tr("Vælg program eller fil"), Q(model_->StiMappe()), tr("Programmer (alle filer) (*)"));
    // Cancelling leaves the program slot as it was, since the model is not told.
    if (fil.isEmpty()) {
        return;
    }
    const QFileInfo info(fil);
    // Both tests are needed, as a directory can carry the execute permission too. A document gives
    // false, and what that means for the slot is left to the model.
    model_->ProgramValgt(fil.toStdString(), info.isFile() && info.isExecutable());
}

void TfrmTakstWizard::VaelgStartmappe() {
    const QString mappe =
        QFileDialog::getExistingDirectory(this, tr("Vælg den mappe, du ønsker, programmet skal starte i."),
                                          programfelter_[ProgramFelt::Start]->text());
    // The dialog opens at the folder now in the field, and an empty answer means cancelled, so the
    // existing folder is kept.
    if (!mappe.isEmpty()) {
        model_->MappeValgt(mappe.toStdString());
    }
}

} // namespace km::gui
