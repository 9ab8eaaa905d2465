#pragma once

// The import dialog of the first version's log files, and the repair of old data files, as the windows
// run them; the rules of both are in calllog/Konvertering.

#include <functional>
#include <string>

#include "common/Dialogs.h"
#include "common/DurableFiles.h"

namespace km {

// The warning the dialog shows before an import.
std::string KonverteringAdvarsel();

// The import dialog as the model drives it. Write-only.
class KonverteringVisning {
public:
    virtual ~KonverteringVisning() = default;
    virtual void VisMapper(const std::string& gamle, const std::string& destination) = 0;
    virtual void VisBesked(const std::string& tekst) = 0;
    virtual void SaetFremskridt(int position, int maks) = 0;
    // The introduction greyed out while importing.
    virtual void SaetIntroAktiv(bool aktiv) = 0;
    virtual void SaetKnapper(bool importerSynlig, const std::string& importerTekst, bool annullerSynlig) = 0;
    // Lets the window handle its pending events during a long import.
    virtual void Mellem() = 0;
    virtual void Luk() = 0;
};

class KonverteringModel {
public:
    // destination: the data folder as the settings dialog holds it. The old files' folder starts empty:
    // there is no first-version installation folder on this system.
    KonverteringModel(DurableFiles& files, Dialogs& dialogs, bool buLog, std::string destination,
                      KonverteringVisning& visning);

    void VaelgGamle(const std::string& mappe);
    void VaelgDestination(const std::string& mappe);
    // "&Importer", and "&OK" once the import is done.
    void Importer();

    // The connections window's accounting-period totals, after an import.
    std::function<void()> GenberegnForbrug;

private:
    DurableFiles& files_;
    Dialogs& dialogs_;
    bool buLog_;
    std::string gamle_;
    std::string destination_;
    KonverteringVisning& v_;
    bool faerdig_ = false;
};

// "Opdater dataformat...": asks, repairs the data files of mappe, reloads what shows them and tells how many
// records of how many files were changed, or what failed.
void OpdaterDataformat(Dialogs& dialogs, const std::string& mappe, DurableFiles& files,
                       const std::function<void(bool til)>& timeglas,
                       const std::function<void()>& genindlaes);

} // namespace km
