#pragma once

// The call overview's list as a Qt table model over the core rows: nothing is copied per row, so ten
// years of calls load and sort in the time the core needs.

#include <QAbstractTableModel>

#include "calllog/Oversigt.h"

namespace km::gui {

class OversigtListe : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OversigtListe(const Oversigt& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Forwarded from the core model's view port.
    void Foer(RaekkeAendring a, int index);
    void Efter(RaekkeAendring a, int index);

private:
    const Oversigt& model_;
};

} // namespace km::gui
