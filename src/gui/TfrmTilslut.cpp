#include "gui/TfrmTilslut.h"

#include <mutex>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Adgang.h"
#include "app/ProgramValues.h"
#include "gui/KmBilleder.h"
#include "gui/MaalerKobling.h"
#include "gui/TfrmKM.h"
#include "settings/SettingsStore.h"

namespace km::gui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The dial's notification as the window receives it; nothing acts on it (the tracer reports states).
class OpkaldsEvent : public QEvent {
public:
    OpkaldsEvent(std::uint32_t state, std::uint32_t error)
        : QEvent(static_cast<QEvent::Type>(kOpkaldsNotifikation)), state_(state), error_(error) {}
    std::uint32_t state_;
    std::uint32_t error_;
};

// The password field shows "*" for every character.
class StjerneStil : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The list's images: item 0 a sheet with a plus, an entry a telephone line to a screen.
QIcon NyIkon() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::white);
    g.drawRect(6, 3, 18, 24);
    g.setPen(QPen(QColor(0, 128, 0), 3));
    g.drawLine(22, 16, 22, 30);
    g.drawLine(15, 23, 29, 23);
    return QIcon(p);
}

QIcon ForbindelsesIkon() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(0, 128, 128));
    g.drawRect(4, 4, 22, 16);
    g.setBrush(Qt::lightGray);
    g.drawRect(10, 21, 10, 3);
    g.setPen(QPen(QColor(160, 0, 0), 2));
    g.drawLine(26, 14, 30, 14);
    g.drawLine(30, 14, 30, 28);
    g.drawLine(30, 28, 4, 28);
    return QIcon(p);
}

QAction* StatusvindueAction(TfrmKM& frm, const char* item) {
    return frm.findChild<QAction*>(QString::fromLatin1(item));
}

} // namespace

struct TfrmTilslut::NotifikationsMaal {
    std::mutex m;
    QObject* maal = nullptr;
};

// What the model drives: this window's controls and the status window's operations.
class TfrmTilslut::Skaerm : public TilslutSkaerm {
public:
    explicit Skaerm(TfrmTilslut& w) : w_(w) {}
    std::vector<std::string> LaesTelefonbog() override {
        w_.ctx_.frmKM.LaesTelefonbog();
        return w_.ctx_.frmKM.Telefonbog();
    }
    void VisStatus(const std::string& t) override { w_.ctx_.frmKM.VisStatus(t); }
    void HoldPaaSkaermen() override { w_.ctx_.frmKM.HoldPaaSkaermen(); }
    void VisStatuslinje() override { w_.ctx_.frmKM.VisStatuslinje(); }
    void SaetStatusKaldOp(bool aktiv) override {
        if (auto* b = w_.ctx_.frmKM.findChild<QToolButton*>(QStringLiteral("btnTilslut"))) {
            b->setEnabled(aktiv);
        }
    }
    void SaetEmner(const std::vector<std::string>& navne) override {
        QListWidget* lw = w_.lwForbindelser_;
        for (int i = lw->count() - 1; i >= 1; --i) {
            delete lw->takeItem(i);
        }
        lw->selectionModel()->clear();
        const QIcon ikon = ForbindelsesIkon();
        for (const std::string& navn : navne) {
            new QListWidgetItem(ikon, Q(navn), lw);
        }
    }
    int AntalEmner() const override { return w_.lwForbindelser_->count(); }
    std::string EmneTekst(int i) const override {
        const QListWidgetItem* item = w_.lwForbindelser_->item(i);
        return item != nullptr ? item->text().toStdString() : std::string();
    }
    int ValgtIndeks() const override { return w_.ValgtIndeks(); }
    void VaelgEmne(int i) override { w_.lwForbindelser_->setCurrentRow(i); }
    void SaetForbindelseValgt(bool valgt) override {
        w_.btnKaldOp_->setEnabled(valgt);
        w_.btnTakst_->setEnabled(valgt && w_.HarKommando(QStringLiteral("mnuTakst")));
        w_.panAdgangsopl_->setEnabled(valgt);
        w_.OpdaterMenuer();
    }
    void SaetStatuspanel(const std::string& t) override { w_.panel0_->setText(Q(t)); }
    std::string BrugerNavn() const override { return w_.txtBrugerNavn_->text().toStdString(); }
    std::string Adgangskode() const override { return w_.txtAdgangskode_->text().toStdString(); }
    bool GemKode() const override { return w_.chkKode_->isChecked(); }
    void SaetAdgangsfelter(const std::string& bruger, const std::string& kode, bool gemKode) override {
        w_.txtBrugerNavn_->setText(Q(bruger));
        w_.txtAdgangskode_->setText(Q(kode));
        w_.chkKode_->setChecked(gemKode);
    }
    void Luk() override { w_.close(); }

private:
    TfrmTilslut& w_;
};

