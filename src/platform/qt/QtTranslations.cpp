#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/Paths.h"

namespace km::platform {

namespace {

// The translators of the language in use, replaced when another is chosen.
QTranslator* sprogetsProgramtekster = nullptr;
QTranslator* sprogetsQttekster = nullptr;

void FjernOversaettelse(QTranslator*& t) {
    if (t != nullptr) {
        QCoreApplication::removeTranslator(t);
        delete t;
        t = nullptr;
    }
}

QTranslator* ProgrammetsEngelskeTekster() {
    const QString navn = QStringLiteral("kaldometer_en.qm");
    const QStringList mapper = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                QString::fromStdString(ProgramFolder()) + QStringLiteral("translations")};
    for (const QString& mappe : mapper) {
        const QString sti = QDir(mappe).filePath(navn);
        if (!QFileInfo::exists(sti)) {
            continue;
        }
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(sti) && QCoreApplication::installTranslator(t)) {
            return t;
        }
        delete t;
    }
    qWarning("kaldometer: the program's English texts (kaldometer_en.qm) are not installed");
    return nullptr;
}

} // namespace

QTranslator* InstallQtDanish() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return nullptr;
    }
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_da"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void BrugSprog(Sprog sprog) {
    VaelgSprog(sprog);
    FjernOversaettelse(sprogetsProgramtekster);
    FjernOversaettelse(sprogetsQttekster);
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    if (sprog == Sprog::Engelsk) {
        sprogetsProgramtekster = ProgrammetsEngelskeTekster();
        return;
    }
    sprogetsQttekster = InstallQtDanish();
    if (sprogetsQttekster == nullptr) {
        qWarning("kaldometer: Qt's Danish translation (qtbase_da.qm) is not installed");
    }
}

} // namespace km::platform
