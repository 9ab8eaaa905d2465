/*
 * Shows the months as a list, a row of status fields and a bar chart, all filled from one
 * MaanedsOversigt. VisMaanedsoversigt calls Fyld, which reads the data files, writes rows and
 * averages and hands the same data to the chart; the window opens if that succeeded. The chart
 * keeps its own copy and works out its geometry from the current widget size at each paint.
 * Columns and status fields are addressed by index, so the tables of widths and alignments must
 * keep the order of the texts.
 */
#include "gui/TfrmMaaneder.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "calllog/Datafiler.h"
#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Programnavn.h"
#include "gui/Placering.h"
#include "gui/StatusFelt.h"
#include "platform/qt/QtText.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::gui {

namespace {

// Scaled by du_.X before use; -1 sets no width for that column.
constexpr int kBredder[5] = {110, -1, 60, 90, 80};
constexpr Qt::Alignment kJustering[5] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight,
                                         Qt::AlignHCenter};
constexpr int kFeltBredde[6] = {80, 80, 70, 80, 0, 140};
constexpr int kDataKolonneNr = 5; // after the five of the list
// Pixels to the left of the bars and below them, where the month names stand; the top and right
// margins are half of it.
constexpr int kMargen = 24;

using platform::Q;

// A right-aligned number keeps a gap before the left-aligned text of the next column, so that "12" and
// "03:12:00" never read as one.
class FoerMellemrum : public QStyledItemDelegate {
public:
    FoerMellemrum(int mellemrum, QObject* parent) : QStyledItemDelegate(parent), mellemrum_(mellemrum) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        // The narrower rectangle makes right-aligned text end mellemrum_ pixels earlier.
        o.rect.adjust(0, 0, -mellemrum_, 0);
        QStyledItemDelegate::paint(p, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Asks for the gap as well, so that a column sized to its contents still has room for the
        // whole number.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(mellemrum_, 0);
    }

private:
    int mellemrum_;
};

} // namespace

// --- the chart ----------------------------------------------------------------------------------

MaanedsGraf::MaanedsGraf(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grfMaaneder"));
    setMinimumHeight(140);
}

// Takes a copy, because the overview that Fyld passes is gone when Fyld returns.
void MaanedsGraf::Vis(const MaanedsOversigt& m) {
    m_ = m;
    update();
}

// The area of the bars. A widget of 300 x 200 gives x from 24 to 288 and y from 12 to 176, thus
// 264 x 164.
QRectF MaanedsGraf::Flade() const {
    return QRectF(rect()).adjusted(kMargen, kMargen / 2.0, -kMargen / 2.0, -kMargen);
}

// Pixels per unit of Oere, chosen so that the highest month fills the area: with a height of 164
// and a maximum of 8200 the scale is 0.02, and a month of 4100 becomes 82 high. Without an amount
// above 0 the scale is 0, which avoids dividing by zero.
double MaanedsGraf::Skala() const {
    std::int32_t maks = 0;
    for (const MaanedsRaekke& r : m_.Raekker) {
        maks = std::max(maks, r.Oere);
    }
    return maks > 0 ? Flade().height() / maks : 0.0;
}

QRectF MaanedsGraf::Soejle(int raekke) const {
    const int n = static_cast<int>(m_.Raekker.size());
    // Also catches an empty list, so n is above 0 in the division below.
    if (raekke < 0 || raekke >= n) {
        return {};
    }
    const QRectF f = Flade();
    const double bredde = f.width() / n;
    // Row 0 is the newest but stands rightmost: of 12 rows, row 0 gets place 11 and row 11 place
    // 0. The bar fills 70 percent of its place after a gap of 15 percent.
    const int plads = n - 1 - raekke; // oldest left
    const double h = m_.Raekker[static_cast<std::size_t>(raekke)].Oere * Skala();
    return QRectF(f.left() + plads * bredde + bredde * 0.15, f.bottom() - h, bredde * 0.7, h);
}

double MaanedsGraf::SnitHoejde() const {
    return m_.SnitOere * Skala();
}

void MaanedsGraf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRectF f = Flade();
    p.setPen(palette().text().color());
    p.drawLine(f.bottomLeft(), f.bottomRight());
    const int n = static_cast<int>(m_.Raekker.size());
    for (int i = 0; i < n; ++i) {
        const QRectF s = Soejle(i);
        // The current month is not over yet.
        p.setBrush(i == 0 ? QBrush(palette().highlight().color(), Qt::BDiagPattern) : palette().highlight());
        p.drawRect(s);
        // Shortened after the conversion to QString, so that three characters are kept and not
        // three bytes.
        const QString navn = Q(m_.Raekker[static_cast<std::size_t>(i)].Tekst[0]).left(3);
        p.drawText(QRectF(s.left() - 10, f.bottom() + 2, s.width() + 20, kMargen - 2), Qt::AlignHCenter,
                   navn);
    }
    // The months' megabytes beside their kroner, on a scale of their own, where any month has them.
    std::uint64_t maksBytes = 0;
    for (const MaanedsRaekke& r : m_.Raekker) {
        maksBytes = std::max(maksBytes, r.Bytes.value_or(0));
    }
    // Without any data there is nothing to draw, and the division by maksBytes would fail.
    if (maksBytes > 0) {
        p.setBrush(palette().link());
        for (int i = 0; i < n; ++i) {
            const QRectF s = Soejle(i);
            const double h = static_cast<double>(m_.Raekker[static_cast<std::size_t>(i)].Bytes.value_or(0)) /
                             static_cast<double>(maksBytes) * f.height();
            // Starts at the right edge of the kroner bar. Its width is 0.2 of 70 percent, 14
            // percent of the place, and so fits in the 15 percent gap before the next month.
            p.drawRect(QRectF(s.right(), f.bottom() - h, s.width() * 0.2, h));
        }
    }
    if (n > 0) {
        const double y = f.bottom() - SnitHoejde();
        p.setPen(QPen(palette().text().color(), 1, Qt::DashLine));
        p.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
    }
}

