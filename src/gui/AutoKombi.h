#pragma once

// An editable combo box that completes typed text to the first entry of its list that begins with it
// (the letters a to z without regard to case); Backspace and Delete do not complete.

#include <string>
#include <vector>

#include <QComboBox>

namespace km::gui {

class AutoKombi : public QComboBox {
    Q_OBJECT
public:
    explicit AutoKombi(QWidget* parent = nullptr);
    void SaetListe(const std::vector<std::string>& liste);
    const std::vector<std::string>& Liste() const { return liste_; }
    std::string Tekst() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Redigeret(const QString& text);

    std::vector<std::string> liste_;
    bool sletning_ = false;
};

} // namespace km::gui