TfrmTilslut::TfrmTilslut(TilslutVindueKontekst context, QWidget* parent)
    : QMainWindow(parent), ctx_(context), skaerm_(std::make_unique<Skaerm>(*this)),
      notifikationer_(std::make_shared<NotifikationsMaal>()) {
    setObjectName(QStringLiteral("frmTilslut"));
    notifikationer_->maal = this;
    maaling_ = std::make_unique<MaalerKobling>(MaalerKoblingKontekst{ctx_.frmKM, ctx_.values, ctx_.store,
                                                                     ctx_.defaults, ctx_.dialogs, ctx_.clock,
                                                                     ctx_.network, ctx_.files, this});
    model_ = std::make_unique<TilslutModel>(TilslutPorte{ctx_.store, ctx_.defaults, ctx_.secrets,
                                                         ctx_.network, maaling_->dialogs(), ctx_.shell,
                                                         ctx_.values, maaling_->maaler(), *skaerm_});
    model_->HarAdgang = [this](int ret) { return ctx_.frmKM.HarAdgang(ret); };
    model_->OpkaldsNotifikation = [maal = notifikationer_](std::uint32_t state, std::uint32_t error) {
        const std::lock_guard lock(maal->m);
        if (maal->maal != nullptr) {
            QCoreApplication::postEvent(maal->maal, new OpkaldsEvent(state, error));
        }
    };
    model_->AnvendPlacering = [this](const TilslutPlacering& p) {
        setGeometry(p.Venstre, p.Top, p.Bredde, p.Hoejde);
        VisAdgangsopl(p.Adgangsopl);
    };
    model_->VisIndstillingerGenerelt = [this] { KoerKommando(QStringLiteral("mnuNulstil")); };

    // 1. Glyphs and caption.
    setWindowTitle(QStringLiteral("Tarnvig's Kaldometer - Forbindelser"));
    LavKontroller();
    LavMenu();
    ctx_.frmKM.SetTilslut(this);
    // 2. to 7.
    model_->Opret();
}

TfrmTilslut::~TfrmTilslut() {
    if (isVisible()) {
        // The program ends with the window open: its place is kept as when it is hidden.
        GemPlacering();
    }
    {
        const std::lock_guard lock(notifikationer_->m);
        notifikationer_->maal = nullptr;
    }
    ctx_.frmKM.SetTilslut(nullptr);
}

