#pragma once

// The month overview: one row per month back from the current one, the averages per month and the
// forecast of the current month in the status bar, and the same months as a bar chart below the list.
// Created at its first use and kept; every opening fills it again from the data files.

#include <QDialog>

#include "calllog/Maaneder.h"
#include "gui/Dialogenheder.h"
#include "platform/qt/QtDialogs.h"

class QLabel;
class QTreeWidget;

namespace km {

class Clock;
class Dialogs;
class DurableFiles;
class SettingsStore;
class StartDefaults;

namespace gui {

class StatusFelt;

// The bars of "Forbrug (kr.)", oldest left, the current month hatched as unfinished, a line at the average.
class MaanedsGraf : public QWidget {
    Q_OBJECT
public:
    explicit MaanedsGraf(QWidget* parent = nullptr);
    void Vis(const MaanedsOversigt& m);
    // The bar of a listed row (row 0 is the current month) inside the widget as it is now.
    QRectF Soejle(int raekke) const;
    // The height of the average line above the bars' base.
    double SnitHoejde() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRectF Flade() const;
    double Skala() const;

    MaanedsOversigt m_;
};

struct MaanederKontekst {
    const SettingsStore& store;
    const StartDefaults& defaults;
    Dialogs& dialogs;
    const Clock& clock;
    DurableFiles& files;
};

class TfrmMaaneder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMaaneder(MaanederKontekst ctx, QWidget* parent = nullptr);

    // Fills the window and shows it modally; a read failure is reported and the window not shown.
    void VisMaanedsoversigt();
    // The filling alone; false after a read failure.
    bool Fyld();
    MaanedsGraf* Graf() const { return graf_; }

private:
    MaanederKontekst ctx_;
    Dialogenheder du_;
    // Boxes of this window, over it while it is shown.
    platform::OwnedDialogs dialogs_;
    QTreeWidget* lwMaaneder_ = nullptr;
    StatusFelt* felt_[6] = {};
    MaanedsGraf* graf_ = nullptr;
};

} // namespace gui
} // namespace km
