/*
 * Presents the core's call overview to Qt's item views as a flat table. Counts, cell texts and
 * headings are asked of the core at each request, so no copy has to be kept in step. Changes come
 * the other way: Foer must run before the core rows change and Efter after, with the same kind of
 * change, so that Qt's begin and end calls pair up.
 */
#include "gui/OversigtListe.h"

namespace km::gui {

OversigtListe::OversigtListe(const Oversigt& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model) {}

// A valid parent is a cell, and cells have no children: 0 keeps the table flat.
int OversigtListe::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : model_.Antal();
}

int OversigtListe::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kOversigtKolonner;
}

QVariant OversigtListe::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= model_.Antal()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return KolonneAf(index.column()).hoejre ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    // Only the cell shown is decoded.
    return QString::fromStdString(model_.Tekst(index.row(), index.column()));
}

QVariant OversigtListe::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class answers the rest, such as row numbers counted from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kOversigtKolonner) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromStdString(Overskrift(KolonneAf(section).kolonne));
}

void OversigtListe::Foer(RaekkeAendring a, int index) {
    switch (a) {
    case RaekkeAendring::Alle:
        beginResetModel();
        break;
    case RaekkeAendring::Indsaet:
        beginInsertRows({}, index, index);
        break;
    case RaekkeAendring::Fjern:
        beginRemoveRows({}, index, index);
        break;
    }
}

// The index is not needed: Qt remembers the rows given at the begin call.
void OversigtListe::Efter(RaekkeAendring a, int) {
    switch (a) {
    case RaekkeAendring::Alle:
        endResetModel();
        break;
    case RaekkeAendring::Indsaet:
        endInsertRows();
        break;
    case RaekkeAendring::Fjern:
        endRemoveRows();
        break;
    }
}

} // namespace km::gui