QAction* TfrmTilslut::A(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

QToolButton* TfrmTilslut::Knap(const char* name, const QString& hint, QAction* action, const QPixmap& glyph) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setText(hint);
    if (!glyph.isNull()) {
        b->setIcon(QIcon(glyph));
    }
    b->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    b->setEnabled(action->isEnabled());
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

void TfrmTilslut::LavKontroller() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    lwForbindelser_ = new QListWidget(central);
    lwForbindelser_->setObjectName(QStringLiteral("lwForbindelser"));
    lwForbindelser_->setViewMode(QListView::IconMode);
    lwForbindelser_->setIconSize(QSize(32, 32));
    lwForbindelser_->setMovement(QListView::Static);
    lwForbindelser_->setResizeMode(QListView::Adjust);
    lwForbindelser_->setWordWrap(true);
    lwForbindelser_->setSelectionMode(QAbstractItemView::SingleSelection);
    lwForbindelser_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lwForbindelser_->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = lwForbindelser_->palette(); // the selection stays visible without the focus
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    lwForbindelser_->setPalette(pal);
    new QListWidgetItem(NyIkon(), QString::fromUtf8(kOpretNyForbindelse), lwForbindelser_);
    connect(lwForbindelser_, &QListWidget::itemSelectionChanged, this, [this] { model_->ValgAendret(); });
    connect(lwForbindelser_, &QListWidget::itemDoubleClicked, this, [this] { model_->DobbeltKlik(); });
    connect(lwForbindelser_, &QListWidget::customContextMenuRequested, this, &TfrmTilslut::ListePopup);
    row->addWidget(lwForbindelser_, 1);

    panAdgangsopl_ = new QWidget(central);
    panAdgangsopl_->setObjectName(QStringLiteral("panAdgangsopl"));
    panAdgangsopl_->setEnabled(false);
    auto* pan = new QVBoxLayout(panAdgangsopl_);
    auto* hoved = new QHBoxLayout;
    auto* overskrift = new QLabel(QStringLiteral(" Adgangsoplysninger"), panAdgangsopl_);
    overskrift->setObjectName(QStringLiteral("lblAdgangsopl"));
    overskrift->setAutoFillBackground(true);
    overskrift->setBackgroundRole(QPalette::Dark);
    overskrift->setForegroundRole(QPalette::BrightText);
    hoved->addWidget(overskrift, 1);
    auto* skjul = new QToolButton(panAdgangsopl_);
    skjul->setObjectName(QStringLiteral("btnSkjulAdgangsopl"));
    skjul->setAutoRaise(true);
    skjul->setText(QStringLiteral("×"));
    skjul->setToolTip(QStringLiteral("Skjul adgangsoplysninger"));
    connect(skjul, &QToolButton::clicked, this, [this] { VisAdgangsopl(false); });
    hoved->addWidget(skjul);
    pan->addLayout(hoved);
    auto* form = new QFormLayout;
    txtBrugerNavn_ = new QLineEdit(panAdgangsopl_);
    txtBrugerNavn_->setObjectName(QStringLiteral("txtBrugerNavn"));
    txtAdgangskode_ = new QLineEdit(panAdgangsopl_);
    txtAdgangskode_->setObjectName(QStringLiteral("txtAdgangskode"));
    txtAdgangskode_->setEchoMode(QLineEdit::Password);
    auto* stil = new StjerneStil;
    stil->setParent(txtAdgangskode_);
    txtAdgangskode_->setStyle(stil);
    form->addRow(QStringLiteral("&Brugernavn:"), txtBrugerNavn_);
    form->addRow(QStringLiteral("&Adgangskode:"), txtAdgangskode_);
    pan->addLayout(form);
    chkKode_ = new QCheckBox(QStringLiteral("&Gem adgangskode"), panAdgangsopl_);
    chkKode_->setObjectName(QStringLiteral("chkKode"));
    pan->addWidget(chkKode_);
    auto* gem = new QPushButton(QStringLiteral("Gem adgangsoplysninger:"), panAdgangsopl_);
    gem->setObjectName(QStringLiteral("cmdGem"));
    connect(gem, &QPushButton::clicked, this, [this] { model_->GemAdgangsoplysninger(); });
    pan->addWidget(gem);
    pan->addStretch(1);
    row->addWidget(panAdgangsopl_);
    setCentralWidget(central);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    panel0_ = new QLabel(bar);
    panel0_->setObjectName(QStringLiteral("StatusBar1Panel0"));
    panel0_->setMinimumWidth(110);
    panel1_ = new QLabel(QStringLiteral("Dobbeltklik på en forbindelse for at kalde op"), bar);
    panel1_->setObjectName(QStringLiteral("StatusBar1Panel1"));
    bar->addWidget(panel0_);
    bar->addWidget(panel1_, 1);
    setStatusBar(bar);
}

QAction* TfrmTilslut::Punkt(QMenu* menu, const char* name, const QString& caption,
                            const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
    }
    return a;
}