// --- the window ---------------------------------------------------------------------------------

TfrmMaaneder::TfrmMaaneder(MaanederKontekst ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), dialogs_(ctx.dialogs, this) {
    setObjectName(QStringLiteral("frmMaaneder"));
    setWindowTitle(QString::fromStdString(MaanedsTitel()));
    lwMaaneder_ = new QTreeWidget(this);
    lwMaaneder_->setObjectName(QStringLiteral("lwMaaneder"));
    lwMaaneder_->setRootIsDecorated(false);
    lwMaaneder_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lwMaaneder_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList kolonner;
    for (const std::string& k : MaanedsKolonner()) {
        kolonner << QString::fromStdString(k);
    }
    kolonner << QString::fromStdString(MaanedsDataKolonne());
    lwMaaneder_->setHeaderLabels(kolonner);
    lwMaaneder_->header()->setSectionsClickable(false);
    lwMaaneder_->header()->setSectionsMovable(false);
    for (int k = 0; k < 5; ++k) {
        if (kBredder[k] > 0) {
            lwMaaneder_->setColumnWidth(k, du_.X(kBredder[k]));
        }
        lwMaaneder_->headerItem()->setTextAlignment(k, kJustering[k]);
    }
    lwMaaneder_->headerItem()->setTextAlignment(kDataKolonneNr, Qt::AlignRight);
    // Column 1 is right-aligned and column 2 left-aligned, hence the gap here. A view does not own
    // its delegate, so the list is given as parent to release it.
    lwMaaneder_->setItemDelegateForColumn(1, new FoerMellemrum(du_.X(8), lwMaaneder_));
    graf_ = new MaanedsGraf(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(lwMaaneder_);
    split->addWidget(graf_);

    auto* status = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        felt_[i] = new StatusFelt(du_.X(kFeltBredde[i]), this);
        felt_[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
        status->addWidget(felt_[i], i == 5 ? 1 : 0);
    }
    felt_[0]->setText(QString::fromStdString(SnitMaaned()));
    auto* v = new QVBoxLayout(this);
    v->addWidget(split, 1);
    v->addLayout(status);
    resize(du_.Str(460, 420));
    // Esc closes the dialog by itself.
}

bool TfrmMaaneder::Fyld() {
    const Resultat<MaanedsOversigt> fyldt =
        FyldMaaneder(ctx_.files, ctx_.defaults.ReadString(ctx_.store, "Opkaldsmappe"), ctx_.clock.Now());
    // On a failure the function returns before the list, the fields or the chart are touched.
    if (!fyldt.Ok()) {
        dialogs_.Message(fyldt.Besked(), kProgramnavn, DlgButtons::Ok, DlgIcon::Error);
        return false;
    }
    const MaanedsOversigt& m = *fyldt;
    lwMaaneder_->setUpdatesEnabled(false);
    lwMaaneder_->clear();
    for (const MaanedsRaekke& r : m.Raekker) {
        auto* item = new QTreeWidgetItem(lwMaaneder_);
        for (int k = 0; k < 5; ++k) {
            item->setText(k, Q(r.Tekst[static_cast<std::size_t>(k)]));
            item->setTextAlignment(k, kJustering[k]);
        }
        item->setText(kDataKolonneNr, Q(r.DataTekst));
        item->setTextAlignment(kDataKolonneNr, Qt::AlignRight);
    }
    lwMaaneder_->setUpdatesEnabled(true);
    // Field 0 holds the fixed heading from the constructor, so average i belongs in field i + 1;
    // field 5 is for the forecast.
    for (int i = 0; i < 4; ++i) {
        if (const auto& s = m.Snit[static_cast<std::size_t>(i)]) {
            felt_[i + 1]->setText(Q(*s));
        }
    }
    felt_[5]->setText(Q(m.Forventet));
    // Comes after the rows, as it is their texts the columns have to fit.
    VidKolonnerTilIndhold(*lwMaaneder_, *lwMaaneder_->header());
    graf_->Vis(m);
    // Unlike a read failure, a warning still counts as filled, and the window opens afterwards.
    if (!m.Advarsel.empty()) {
        dialogs_.Message(m.Advarsel, kProgramnavn, DlgButtons::Ok, DlgIcon::Warning);
    }
    return true;
}

void TfrmMaaneder::VisMaanedsoversigt() {
    if (!Fyld()) {
        return;
    }
    const AabnetDialog aaben(*this);
    exec();
}

} // namespace km::gui