void TfrmTilslut::LavMenu() {
    QMenuBar* bar = menuBar();
    mnuForbindelse_ = bar->addMenu(QStringLiteral("&Forbindelse"));
    mnuForbindelse_->setObjectName(QStringLiteral("mnuForbindelse"));
    connect(
        Punkt(mnuForbindelse_, "mnuKaldOp", QStringLiteral("&Kald op"), QKeySequence(Qt::CTRL | Qt::Key_T)),
        &QAction::triggered, this, [this] { model_->KaldOpOgLuk(); });
    connect(Punkt(mnuForbindelse_, "mnuNy", QStringLiteral("&Ny"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { model_->OpretForbindelse(); });
    connect(Punkt(mnuForbindelse_, "mnuGem", QStringLiteral("&Gem adgangsoplysninger"),
                  QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { model_->GemAdgangsoplysninger(); });
    connect(Punkt(mnuForbindelse_, "mnuSlet", QStringLiteral("&Slet")), &QAction::triggered, this,
            [this] { model_->SletForbindelse(); });
    mnuForbindelse_->addSeparator();
    connect(Punkt(mnuForbindelse_, "mnuTakst", QStringLiteral("&Takst og programmer...")),
            &QAction::triggered, this, [this] {
                if (ctx_.frmKM.HarAdgang(retTakstWizard)) {
                    KoerKommando(QStringLiteral("mnuTakst"));
                }
            });
    connect(Punkt(mnuForbindelse_, "mnuNulstil", QStringLiteral("N&ulstil forbrug")), &QAction::triggered,
            this, [this] { model_->NulstilForbrug(); });
    connect(Punkt(mnuForbindelse_, "mnuEgenskaber", QStringLiteral("&Egenskaber"),
                  QKeySequence(Qt::ALT | Qt::Key_Return)),
            &QAction::triggered, this, [this] { model_->RedigerForbindelse(); });
    mnuForbindelse_->addSeparator();
    connect(Punkt(mnuForbindelse_, "mnuLuk", QStringLiteral("Luk"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QWidget::close);
    connect(Punkt(mnuForbindelse_, "mnuAfslut", QStringLiteral("&Afslut")), &QAction::triggered, this,
            [this] { ctx_.frmKM.close(); });
    connect(mnuForbindelse_, &QMenu::aboutToShow, this, &TfrmTilslut::ForbindelseMenuPopup);

    QMenu* vis = bar->addMenu(QStringLiteral("&Vis"));
    vis->setObjectName(QStringLiteral("mnuVis"));
    QAction* adgangsopl = Punkt(vis, "mnuAdgangsopl", QStringLiteral("&Adgangsoplysninger"));
    adgangsopl->setCheckable(true);
    adgangsopl->setChecked(true);
    connect(adgangsopl, &QAction::triggered, this, [this](bool vist) { VisAdgangsopl(vist); });
    connect(Punkt(vis, "mnuOpstil", QStringLiteral("Opstil i&koner på række")), &QAction::triggered, this,
            [this] { lwForbindelser_->doItemsLayout(); });

    mnuFunktioner_ = bar->addMenu(QStringLiteral("F&unktioner"));
    mnuFunktioner_->setObjectName(QStringLiteral("mnuFunktioner"));
    for (int n = 1; n <= 6; ++n) {
        const QByteArray name = "mnuProgram" + QByteArray::number(n);
        QAction* a = Punkt(mnuFunktioner_, name.constData(), QString(),
                           QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, n] { model_->KoerProgram(n); });
    }
    QAction* skille = mnuFunktioner_->addSeparator();
    skille->setObjectName(QStringLiteral("mnuSkille"));
    skille->setVisible(false);
    struct Kommando {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Kommando kommandoer[] = {
        {"mnuPrissammenligning", "&Prissammenligning...", QKeySequence(Qt::Key_F8)},
        {"mnuMaaned", "&Månedsoversigt", QKeySequence(Qt::Key_F9)},
        {"mnuOversigt", "&Opkaldsoversigt", QKeySequence(Qt::Key_F11)},
        {"mnuImport", "Import &af .log-filer...", {}},
        {"mnuSikkerhedskopi", "&Sikkerhedskopi...", {}},
        {"mnuBrugere", "&Brugere...", {}},
        {"mnuIndstillinger", "&Indstillinger...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
    };
    for (const Kommando& k : kommandoer) {
        QAction* a = Punkt(mnuFunktioner_, k.name, QString::fromUtf8(k.caption), k.shortcut);
        const QString item = QString::fromLatin1(k.name);
        connect(a, &QAction::triggered, this, [this, item] { KoerKommando(item); });
    }
    // These three are the status window's openers.
    connect(A("mnuOversigt"), &QAction::triggered, this, [this] { StatusvinduesPunkt("popOversigt"); });
    connect(A("mnuBrugere"), &QAction::triggered, this, [this] { StatusvinduesPunkt("popBrugere"); });
    connect(A("mnuIndstillinger"), &QAction::triggered, this, [this] { StatusvinduesPunkt("popIndstil"); });
    connect(mnuFunktioner_, &QMenu::aboutToShow, this, &TfrmTilslut::FunktionerMenuPopup);

    QMenu* hjaelp = bar->addMenu(QStringLiteral("&Hjælp"));
    hjaelp->setObjectName(QStringLiteral("mnuHjaelpMenu"));
    connect(Punkt(hjaelp, "mnuHjaelp", QStringLiteral("&Hjælp"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, [this] { model_->Hjaelp(); });
    connect(Punkt(hjaelp, "mnuPraesentation", QStringLiteral("&Præsentation")), &QAction::triggered, this,
            [this] { model_->Praesentation(); });
    connect(Punkt(hjaelp, "mnuOm", QStringLiteral("&Om Kaldometer")), &QAction::triggered, this,
            &TfrmTilslut::VisOm);

    popForbindelser_ = new QMenu(this);
    popForbindelser_->setObjectName(QStringLiteral("popForbindelser"));
    QAction* popKaldOp = Punkt(popForbindelser_, "popKaldOp", QStringLiteral("&Kald op"));
    popForbindelser_->setDefaultAction(popKaldOp);
    connect(popKaldOp, &QAction::triggered, A("mnuKaldOp"), &QAction::trigger);
    connect(Punkt(popForbindelser_, "popSlet", QStringLiteral("&Slet")), &QAction::triggered, A("mnuSlet"),
            &QAction::trigger);
    connect(Punkt(popForbindelser_, "popTakst", QStringLiteral("&Takst og programmer...")),
            &QAction::triggered, A("mnuTakst"), &QAction::trigger);
    connect(Punkt(popForbindelser_, "popEgenskaber", QStringLiteral("&Egenskaber")), &QAction::triggered,
            A("mnuEgenskaber"), &QAction::trigger);

    auto* tools = addToolBar(QStringLiteral("Værktøjslinje"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    btnKaldOp_ = Knap("btnKaldOp", QStringLiteral("Kald op"), A("mnuKaldOp"), SmaaBillede(2));
    btnKaldOp_->setEnabled(false);
    btnTakst_ = Knap("btnTakst", QStringLiteral("Takst og programmer"), A("mnuTakst"));
    btnTakst_->setEnabled(false);
    tools->addWidget(btnKaldOp_);
    tools->addWidget(btnTakst_);
    tools->addSeparator();
    const std::pair<const char*, QToolButton*> knapper[] = {
        {"mnuOversigt", Knap("btnOversigt", QStringLiteral("Opkaldsoversigt"), A("mnuOversigt"))},
        {"mnuMaaned", Knap("btnMaaned", QStringLiteral("Månedsforbrug"), A("mnuMaaned"), SmaaBillede(4))},
        {"mnuPrissammenligning", Knap("btnPrissammenligning", QStringLiteral("Prissammenligning"),
                                      A("mnuPrissammenligning"), SmaaBillede(5))},
        {"mnuIndstillinger",
         Knap("btnIndstillinger", QStringLiteral("Indstillinger"), A("mnuIndstillinger"))},
        {"mnuBrugere", Knap("btnBrugere", QStringLiteral("Brugere"), A("mnuBrugere"))},
    };
    for (const auto& [item, knap] : knapper) {
        tools->addWidget(knap);
        // A button is as usable as its menu item.
        QAction* a = A(item);
        connect(a, &QAction::changed, knap, [knap, a] { knap->setEnabled(a->isEnabled()); });
    }
    tools->addSeparator();
    tools->addWidget(Knap("btnAfslut", QStringLiteral("Afslut Kaldometer"), A("mnuAfslut")));
    OpdaterMenuer();
}

bool TfrmTilslut::HarKommando(const QString& item) const {
    const auto it = kommandoer_.find(item);
    return it != kommandoer_.end() && static_cast<bool>(it->second);
}

void TfrmTilslut::KoerKommando(const QString& item) {
    const auto it = kommandoer_.find(item);
    if (it != kommandoer_.end() && it->second) {
        it->second();
    }
}

void TfrmTilslut::SetKommando(const QString& item, std::function<void()> handler) {
    kommandoer_[item] = std::move(handler);
    OpdaterMenuer();
}

bool TfrmTilslut::StatusvinduesPunktAktivt(const char* item) const {
    const QAction* a = StatusvindueAction(ctx_.frmKM, item);
    return a != nullptr && a->isEnabled();
}

void TfrmTilslut::StatusvinduesPunkt(const char* item) {
    if (QAction* a = StatusvindueAction(ctx_.frmKM, item); a != nullptr && a->isEnabled()) {
        a->trigger();
    }
}

// The enabling that the menus compute as they open; also run after each change of the selection, so
// that the shortcuts of visible items work without opening the menu first.
void TfrmTilslut::OpdaterMenuer() {
    ForbindelseMenuPopup();
    FunktionerMenuPopup();
    const bool entry = PopupSynligVed(ValgtIndeks());
    for (const char* name : {"popKaldOp", "popSlet", "popTakst", "popEgenskaber"}) {
        A(name)->setVisible(entry);
    }
    A("popTakst")->setEnabled(HarKommando(QStringLiteral("mnuTakst")));
}

void TfrmTilslut::ForbindelseMenuPopup() {
    const ForbindelseMenuTilstand m = ForbindelseMenuVed(ValgtIndeks());
    A("mnuEgenskaber")->setEnabled(m.Egenskaber);
    A("mnuTakst")->setEnabled(m.Takst && HarKommando(QStringLiteral("mnuTakst")));
    A("mnuNulstil")->setEnabled(m.Nulstil && HarKommando(QStringLiteral("mnuNulstil")));
    A("mnuSlet")->setEnabled(m.Slet);
}

void TfrmTilslut::FunktionerMenuPopup() {
    const FunktionerMenuTilstand m =
        FunktionerMenuVed(model_ ? model_->Programmer() : std::array<ProgramSlot, 6>{}, ValgtIndeks());
    A("mnuSkille")->setVisible(m.Skille);
    for (int n = 1; n <= 6; ++n) {
        QAction* a = findChild<QAction*>(QStringLiteral("mnuProgram%1").arg(n));
        a->setVisible(m.Program[static_cast<std::size_t>(n - 1)]);
        a->setText(Q(m.Caption[static_cast<std::size_t>(n - 1)]));
    }
    for (const char* item : {"mnuPrissammenligning", "mnuMaaned", "mnuImport", "mnuSikkerhedskopi"}) {
        A(item)->setEnabled(HarKommando(QString::fromLatin1(item)));
    }
    A("mnuOversigt")->setEnabled(StatusvinduesPunktAktivt("popOversigt"));
    A("mnuBrugere")->setEnabled(StatusvinduesPunktAktivt("popBrugere"));
    A("mnuIndstillinger")->setEnabled(m.Indstillinger && StatusvinduesPunktAktivt("popIndstil"));
}

void TfrmTilslut::ListePopup(const QPoint& pos) {
    OpdaterMenuer();
    if (PopupSynligVed(ValgtIndeks())) {
        popForbindelser_->popup(lwForbindelser_->viewport()->mapToGlobal(pos));
    }
}

void TfrmTilslut::VisAdgangsopl(bool vis) {
    adgangsoplVist_ = vis;
    panAdgangsopl_->setVisible(vis);
    A("mnuAdgangsopl")->setChecked(vis);
}

void TfrmTilslut::VisOm() {
    QMessageBox om(this);
    om.setObjectName(QStringLiteral("frmOm"));
    om.setWindowTitle(QStringLiteral("Om Kaldometer"));
    om.setIconPixmap(StortBillede(2));
    om.setText(QStringLiteral("Tarnvig's Kaldometer"));
    om.setInformativeText(QStringLiteral("Version %1\n\nTarnvig's Software").arg(QStringLiteral("2.2.0")));
    om.setStandardButtons(QMessageBox::Ok);
    om.exec();
}

void TfrmTilslut::ForbindVedOpstart() {
    model_->ForbindVedOpstart();
}

bool TfrmTilslut::event(QEvent* e) {
    if (e->type() == static_cast<QEvent::Type>(kOpkaldsNotifikation)) {
        return true;
    }
    return QMainWindow::event(e);
}

void TfrmTilslut::GemPlacering() {
    const QRect g = geometry();
    km::GemPlacering(ctx_.store, TilslutPlacering{g.top(), g.left(), g.width(), g.height(), adgangsoplVist_});
}

void TfrmTilslut::hideEvent(QHideEvent* e) {
    GemPlacering();
    QMainWindow::hideEvent(e);
}

// --- TilslutPort

std::vector<std::string> TfrmTilslut::ListeTekster() const {
    std::vector<std::string> tekster;
    for (int i = 0; i < lwForbindelser_->count(); ++i) {
        tekster.push_back(lwForbindelser_->item(i)->text().toStdString());
    }
    return tekster;
}

int TfrmTilslut::ValgtIndeks() const {
    const QList<QListWidgetItem*> valgte = lwForbindelser_->selectedItems();
    return valgte.isEmpty() ? -1 : lwForbindelser_->row(valgte.front());
}

void TfrmTilslut::VaelgEmne(int index) {
    lwForbindelser_->setCurrentRow(index);
    lwForbindelser_->setFocus();
}

std::array<ProgramPunkt, 6> TfrmTilslut::Programmer() const {
    std::array<ProgramPunkt, 6> punkter;
    for (std::size_t i = 0; i < punkter.size(); ++i) {
        punkter[i] = ProgramPunkt{model_->Programmer()[i].Beskriv, model_->Programmer()[i].Sti};
    }
    return punkter;
}

void TfrmTilslut::KoerProgram(int n) {
    model_->KoerProgram(n);
}

void TfrmTilslut::KaldOp() {
    model_->KaldOp();
}

void TfrmTilslut::Afbryd() {
    model_->Afbryd();
}

RasHandle TfrmTilslut::RasConn() const {
    return maaling_->maaler().Tilstand().RasConn;
}

void TfrmTilslut::SetRasConn(RasHandle conn) {
    maaling_->maaler().SetRasConn(conn);
}

void TfrmTilslut::Vis() {
    show();
    raise();
    activateWindow();
}

void TfrmTilslut::VisMaanedsoversigt() {
    KoerKommando(QStringLiteral("mnuMaaned"));
}

void TfrmTilslut::Praesentation() {
    model_->Praesentation();
}

// --- TilslutVisning

void TfrmTilslut::SaetListeAktiv(bool aktiv) {
    lwForbindelser_->setEnabled(aktiv);
}

void TfrmTilslut::SaetKaldOpTekst(const std::string& tekst) {
    A("popKaldOp")->setText(Q(tekst));
}

void TfrmTilslut::SkjulHvisSynlig() {
    if (isVisible()) {
        hide();
    }
}

std::optional<std::string> TfrmTilslut::ValgtForbindelse() const {
    const int valgt = ValgtIndeks();
    if (valgt < 1) {
        return std::nullopt;
    }
    return lwForbindelser_->item(valgt)->text().toStdString();
}

void TfrmTilslut::StartProgrammer() {
    model_->StartProgrammer();
}

} // namespace km::gui
